/*
 * Implements the dialog services with Qt's standard dialogs: message boxes, yes/no questions, file
 * and directory pickers, opening a URL, print preview and quitting. Each method forwards its
 * arguments and returns Qt's result. The text and caption are passed in the opposite order to
 * QMessageBox's own parameters.
 */
#include "ui/QtDialogs.h"

#include "ui/ScreenFit.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

void QtDialogs::information(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox::information(parent, caption, text);
}

void QtDialogs::warning(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox::warning(parent, caption, text);
}

void QtDialogs::error(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox::critical(parent, caption, text);
}

bool QtDialogs::question(QWidget *parent, const QString &text, const QString &caption)
{
    // Yes is the default button, so Enter answers yes; any answer other than Yes returns false.
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool QtDialogs::questionDefaultNo(QWidget *parent, const QString &text, const QString &caption)
{
    // No is the default button, so pressing Enter alone never confirms.
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

QString QtDialogs::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter)
{
    // Qt returns an empty string when the user cancels, as it does for the save and directory
    // pickers below.
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString QtDialogs::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

bool QtDialogs::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void QtDialogs::printPreview(QWidget *parent, const QString &caption,
                             const std::function<void(QPrinter *)> &paint)
{
    // The printer and the preview live on the stack for the modal exec. paint runs each time the
    // preview asks for pages, so it must draw the whole document into the printer it receives.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(caption);
    preview.resize(fittedToScreen(parent, QSize(1000, 760)));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter *target) { paint(target); });
    preview.exec();
}

void QtDialogs::quitProgram()
{
    // exit(), not quit(): quit() first closes every window, and the main window's question
    // "确认要退出…吗？" would let the user keep a program running on stale settings.
    QCoreApplication::exit(0);
}
