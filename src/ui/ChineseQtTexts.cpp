#include "ui/ChineseQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool useChineseQtTexts(QCoreApplication &application)
{
    QLocale chinese(QLocale::Chinese, QLocale::China);
    // Views show whole numbers (IDs, counts) as the database holds them: "12345", not
    // "12,345".
    chinese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(chinese);
    // qtbase holds the texts of the widgets, the print support and the dialogs.
    auto *translator = new QTranslator(&application);
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
