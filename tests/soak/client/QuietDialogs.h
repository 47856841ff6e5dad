#pragma once

#include "ui/Dialogs.h"

// The Dialogs seam of a client without windows: the plain functions it calls show
// nothing, and a question (never asked by them) is answered No.
class QuietDialogs : public Dialogs {
public:
    void information(QWidget *, const QString &, const QString &) override {}
    void warning(QWidget *, const QString &, const QString &) override {}
    void error(QWidget *, const QString &, const QString &) override {}
    bool question(QWidget *, const QString &, const QString &) override { return false; }
    bool questionDefaultNo(QWidget *, const QString &, const QString &) override { return false; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }
    void printPreview(QWidget *, const QString &, const std::function<void(QPrinter *)> &) override {}
    void quitProgram() override {}
};
