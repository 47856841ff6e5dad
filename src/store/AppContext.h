#pragma once

#include <QString>
#include <QStringList>

// The program's own title: window captions, the application name, message captions.
inline const QString kProgramTitle = QStringLiteral("朔禾物品管理软件");
// The maker's web address: "朔禾网站 &W", the About box and the footer of exported sheets.
inline const QString kMakerWebAddress = QStringLiteral("www.shuohe.example.com");
inline const QString kMakerHomePage = QStringLiteral("https://") + kMakerWebAddress + QLatin1Char('/');

// The program-wide state: who is logged in, what they may do, which storages they see,
// the login date, the default settings and the program's folders. One instance lives
// for the whole run and is handed to every window.
struct AppContext {
    // Set at start. The folders (see AppFolders.h) end in "/"; run from the build folder
    // the first three are the folder of the executable, and the manual its manual/.
    QString DataDir;     // Data/db.edb, Image/, Files/, bj.jpg
    QString ConfigDir;   // article.ini, myDefault.ini
    QString CacheDir;    // the QR pictures of labels
    QString ManualDir;   // the user manual
    QString Edition;     // "单机版"
    QString AppVersion;  // "5.9.0.6"

    // Set at login.
    QString CurUserName;
    QString CurUserPass;
    QString LoginDate;   // "yyyy-MM-dd"
    QString CurUserID;
    QString RightModify; // "是" or "否"
    QString RightDelete;
    QString RightExport;
    QStringList UserStorages; // names of the storages the user may work with
    QList<int> UserStorageIds; // their keys, in the same order (0: a name no storage has)

    // The default settings, loaded at the first showing of the main window.
    QString DefaultStorage;   // a storage ID as text
    QString DefaultHandler;
    QString DefaultPurchaser;
    QString DefaultApprover;
    bool AllowNegativeStock = false;
    bool RemindOverdueLoans = false;
    QString LoanDays;
    bool WarnBelowMin = false;
    bool WarnAboveMax = false;
    bool ZeroPriceLY = false;
    bool ZeroPriceJY = false;
    bool ZeroPriceGH = false;
    bool ZeroPriceDB = false;
    QString ImageDir;         // no trailing "/"
    // The web service's address when the QR codes of labels hold the address of the
    // item's page ("网址"); empty when they hold the item's data.
    QString LabelLinkAddress;
    QString OrgName;

    // The storage names joined by "','", the form statements put inside IN ('…').
    // Statements bind UserStorages instead; this text is what the user sees described.
    QString UserStorageList() const { return UserStorages.join(QStringLiteral("','")); }
};

// A right guards an action: it is allowed unless the right's value is exactly "否".
inline bool rightAllows(const QString &right)
{
    return right != QStringLiteral("否");
}
