// Qt's own texts in Chinese: the buttons of standard message boxes, the file dialog, the
// print preview, the print and page setup dialogs and the system menu of a child window;
// and numbers in widgets shown as the program writes them. The test main loads the
// translations as the program does.
#include "store/Numbers.h"
#include "support/QtPrinters.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

QStringList actionTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QAction *action : widget.findChildren<QAction *>())
        texts << action->text();
    return texts;
}

QStringList labelTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// What a person reads on a dialog: its title, the texts and tool tips of its labels,
// buttons, group boxes, tabs and actions. (The entries of its drop-down lists are names:
// of printers and paper sizes, "JIS B5".)
QStringList shownTexts(const QWidget &dialog)
{
    QStringList texts = {dialog.windowTitle()};
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        texts << button->text() << button->toolTip();
    for (const QGroupBox *group : dialog.findChildren<QGroupBox *>())
        texts << group->title();
    for (const QTabWidget *tabs : dialog.findChildren<QTabWidget *>()) {
        for (int tab = 0; tab < tabs->count(); ++tab)
            texts << tabs->tabText(tab);
    }
    for (const QAction *action : dialog.findChildren<QAction *>())
        texts << action->text() << action->toolTip();
    texts.removeAll(QString());
    return texts;
}

// The shown texts that still hold an English word: two or more Latin letters in a row,
// other than the name of the file format "PDF".
QStringList englishTexts(const QWidget &dialog)
{
    static const QRegularExpression englishWord(QStringLiteral("(?!PDF\\b)\\b[A-Za-z]{2,}"));
    return shownTexts(dialog).filter(englishWord);
}

TEST(ChineseQtTexts, MessageBoxButtons)
{
    const struct { QMessageBox::StandardButton button; const char *text; } cases[] = {
        {QMessageBox::Ok, "确定"},
        {QMessageBox::Yes, "是(&Y)"},
        {QMessageBox::No, "否(&N)"},
        {QMessageBox::Cancel, "取消"},
    };
    QMessageBox box(QMessageBox::Question, QStringLiteral("确认退出"),
                    QStringLiteral("确认要退出 朔禾物品管理软件 吗？ ^_^ "),
                    QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    for (const auto &c : cases)
        EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf8(c.text));
    EXPECT_TRUE(saveScreenshot(box, QStringLiteral("qt_message_box")));
}

TEST(ChineseQtTexts, FileDialogLabelsAndButtons)
{
    const struct { QFileDialog::FileMode mode; const char *accept; const char *screenshot; } cases[] = {
        {QFileDialog::ExistingFile, "打开(&O)", "qt_file_dialog"},
        {QFileDialog::Directory, "选择(&C)", "qt_folder_dialog"},
    };
    for (const auto &c : cases) {
        QFileDialog dialog(nullptr, QStringLiteral("选择文件"), QDir::homePath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(c.mode);
        dialog.show();
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QString::fromUtf8(c.accept)) << c.screenshot;
        EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("查找范围："))) << labelTexts(dialog).join('|').toStdString();
        EXPECT_TRUE(saveScreenshot(dialog, QString::fromUtf8(c.screenshot)));
    }
}

TEST(ChineseQtTexts, ChildWindowSystemMenu)
{
    QMdiArea area;
    area.resize(500, 360);
    QMdiSubWindow *child = area.addSubWindow(new QLabel(QStringLiteral("部门管理")));
    child->setWindowTitle(QStringLiteral("部门管理"));
    area.show();
    child->showNormal();
    QStringList items;
    for (const QAction *action : child->systemMenu()->actions())
        items << action->text();
    for (const char *expected : {"恢复(&R)", "移动(&M)", "大小(&S)", "关闭(&C)"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(expected))) << expected << " in " << items.join('|').toStdString();
    child->showSystemMenu();
    EXPECT_TRUE(saveScreenshot(*child->systemMenu(), QStringLiteral("qt_child_window_menu")));
    child->systemMenu()->close();
}

TEST(ChineseQtTexts, PrintPreview)
{
    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [](QPrinter *page) {
        QPainter painter(page);
        painter.drawText(QPointF(100, 100), QStringLiteral("部门管理"));
    });
    preview.resize(900, 600);
    preview.show();
    const QStringList actions = actionTexts(preview);
    for (const char *expected : {"下一页", "打印", "打印设置"})
        EXPECT_TRUE(actions.contains(QString::fromUtf8(expected))) << expected << " in " << actions.join('|').toStdString();
    EXPECT_EQ(englishTexts(preview), QStringList()) << shownTexts(preview).join('|').toStdString();
    EXPECT_TRUE(saveScreenshot(preview, QStringLiteral("qt_print_preview")));
}

// The print dialog and the page setup dialog, which the preview's "打印设置" opens.
TEST(ChineseQtTexts, PrintDialogs)
{
    QPrinter printer;
    QPrintDialog print(&printer);
    QPageSetupDialog pageSetup(&printer);
    const struct { QDialog *dialog; const char *screenshot; } cases[] = {
        {&print, "qt_print_dialog"},
        {&pageSetup, "qt_page_setup_dialog"},
    };
    for (const auto &c : cases) {
        c.dialog->show();
        // "选项(&O) >>" of the print dialog shows its options.
        for (QPushButton *button : c.dialog->findChildren<QPushButton *>()) {
            if (button->text().endsWith(QStringLiteral(">>")))
                button->click();
        }
        EXPECT_EQ(englishTexts(*c.dialog), QStringList()) << shownTexts(*c.dialog).join('|').toStdString();
        EXPECT_TRUE(saveScreenshot(*c.dialog, QString::fromUtf8(c.screenshot)));
    }
}

// Widgets format with the Chinese locale; numbers still show and read as the program
// writes them: no thousands separators, a point as the decimal sign.
TEST(ChineseQtTexts, NumbersInWidgetsKeepTheProgramsForm)
{
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    QStyledItemDelegate cell;
    EXPECT_EQ(cell.displayText(qlonglong(1234567), QLocale()), QStringLiteral("1234567"));
    EXPECT_EQ(QLocale().toString(20000), QStringLiteral("20000"));
    EXPECT_EQ(parseNumber(QStringLiteral("1234.5")), 1234.5);
    EXPECT_EQ(numberText(1234567.89), QStringLiteral("1234567.89"));
}

} // namespace
