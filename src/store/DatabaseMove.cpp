/*
 * Moves a whole database between an SQLite file and a PostgreSQL server, in either direction. Rows
 * go table by table through the native SQLite and libpq handles, inside one transaction on the
 * receiving side. Item pictures and attached files travel between the file's folders and the
 * server's UAPicture and UAFileData tables, ID counters are carried over, and every user gets the
 * default password. Before committing, both sides are compared by row count and by sums of the
 * numeric columns, and any mismatch aborts the move. moveDatabase() is the only entry point and
 * turns every failure into a MoveReport instead of an exception.
 */
#include "store/DatabaseMove.h"

#include "store/DatabaseCopy.h"
#include "store/DocumentTotals.h"
#include "store/MoveRows.h"
#include "store/NewDatabase.h"
#include "store/Passwords.h"
#include "store/PinyinCollation.h"
#include "store/SchemaUpgrade.h"
#include "store/ServerLogins.h"
#include "store/ServerRules.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QUuid>

#include <sqlite3.h>

namespace {

const QString kPictures = QStringLiteral("物品图片");
const QString kFiles = QStringLiteral("物品附件");
// The 16 bytes every SQLite database file starts with, including the trailing NUL.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

// The item content tables: on a server they hold the pictures and files, a file keeps
// those in folders instead, so they travel as content, not as rows.
bool holdsItemContent(const TableDef &table)
{
    return qstrcmp(table.name, "UAPicture") == 0 || qstrcmp(table.name, "UAFileData") == 0;
}

// The tables whose rows are copied as rows. The two content tables are left out because their data
// comes from or goes to folders.
std::vector<const TableDef *> rowTables()
{
    std::vector<const TableDef *> tables;
    for (const TableDef &table : databaseTables()) {
        if (!holdsItemContent(table))
            tables.push_back(&table);
    }
    return tables;
}

// A connection of its own, removed when it goes.
class Connection {
public:
    // A UUID in the name keeps this connection apart from the program's own connection and from
    // other move connections.
    explicit Connection(const QString &driver)
        : m_name(QStringLiteral("article-move-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_database = QSqlDatabase::addDatabase(driver, m_name);
    }
    // The handle is closed and released before removeDatabase(), because Qt expects no
    // QSqlDatabase to still refer to a connection when it is removed.
    ~Connection()
    {
        m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    QSqlDatabase &database() { return m_database; }

private:
    QString m_name;
    QSqlDatabase m_database;
};

void openServer(Connection &server, const DatabaseLocation &location)
{
    configureServerConnection(server.database(), location.target);
    if (!server.database().open())
        throw MoveFailure(QStringLiteral("无法连接数据库服务器：%1\n%2")
                              .arg(location.shownName(), serverFailureReason(server.database().lastError().text())),
                          server.database().lastError().text());
}

void openFile(Connection &file, const QString &fileName)
{
    file.database().setDatabaseName(fileName);
    // Failing to register the pinyin collation is treated like failing to open the file.
    if (!file.database().open() || !registerPinyinCollation(file.database()))
        throw MoveFailure(QStringLiteral("无法打开数据库文件：%1").arg(fileName), file.database().lastError().text());
}

// --- Figures: what both sides must agree on --------------------------------------------

struct Figures {
    qint64 rows = 0;
    QStringList sums;
};

bool isFigure(ColumnType type)
{
    return type == ColumnType::Integer || type == ColumnType::Total || type == ColumnType::Money
           || type == ColumnType::YesNo;
}

QStringList figureColumns(const TableDef &table)
{
    // The names line up with Figures::sums: ID first, then each figure column in table order.
    QStringList names{QStringLiteral("ID")};
    for (const ColumnDef &column : table.columns) {
        if (isFigure(column.type))
            names << QLatin1String(column.name);
    }
    return names;
}

// Money is summed in ten-thousandths, so a file's REAL and a server's NUMERIC give the
// same whole number.
QString figureStatement(const TableDef &table)
{
    // Sums are cast to text so that values from SQLite and from PostgreSQL compare as strings.
    // coalesce makes an empty table give "0" instead of NULL.
    QStringList selected{QStringLiteral("count(*)"), QStringLiteral("CAST(coalesce(sum(ID), 0) AS TEXT)")};
    for (const ColumnDef &column : table.columns) {
        const QString name = QLatin1String(column.name);
        if (column.type == ColumnType::Money)
            selected << QStringLiteral("CAST(coalesce(sum(%1), 0) AS TEXT)").arg(tenThousandths(name));
        else if (isFigure(column.type))
            selected << QStringLiteral("CAST(coalesce(sum(%1), 0) AS TEXT)").arg(name);
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), QLatin1String(table.name));
}

Figures figuresOf(const QSqlDatabase &database, const TableDef &table)
{
    QSqlQuery query = runStatement(database, figureStatement(table));
    Figures figures;
    // A query with no row leaves zero rows and no sums.
    if (!query.next())
        return figures;
    figures.rows = query.value(0).toLongLong();
    for (int index = 1; index < query.record().count(); ++index)
        figures.sums << query.value(index).toString();
    return figures;
}

void compareTables(const QSqlDatabase &source, const QSqlDatabase &target, MoveReport &report)
{
    // Source figures are taken before target figures. Row counts and sums come from separate
    // queries, and only the row tables are compared here.
    for (const TableDef *table : rowTables()) {
        const Figures before = figuresOf(source, *table);
        const Figures after = figuresOf(target, *table);
        report.tables.push_back({QLatin1String(table->name), before.rows, after.rows, figureColumns(*table),
                                 before.sums, after.sums});
    }
}

// Pictures or files: how many, and their bytes.
struct ContentFigures {
    qint64 count = 0;
    qint64 bytes = 0;
    void add(const QByteArray &content) { ++count, bytes += content.size(); }
};

void addContentFigures(MoveReport &report, const QString &name, const ContentFigures &source,
                       const ContentFigures &target)
{
    report.tables.push_back({name, source.count, target.count, {QStringLiteral("字节")},
                             {QString::number(source.bytes)}, {QString::number(target.bytes)}});
}

// octet_length counts stored bytes, the same measure as QByteArray::size() on the file side.
ContentFigures serverContentFigures(const QSqlDatabase &server, const QString &table, const QString &column)
{
    QSqlQuery query = runStatement(server, QStringLiteral("SELECT count(*), coalesce(sum(octet_length(%2)), 0) FROM %1")
                                               .arg(table, column));
    query.next();
    return {query.value(0).toLongLong(), query.value(1).toLongLong()};
}

// The first table that disagrees aborts the move. This runs before commit(), so the receiving side
// keeps nothing.
void requireAgreement(const MoveReport &report)
{
    for (const TableFigures &table : report.tables) {
        if (!table.agrees())
            throw MoveFailure(QStringLiteral("移动后表 %1 两边的行数或数值之和不一致，数据库没有移动。").arg(table.table),
                              {});
    }
}

// --- Counters --------------------------------------------------------------------------

// The ID counters continue where the source's stood, and never below the highest ID:
// numbers are never given twice, not even those of rows deleted before the move.
qint64 fileCounter(const QSqlDatabase &file, const QString &table)
{
    // Gives 0 for a table that has no entry in sqlite_sequence yet. Names are compared without
    // case, because the schema's names and SQLite's entries can differ in case.
    QSqlQuery query = runStatement(file, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE lower(name) = lower(?)"),
                                   {table});
    return query.next() ? query.value(0).toLongLong() : 0;
}

qint64 serverCounter(const QSqlDatabase &server, const QString &table)
{
    // pg_sequence_last_value is NULL for a sequence that has never been used, which gives 0. The
    // table name is lowercased because PostgreSQL folds unquoted names.
    QSqlQuery query = runStatement(server, QStringLiteral("SELECT coalesce(pg_sequence_last_value("
                                                          "pg_get_serial_sequence(?, 'id')::regclass), 0)"),
                                   {table.toLower()});
    return query.next() ? query.value(0).toLongLong() : 0;
}

qint64 highestId(const QSqlDatabase &database, const QString &table)
{
    QSqlQuery query = runStatement(database, QStringLiteral("SELECT coalesce(max(ID), 0) FROM %1").arg(table));
    return query.next() ? query.value(0).toLongLong() : 0;
}

void setServerCounter(const QSqlDatabase &server, const QString &table, qint64 counter)
{
    const qint64 last = std::max(counter, highestId(server, table));
    // For last = 0 this runs setval(seq, 1, false), so the first new ID is 1. For last = 57 it
    // runs setval(seq, 57, true), so the next ID is 58.
    runStatement(server, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), ?, ?)"),
                 {table.toLower(), std::max<qint64>(last, 1), last > 0});
}

void setFileCounter(const QSqlDatabase &file, const QString &table, qint64 counter)
{
    const qint64 last = std::max(counter, highestId(file, table));
    QSqlQuery updated = runStatement(file, QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE lower(name) = lower(?)"),
                                     {last, table});
    // A table that has never had a row has no sqlite_sequence entry to update, so one is inserted.
    if (updated.numRowsAffected() == 0)
        runStatement(file, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, last});
}

// --- Files of the file edition ---------------------------------------------------------

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty content rather than failing the move.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pictureFile(const ItemFolders &folders, qint64 item)
{
    // For example, item 42 has the picture "<pictures>/42.jpg" and the thumbnail
    // "<pictures>/42.jpg_YS.jpg".
    return folders.pictures + QLatin1Char('/') + QString::number(item) + QStringLiteral(".jpg");
}

QString thumbnailOf(const QString &picture)
{
    return picture + QStringLiteral("_YS.jpg");
}

QString attachedFile(const ItemFolders &folders, qint64 item, const QString &type)
{
    return folders.files + QLatin1Char('/') + QString::number(item) + QLatin1Char('.') + type;
}

// The picture folder the settings name, if any, in place of the one beside the file.
ItemFolders withSettingsFolder(ItemFolders folders, const QSqlDatabase &database)
{
    // A non-empty ImgPath in the settings row with ID 1 replaces only the picture folder. The
    // attachment folder stays the one beside the file.
    QSqlQuery query = runStatement(database, QStringLiteral("SELECT ImgPath FROM SMRX WHERE ID = 1"));
    if (query.next() && !query.value(0).toString().trimmed().isEmpty())
        folders.pictures = query.value(0).toString().trimmed();
    return folders;
}

// --- File to server --------------------------------------------------------------------

// A copy of the file through SQLite's backup, which reads the file without writing it.
void copySourceFile(const QString &fileName, const QString &copy)
{
    QFile file(fileName);
    // Checks the header before opening the file with SQLite, so a file of another kind is refused
    // with a clear message.
    if (!file.open(QIODevice::ReadOnly) || file.read(16) != kSqliteHeader)
        throw MoveFailure(QStringLiteral("%1 不是本程序的数据库文件。").arg(fileName), {});
    // A file without a write-ahead log beside it is open on no desk: read as it lies, so
    // that not even a log file appears beside it. Otherwise through its log.
    QString name = fileName;
    // immutable=1 makes SQLite read the file without taking locks or creating files beside it. The
    // URI form is needed for that parameter, and a path with spaces is percent-encoded.
    if (!QFile::exists(fileName + QStringLiteral("-wal")))
        name = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString(QUrl::FullyEncoded)
               + QStringLiteral("?immutable=1");
    const int code = backupDatabaseFile(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, copy,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (code != SQLITE_DONE)
        throw MoveFailure(QStringLiteral("无法读取数据库文件：%1").arg(fileName), QString::fromUtf8(sqlite3_errstr(code)));
}

// Brings the copy of the source file to the current schema version.
void prepareSourceCopy(const QSqlDatabase &copy, const QString &fileName)
{
    // Each of SUser, SUnit and RUser must exist, or the file is not taken to be this program's
    // database.
    const QStringList tables = copy.tables(QSql::Tables);
    for (const char *name : {"SUser", "SUnit", "RUser"}) {
        if (!tables.contains(QLatin1String(name), Qt::CaseInsensitive))
            throw MoveFailure(QStringLiteral("%1 不是本程序的数据库文件。").arg(fileName), {});
    }
    if (const QString newer = newerSchemaMessage(storedSchemaVersion(copy)); !newer.isEmpty())
        throw MoveFailure(newer, {});
    // Only the temporary copy is upgraded, so the user's file keeps its version.
    upgradeSchema(copy);
}

bool holdsAnyRow(const QSqlDatabase &server, const QStringList &tables)
{
    for (const TableDef &table : databaseTables()) {
        if (tables.contains(QLatin1String(table.name), Qt::CaseInsensitive)
            && runStatement(server, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table.name))).next())
            return true;
    }
    return false;
}

// Rows in any schema table are refused with one message, and other tables on an otherwise empty
// database with another.
void refuseUnlessEmpty(const QSqlDatabase &server, const QString &shown)
{
    const QStringList tables = server.tables(QSql::Tables);
    if (holdsAnyRow(server, tables))
        throw MoveFailure(QStringLiteral("服务器上的数据库 %1 已有数据，不能把数据库移入其中。请使用一个新建的空数据库。").arg(shown), {});
    if (!tables.isEmpty())
        throw MoveFailure(QStringLiteral("服务器上的数据库 %1 不是空的，不能把数据库移入其中。").arg(shown), {});
}

void setServerTriggers(const QSqlDatabase &server, bool enabled)
{
    for (const TableDef &table : databaseTables()) {
        // DISABLE TRIGGER USER turns off the schema's own triggers but keeps PostgreSQL's internal
        // constraint triggers.
        runUnprepared(server, QStringLiteral("ALTER TABLE %1 %2 TRIGGER USER")
                                  .arg(QLatin1String(table.name), enabled ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE")));
    }
}

qint64 rowCount(const QSqlDatabase &database, const TableDef &table)
{
    QSqlQuery query = runStatement(database, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table.name)));
    return query.next() ? query.value(0).toLongLong() : 0;
}

RowProgress tableProgress(const MoveProgress &progress, const QString &table, qint64 total)
{
    if (!progress)
        return {};
    // The callback holds `progress` by reference, so it must not be kept beyond the copy of the
    // table it was made for.
    return [&progress, table, total](qint64 done) { progress(table, done, total); };
}

// The pictures and attached files of the file's items into the server's tables.
void carryContentToServer(const QSqlDatabase &file, const QSqlDatabase &server, const ItemFolders &folders,
                          MoveReport &report)
{
    ContentFigures pictures, files;
    QSqlQuery items = runStatement(file, QStringLiteral("SELECT ID FROM UArticle ORDER BY ID"), {}, ResultRows::ForwardOnly);
    while (items.next()) {
        const qint64 item = items.value(0).toLongLong();
        const QString path = pictureFile(folders, item);
        // An item without a picture file is simply skipped, while a missing attachment below is
        // listed in missingFiles.
        if (!QFile::exists(path))
            continue;
        const QByteArray picture = fileContent(path);
        pictures.add(picture);
        runStatement(server, QStringLiteral("INSERT INTO UAPicture (AID, thePicture, theThumb) VALUES (?, ?, ?)"),
                     {item, picture, fileContent(thumbnailOf(path))});
    }
    QSqlQuery attached = runStatement(file, QStringLiteral("SELECT AID, FType FROM UAFiles ORDER BY ID"), {},
                                      ResultRows::ForwardOnly);
    while (attached.next()) {
        const qint64 item = attached.value(0).toLongLong();
        const QString path = attachedFile(folders, item, attached.value(1).toString());
        if (!QFile::exists(path)) {
            report.missingFiles << path;
            continue;
        }
        const QByteArray content = fileContent(path);
        files.add(content);
        runStatement(server, QStringLiteral("INSERT INTO UAFileData (AID, theData) VALUES (?, ?)"), {item, content});
    }
    // The source figures come from the bytes read from disk, and the target figures from what the
    // server now holds in this same transaction.
    addContentFigures(report, kPictures, pictures, serverContentFigures(server, QStringLiteral("UAPicture"),
                                                                        QStringLiteral("thePicture")));
    addContentFigures(report, kFiles, files, serverContentFigures(server, QStringLiteral("UAFileData"),
                                                                  QStringLiteral("theData")));
}

// Every user becomes a server login with the default password; the new database's own
// first administrator goes when the moved data has no user of that name.
void giveMovedUsersLogins(const QSqlDatabase &server)
{
    QSqlQuery users = runStatement(server,
        QStringLiteral("SELECT UName, EXISTS (SELECT 1 FROM SLevel WHERE SLevel.UID = SUser.ID AND SLevel.MNum = ?) "
                       "FROM SUser ORDER BY ID"), {kAdministrationRight});
    std::vector<std::pair<QString, bool>> moved;
    while (users.next())
        moved.emplace_back(users.value(0).toString(), users.value(1).toBool());
    // The user list is read completely and the query finished before the loop runs more statements
    // on the same connection.
    users.finish();
    QSet<QString> names;
    for (const auto &[name, administrator] : moved) {
        names.insert(name);
        // A login that already exists, for example from an earlier move to the same server, has
        // its password reset instead of being created again.
        if (runStatement(server, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {userRoleName(server, name)}).next())
            setUserLoginPassword(server, name, kDefaultPassword);
        else
            createUserLogin(server, name, kDefaultPassword);
        setAdministrator(server, name, administrator);
    }
    const QString firstUser = QStringLiteral("系统管理员");
    if (!names.contains(firstUser))
        dropUserLogin(server, firstUser);
    // Passwords are cleared because on the server each user signs in with their own login.
    runStatement(server, QStringLiteral("UPDATE SUser SET UPass = '' WHERE UPass <> ''"));
}

void moveFileToServer(const QString &fileName, const DatabaseLocation &to, const MoveProgress &progress,
                      MoveReport &report)
{
    // The temporary directory is declared before the connection, so the connection is closed
    // before the directory and the copy are deleted.
    QTemporaryDir temporary;
    const QString copyName = temporary.filePath(QStringLiteral("source.edb"));
    copySourceFile(fileName, copyName);
    Connection file(QStringLiteral("QSQLITE"));
    openFile(file, copyName);
    prepareSourceCopy(file.database(), fileName);
    if (report.folders.pictures.isEmpty())
        report.folders = withSettingsFolder(itemFoldersOf(fileName), file.database());

    Connection server(QStringLiteral("QPSQL"));
    openServer(server, to);
    refuseUnlessEmpty(server.database(), to.shownName());
    sqlite3 *source = sqliteConnection(file.database());
    pg_conn *target = libpqConnection(server.database());

    Transaction transaction(server.database());
    // Creates the schema and its starting content, and the TRUNCATE below then empties every table
    // so that only moved rows remain.
    writeNewDatabaseContent(server.database(), SqlEngine::PostgreSQL);
    QStringList tables;
    for (const TableDef &table : databaseTables())
        tables << QLatin1String(table.name);
    runUnprepared(server.database(), QStringLiteral("TRUNCATE ") + tables.join(QStringLiteral(", ")));
    // The rows are copied as they stand: the server's own triggers (document totals, the
    // books' checks) would count them a second time.
    setServerTriggers(server.database(), false);
    for (const TableDef *table : rowTables()) {
        const QString name = QLatin1String(table->name);
        copyRowsToServer(source, target, *table, tableProgress(progress, name, rowCount(file.database(), *table)));
    }
    // Triggers are enabled again before the content insert and the commit.
    setServerTriggers(server.database(), true);
    carryContentToServer(file.database(), server.database(), report.folders, report);
    for (const TableDef &table : databaseTables()) {
        const QString name = QLatin1String(table.name);
        // Covers every table, including the two content tables.
        setServerCounter(server.database(), name, fileCounter(file.database(), name));
    }
    giveMovedUsersLogins(server.database());
    compareTables(file.database(), server.database(), report);
    requireAgreement(report);
    // Nothing reaches the server unless every step above succeeded.
    transaction.commit();
}

// --- Server to file --------------------------------------------------------------------

// Only a login outside the program's rules sees every row (row-level security keeps a
// program user to their storages).
void requireWholeDatabase(const QSqlDatabase &server, const DatabaseLocation &from)
{
    QSqlQuery query = runStatement(server, QStringLiteral("SELECT %1").arg(QLatin1String(kRulesApply)));
    // kRulesApply is true for a login that the program's row rules restrict, and such a login
    // would read only part of the data.
    if (query.next() && query.value(0).toBool())
        throw MoveFailure(QStringLiteral("只有数据库 %1 的所有者才能移出整个数据库，请使用所有者的登录。").arg(from.shownName()), {});
    const int version = storedSchemaVersion(server);
    if (const QString newer = newerSchemaMessage(version); !newer.isEmpty())
        throw MoveFailure(newer, {});
    if (version < kSchemaVersion)
        throw MoveFailure(QStringLiteral("服务器上的数据库 %1 是旧版本的，请先用本程序打开它一次，使其升级。").arg(from.shownName()), {});
}

// Writes the files it is given and takes them away again unless kept.
class WrittenFiles {
public:
    // Removes every file it wrote unless keep() was called, so a failed move leaves no pictures or
    // files behind.
    ~WrittenFiles()
    {
        if (m_kept)
            return;
        for (const QString &path : m_paths)
            QFile::remove(path);
    }
    void write(const QString &path, const QByteArray &content)
    {
        // Never overwrites a file that already exists, so a move into a folder that is already in
        // use fails instead of mixing contents.
        if (QFile::exists(path))
            throw MoveFailure(QStringLiteral("文件 %1 已存在，不会被覆盖。").arg(QDir::toNativeSeparators(path)), {});
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw MoveFailure(QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(path)), file.errorString());
        m_paths << path;
    }
    void keep() { m_kept = true; }

private:
    QStringList m_paths;
    bool m_kept = false;
};

void carryContentToFolders(const QSqlDatabase &server, const ItemFolders &folders, WrittenFiles &written,
                           MoveReport &report)
{
    ContentFigures pictures, files;
    // Only the IDs are read here, and each picture is fetched separately below.
    QSqlQuery items = runStatement(server, QStringLiteral("SELECT AID FROM UAPicture ORDER BY AID"));
    while (items.next()) {
        // One item at a time, so the pictures are never all in memory at once.
        QSqlQuery row = runStatement(server, QStringLiteral("SELECT thePicture, theThumb FROM UAPicture WHERE AID = ?"),
                                     {items.value(0)});
        row.next();
        const QString path = pictureFile(folders, items.value(0).toLongLong());
        written.write(path, row.value(0).toByteArray());
        // An empty thumbnail writes no thumbnail file.
        if (!row.value(1).toByteArray().isEmpty())
            written.write(thumbnailOf(path), row.value(1).toByteArray());
        pictures.add(row.value(0).toByteArray());
    }
    // The join with UAFiles supplies the file type that becomes the file's extension.
    QSqlQuery attached = runStatement(server, QStringLiteral("SELECT d.AID, f.FType FROM UAFileData d "
                                                             "JOIN UAFiles f ON f.AID = d.AID ORDER BY d.AID"));
    while (attached.next()) {
        QSqlQuery row = runStatement(server, QStringLiteral("SELECT theData FROM UAFileData WHERE AID = ?"),
                                     {attached.value(0)});
        row.next();
        written.write(attachedFile(folders, attached.value(0).toLongLong(), attached.value(1).toString()),
                      row.value(0).toByteArray());
        files.add(row.value(0).toByteArray());
    }
    addContentFigures(report, kPictures, serverContentFigures(server, QStringLiteral("UAPicture"), QStringLiteral("thePicture")),
                      pictures);
    addContentFigures(report, kFiles, serverContentFigures(server, QStringLiteral("UAFileData"), QStringLiteral("theData")),
                      files);
}

// A file keeps hashes: every user gets one of the default password, salted apart.
void giveMovedUsersDefaultPasswords(const QSqlDatabase &file)
{
    QSqlQuery users = runStatement(file, QStringLiteral("SELECT ID FROM SUser ORDER BY ID"));
    QList<qint64> ids;
    while (users.next())
        ids << users.value(0).toLongLong();
    // hashPassword runs once for each user, so every user gets their own hash.
    for (qint64 id : ids)
        runStatement(file, QStringLiteral("UPDATE SUser SET UPass = ? WHERE ID = ?"), {hashPassword(kDefaultPassword), id});
}

void fillNewFile(const QSqlDatabase &server, const QSqlDatabase &file, const MoveProgress &progress,
                 WrittenFiles &written, MoveReport &report)
{
    pg_conn *source = libpqConnection(server);
    sqlite3 *target = sqliteConnection(file);
    Transaction transaction(file);
    // The file made by createDatabaseFile starts with default content, which is deleted so that
    // only the server's rows remain.
    for (const TableDef &table : databaseTables())
        runStatement(file, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table.name)));
    // The headers arrive with their totals: the triggers would add the lines again.
    for (const QString &statement : dropDocumentTotalsTriggerStatements(SqlEngine::SQLite))
        runUnprepared(file, statement);
    for (const TableDef *table : rowTables()) {
        const QString name = QLatin1String(table->name);
        copyRowsToFile(source, target, *table, tableProgress(progress, name, rowCount(server, *table)));
    }
    for (const QString &statement : documentTotalsTriggerStatements(SqlEngine::SQLite))
        runUnprepared(file, statement);
    // Counters are set only for the row tables, after their rows are in place.
    for (const TableDef *table : rowTables()) {
        const QString name = QLatin1String(table->name);
        setFileCounter(file, name, serverCounter(server, name));
    }
    giveMovedUsersDefaultPasswords(file);
    // Settings are read from the copied rows, so the server's ImgPath decides where the pictures
    // go.
    report.folders = withSettingsFolder(report.folders, file);
    carryContentToFolders(server, report.folders, written, report);
    compareTables(server, file, report);
    requireAgreement(report);
    transaction.commit();
}

void moveServerToFile(const DatabaseLocation &from, const QString &fileName, const MoveProgress &progress,
                      MoveReport &report)
{
    Connection server(QStringLiteral("QPSQL"));
    openServer(server, from);
    // One snapshot: desks may keep working while the move reads.
    Transaction reading(server.database());
    // SET TRANSACTION must be the first statement of the transaction, so it runs before any query.
    // The read-only snapshot then gives every table the same moment.
    runUnprepared(server.database(), QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    requireWholeDatabase(server.database(), from);
    if (report.folders.pictures.isEmpty())
        report.folders = itemFoldersOf(fileName);

    // The file is created before the try block. Once it exists, any failure removes it again.
    createDatabaseFile(fileName);
    // Declared before the connection, so on leaving this function the connection is closed first
    // and WrittenFiles then removes its files unless they were kept.
    WrittenFiles written;
    Connection file(QStringLiteral("QSQLITE"));
    try {
        openFile(file, fileName);
        fillNewFile(server.database(), file.database(), progress, written, report);
        written.keep();
    } catch (...) {
        // The connection is closed first so that the file can be removed.
        file.database().close();
        QFile::remove(fileName);
        throw;
    }
}

} // namespace

// For example, "D:/App/Data/stock.edb" gives "D:/App/Image" and "D:/App/Files", while
// "D:/x/stock.edb" gives "D:/x/Image" and "D:/x/Files".
ItemFolders itemFoldersOf(const QString &fileName)
{
    // By the names alone: the folders of a new file do not exist yet.
    QString folder = QFileInfo(fileName).absolutePath();
    if (QFileInfo(folder).fileName() == QLatin1String("Data"))
        folder = QFileInfo(folder).path();
    return {folder + QStringLiteral("/Image"), folder + QStringLiteral("/Files")};
}

MoveReport moveDatabase(const DatabaseLocation &from, const DatabaseLocation &to, const MoveProgress &progress,
                        const ItemFolders &folders)
{
    MoveReport report;
    // An empty picture folder here lets each direction work out its own folders.
    report.folders = folders;
    try {
        // A move from file to file or from server to server ends as a failure report.
        if (!from.isServer() && to.isServer())
            moveFileToServer(from.target, to, progress, report);
        else if (from.isServer() && !to.isServer())
            moveServerToFile(from, to.target, progress, report);
        else
            throw MoveFailure(QStringLiteral("只能把数据库从文件移到服务器上，或从服务器移到新文件中。"), {});
        report.success = true;
    } catch (const MoveFailure &failure) {
        report.failure = failure.text();
        report.technical = failure.technical();
    } catch (const EngineError &error) {
        report.failure = QStringLiteral("数据库没有移动：%1").arg(error.text());
        report.technical = error.technical();
    } catch (const DatabaseError &error) {
        report.failure = QStringLiteral("数据库没有移动：%1").arg(error.text());
    } catch (const std::exception &error) {
        report.failure = QStringLiteral("数据库的移动被中断，数据库没有移动。");
        report.technical = QString::fromLocal8Bit(error.what());
    }
    return report;
}

QString moveFiguresText(const MoveReport &report)
{
    if (report.tables.empty())
        return {};
    QString text;
    QTextStream out(&text);
    // A negative field width pads on the right, so table names line up at the left in 14
    // characters, and the counts right-align in 10.
    out << QStringLiteral("%1 %2 %3  %4").arg(QStringLiteral("表"), -14).arg(QStringLiteral("源行数"), 10)
               .arg(QStringLiteral("目标行数"), 10).arg(QStringLiteral("数值之和")) << '\n';
    for (const TableFigures &table : report.tables) {
        out << QStringLiteral("%1 %2 %3  %4").arg(table.table, -14).arg(table.sourceRows, 10).arg(table.targetRows, 10)
                   .arg(table.sourceSums == table.targetSums ? QStringLiteral("一致") : QStringLiteral("不一致"));
        if (!table.agrees())
            out << QStringLiteral("  ←");
        out << '\n';
        // Lists only the columns whose sums differ, for example "    Price: 1234500 / 1234400",
        // source first.
        for (qsizetype i = 0; i < table.columns.size() && i < table.sourceSums.size() && i < table.targetSums.size(); ++i) {
            if (table.sourceSums.at(i) != table.targetSums.at(i))
                out << QStringLiteral("    %1: %2 / %3").arg(table.columns.at(i), table.sourceSums.at(i), table.targetSums.at(i))
                    << '\n';
        }
    }
    return text;
}
