/*
 * Builds a new database, either in a new SQLite file or in an empty PostgreSQL database.
 * writeNewDatabaseContent runs the engine's schema statements and writes the first rows, and on a
 * server it also installs security and gives users logins. writeNewDatabase wraps that in a
 * Transaction that is committed only after everything has been written. The file and server
 * creators open a named Qt connection, turn a DatabaseError into text, then close and remove the
 * connection before throwing. createDatabase chooses between the two creators by the location.
 */
#include "store/NewDatabase.h"

#include "store/DatabaseError.h"
#include "store/MenuTable.h"
#include "store/PinyinCollation.h"
#include "store/ServerLogins.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QVariantList>

namespace {

// The organisation name the databases of earlier versions were made with.
const QString kDemonstrationOrganisation = QStringLiteral("晴川朔禾信息科技有限公司");

// The rows for SLevel, SLW and SMRX use UID 1 or ID 1 literally. This works because the
// administrator is the first row written into the empty SUser.
void writeFirstRows(QSqlDatabase &database, SqlEngine engine, const NewDatabaseSettings &settings)
{
    const QString yes = QStringLiteral("是");
    // On a server the password goes into the administrator's login (and out of SUser)
    // when the users get their logins.
    const QString password = engine == SqlEngine::PostgreSQL ? settings.administratorPassword : QString();
    runStatement(database,
        QStringLiteral("INSERT INTO SUser (UName, UPass, Remark, thePY, theM, theD, theE) "
                       "VALUES (?, ?, '', ?, ?, ?, ?)"),
        {QStringLiteral("系统管理员"), password, QStringLiteral("XTGLY"), yes, yes, yes});

    // Each menu right is both listed and granted to user 1, which gives the administrator every
    // right.
    for (const MenuRight &right : menuRights()) {
        runStatement(database, QStringLiteral("INSERT INTO SMenu (MNum, MName) VALUES (?, ?)"),
            {right.code, right.name});
        runStatement(database, QStringLiteral("INSERT INTO SLevel (UID, MNum) VALUES (1, ?)"), {right.code});
    }

    runStatement(database, QStringLiteral("INSERT INTO SUnit (UName) VALUES (?)"), {settings.organisation.trimmed()});

    // Titles are picked by the kind's position, so documentTables() must hold at most nine kinds,
    // in this order.
    const char *titles[] = {"物品申请单",     "物品采购入库单", "物品退货出库单",
                            "物品领用出库单", "物品借用出库单", "物品归还入库单",
                            "物品调拨单",     "物品报损出库单", "物品报溢入库单"};
    const std::vector<DocumentTables> &kinds = documentTables();
    for (size_t i = 0; i < kinds.size(); ++i) {
        runStatement(database, QStringLiteral("INSERT INTO SDJ (theT, theName) VALUES (?, ?)"),
            {QString::fromLatin1(kinds[i].header), QString::fromUtf8(titles[i])});
    }

    const QString storage = QStringLiteral("物品仓库");
    runStatement(database, QStringLiteral("INSERT INTO SStorage (SName, Remark, thePY) VALUES (?, '', 'WPCK')"),
        {storage});
    runStatement(database, QStringLiteral("INSERT INTO SVersion (theVersion) VALUES (?)"), {kSchemaVersion});
    // The storage's ID is looked up by its name, so no ID is assumed here.
    runStatement(database, QStringLiteral("INSERT INTO SLW (UID, SName, SID) SELECT 1, SName, ID FROM SStorage WHERE SName = ?"),
                 {storage});

    runStatement(database,
        QStringLiteral("INSERT INTO SMRX (ID, theCK, theJBR, theCGR, theFKC, theTX, theGH, YJMin, "
                       "YJMax, thePZR, Z_LY, Z_JY, Z_GH, Z_DB, ImgPath, theQR, theURL) "
                       "VALUES (1, 1, '', '', 0, 1, 7, 0, 0, '', 0, 0, 0, 0, '', 0, '')"));
    // A server's identity counter does not see a key given by hand: move it past it, so
    // the next row gets 2, as SQLite gives it.
    if (engine == SqlEngine::PostgreSQL)
        runStatement(database, QStringLiteral("SELECT setval(pg_get_serial_sequence('smrx', 'id'), 1)"));
}

} // namespace

// This opens no transaction of its own; it relies on the caller's.
void writeNewDatabaseContent(QSqlDatabase database, SqlEngine engine, const NewDatabaseSettings &settings)
{
    for (const QString &statement : schemaStatements(engine))
        runUnprepared(database, statement);
    writeFirstRows(database, engine, settings);
    if (engine == SqlEngine::PostgreSQL) {
        installServerSecurity(database);
        giveUsersServerLogins(database);
    }
}

void writeNewDatabase(QSqlDatabase database, SqlEngine engine, const NewDatabaseSettings &settings)
{
    Transaction transaction(database);
    writeNewDatabaseContent(database, engine, settings);
    // If writing throws, commit is never reached.
    transaction.commit();
}

void createDatabaseFile(const QString &fileName, const NewDatabaseSettings &settings)
{
    const QFileInfo file(fileName);
    if (file.exists())
        throw DatabaseError(QStringLiteral("数据库文件已存在：%1").arg(fileName));
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(file.absolutePath()))
        throw DatabaseError(QStringLiteral("无法创建文件夹：%1").arg(file.absolutePath()));

    // The absolute path is part of the connection name, so creating different files uses separate
    // connection names.
    const QString connection = QStringLiteral("article-newdb-") + file.absoluteFilePath();
    bool written = false;
    QString failure;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(file.absoluteFilePath());
        // If either opening the file or registering the collation fails, the error text is kept
        // and nothing is written.
        if (!database.open() || !registerPinyinCollation(database)) {
            failure = database.lastError().text();
        } else {
            try {
                writeNewDatabase(database, SqlEngine::SQLite, settings);
                written = true;
            } catch (const DatabaseError &error) {
                failure = error.text();
            }
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!written) {
        // The partly written or empty file is deleted, so a later attempt is not refused because
        // the file exists.
        QFile::remove(file.absoluteFilePath());
        throw DatabaseError(QStringLiteral("无法创建数据库文件：%1\n%2").arg(fileName, failure));
    }
}

void createServerDatabase(const QString &connectionText, const NewDatabaseSettings &settings)
{
    const QString connection = QStringLiteral("article-newdb-server");
    const QString shown = DatabaseLocation::fromSetting(connectionText).shownName();
    QString failure;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        try {
            configureServerConnection(database, connectionText);
            if (!database.open())
                throw DatabaseError(QStringLiteral("无法连接数据库服务器：%1\n%2")
                                        .arg(shown, serverFailureReason(database.lastError().text())));
            // Any existing table makes the database count as not empty.
            if (!database.tables(QSql::Tables).isEmpty())
                throw DatabaseError(QStringLiteral("服务器上的数据库 %1 不是空的，不能在其中新建数据库。").arg(shown));
            writeNewDatabase(database, SqlEngine::PostgreSQL, settings);
        } catch (const DatabaseError &error) {
            failure = error.text();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!failure.isEmpty())
        throw DatabaseError(failure);
}

void createDatabase(const DatabaseLocation &location, const NewDatabaseSettings &settings)
{
    if (location.isServer())
        createServerDatabase(location.target, settings);
    else
        createDatabaseFile(location.target, settings);
}

QString printedOrganisationName(const QString &stored)
{
    // For a stored demonstration name this returns an empty string; any other name comes back
    // unchanged.
    return stored == kDemonstrationOrganisation ? QString() : stored;
}
