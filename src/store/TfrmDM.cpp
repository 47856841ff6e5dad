#include "store/TfrmDM.h"

#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/LockWait.h"
#include "store/PinyinCollation.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStringList>

#include <QFile>
#include <QSqlDriver>
#include <atomic>
#include <chrono>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/vfs.h>
#include <thread>

namespace {

// True when the server connection is broken or gone: closed after a failure, or ended
// by the server while it sat idle (a restart says so on the socket, which is read here
// without waiting).
bool connectionLost(const QSqlDatabase &database)
{
    PGconn *connection = database.isOpen() ? libpqConnection(database) : nullptr;
    if (!connection)
        return true;
    if (PQtransactionStatus(connection) == PQTRANS_IDLE)
        PQconsumeInput(connection);
    return PQstatus(connection) == CONNECTION_BAD;
}

// True when no transaction is open on the server connection.
bool outsideTransaction(const QSqlDatabase &database)
{
    PGconn *connection = libpqConnection(database);
    return connection && PQtransactionStatus(connection) == PQTRANS_IDLE;
}

// SQLite's own wait sleeps longer at each look (1, 2, 5, 10 … up to 100 ms), far longer
// than another desk's save holds the file: the waiting desk would sleep on while the
// file is free, and several desks saving at once would save less than one alone. This
// wait looks again every quarter of a millisecond, up to kLockWaitMs in all.
int waitWhileBusy(void *, int looks)
{
    constexpr int kPauseMicroseconds = 250;
    constexpr int kLooksBetweenNotices = 400; // 100 ms
    if (qint64(looks) * kPauseMicroseconds >= kLockWaitMs * 1000LL)
        return 0;
    if (looks > 0 && looks % kLooksBetweenNotices == 0)
        tellLockWait(int(qint64(looks) * kPauseMicroseconds / 1000));
    std::this_thread::sleep_for(std::chrono::microseconds(kPauseMicroseconds));
    return 1;
}

// The log pages after which a commit copies the log into the database file, as SQLite's
// own checkpoint does.
constexpr int kCheckpointPages = 1000;

// After a commit that leaves the log that long: copies it into the database file and,
// when no other desk writes or reads from the log at that moment, lets the next write
// start the log afresh. SQLite's own (passive) checkpoint never starts it afresh while
// other desks read all the time, as they do when several save at once: the log would grow
// without end and every commit would copy and sync again. Nothing here waits for another
// desk; when one is busy the log is tried again at a later commit.
int checkpointLog(void *, sqlite3 *connection, const char *schema, int pages)
{
    if (pages < kCheckpointPages)
        return SQLITE_OK;
    sqlite3_busy_handler(connection, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(connection, schema, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    sqlite3_busy_handler(connection, waitWhileBusy, nullptr);
    return SQLITE_OK;
}

// True for a file in a shared folder of another computer (NFS, SMB): there the
// write-ahead log cannot work, its index lives in each computer's own memory.
bool onNetworkFileSystem(const QString &fileName)
{
    struct statfs info {};
    if (statfs(QFile::encodeName(fileName).constData(), &info) != 0)
        return false;
    constexpr unsigned long kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;
    const auto type = static_cast<unsigned long>(info.f_type);
    return type == kNfs || type == kSmb || type == kCifs || type == kSmb2;
}

// The write-ahead log lets other programs read the file while one writes, and a writer
// never waits for readers. In a shared folder the file keeps (or gets back) SQLite's
// rollback journal. The mode is kept in the file; a file that cannot change it (a
// read-only one) stays as it is.
void chooseJournal(const QSqlDatabase &database, const QString &fileName)
{
    QSqlQuery pragma(database);
    pragma.exec(onNetworkFileSystem(fileName) ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                              : QStringLiteral("PRAGMA journal_mode=WAL"));
}

// The user_version of the SQLite file, which a restore changes.
int fileVersion(const QSqlDatabase &database)
{
    QSqlQuery query = runStatement(database, QStringLiteral("PRAGMA user_version"), {});
    return query.next() ? query.value(0).toInt() : 0;
}

// Data modules may be made in several threads (each its own connection).
int nextConnectionNumber()
{
    static std::atomic<int> number = 0;
    return ++number;
}

// "select column from table": every name of a drop-down list, in pinyin order.
QString namesStatement(const QString &column, const QString &table, SqlEngine engine)
{
    return QStringLiteral("select %1 from %2").arg(column, table) + pinyinOrder({column}, engine);
}

} // namespace

void shareFileWithOtherDesks(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    sqlite3_busy_handler(connection, waitWhileBusy, nullptr);
    sqlite3_wal_hook(connection, checkpointLog, nullptr);
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

TfrmDM::TfrmDM(const AppContext &context)
    : m_context(context),
      m_connectionName(QStringLiteral("article-%1").arg(nextConnectionNumber()))
{
}

TfrmDM::~TfrmDM()
{
    close();
}

void TfrmDM::open(const DatabaseLocation &location)
{
    close();
    if (location.isServer())
        openServer(location.target);
    else
        openFile(location.target);
    m_location = location;
}

void TfrmDM::openFile(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.exists())
        throw DatabaseError(QStringLiteral("找不到数据库文件：%1").arg(fileName));
    if (!file.isFile() || !file.isReadable())
        throw DatabaseError(QStringLiteral("无法读取数据库文件：%1").arg(fileName));

    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    database.setDatabaseName(fileName);
    QString failure;
    if (!database.open()) {
        failure = database.lastError().text();
    } else {
        shareFileWithOtherDesks(database);
        // SQLite reads the file only at the first statement: ask it now, so a file that is
        // not a database is refused here and not in the middle of some window.
        QSqlQuery probe(database);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            failure = probe.lastError().text();
        probe.finish(); // the journal mode changes only while no statement reads
        // A file this program will refuse (another program's, or of a newer version) is
        // left exactly as it was.
        if (failure.isEmpty() && myCheckData() && storedSchemaVersion(database) <= kSchemaVersion)
            chooseJournal(database, fileName);
    }
    if (!failure.isEmpty()) {
        close();
        throw DatabaseError(QStringLiteral("无法打开数据库文件：%1\n%2").arg(fileName, failure));
    }
    registerPinyinCollation(database);
    m_openedVersion = fileVersion(database);
}

void TfrmDM::openServer(const QString &connectionText)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    try {
        configureServerConnection(database, connectionText);
    } catch (const DatabaseError &) {
        close();
        throw;
    }
    if (!m_signIn.role.isEmpty()) {
        database.setUserName(m_signIn.role);
        database.setPassword(m_signIn.password);
    }
    if (!database.open()) {
        const QString reason = serverFailureReason(database.lastError().text());
        close();
        throw DatabaseError(QStringLiteral("无法连接数据库服务器：%1\n%2")
                                .arg(DatabaseLocation::fromSetting(connectionText).shownName(), reason));
    }
    // Dates, texts and numbers travel in the forms the program reads and writes.
    QSqlQuery settings(database);
    settings.exec(QStringLiteral("SET client_encoding TO 'UTF8'"));
    // A write waits for another desk's lock as long as on a file, then gives up.
    settings.exec(QStringLiteral("SET lock_timeout = %1").arg(kLockWaitMs));
}

bool TfrmDM::signIn(const QString &role, const QString &password)
{
    const QString probeName = m_connectionName + QStringLiteral("-sign-in");
    bool accepted = false;
    QString failure;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), probeName);
        configureServerConnection(probe, m_location.target);
        probe.setUserName(role);
        probe.setPassword(password);
        accepted = probe.open();
        failure = probe.lastError().text();
        probe.close();
    }
    QSqlDatabase::removeDatabase(probeName);
    if (!accepted) {
        if (passwordRefused(failure))
            return false;
        throw DatabaseError(QStringLiteral("无法连接数据库服务器：%1\n%2")
                                .arg(m_location.shownName(), serverFailureReason(failure)));
    }
    m_signIn = {role, password};
    const DatabaseLocation location = m_location;
    open(location);
    return true;
}

SqlEngine TfrmDM::engine() const
{
    return engineOf(database());
}

void TfrmDM::close()
{
    m_prepared.clear(); // statements go before their connection
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TfrmDM::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool TfrmDM::myCheckData()
{
    // A server folds unquoted table names to lower case: compare names as the engines do.
    QStringList names = database().tables(QSql::Tables);
    return names.contains(QStringLiteral("RUser"), Qt::CaseInsensitive)
        && names.contains(QStringLiteral("SUnit"), Qt::CaseInsensitive);
}

void TfrmDM::reconnectIfLost()
{
    if (!m_location.isServer() || !connectionLost(database()))
        return;
    // The server went away (and with it any transaction that was open): start afresh,
    // so the user's next action works once the server is back.
    const DatabaseLocation location = m_location;
    open(location);
}

void TfrmDM::refuseIfReplaced()
{
    if (m_location.isServer() || fileVersion(database()) == m_openedVersion)
        return;
    throw DatabaseError(QStringLiteral("数据库已被恢复为备份数据，请重新启动程序！"));
}

QSqlQuery TfrmDM::select(const QString &statement, const QVariantList &values)
{
    return readAgainIfCut([&] { return runStatement(database(), statement, values, ResultRows::ForwardOnly); });
}

template <typename Read>
auto TfrmDM::readAgainIfCut(Read read) -> decltype(read())
{
    reconnectIfLost();
    const bool onlyReading = m_location.isServer() && outsideTransaction(database());
    try {
        return read();
    } catch (const EngineError &) {
        // A connection the server ended unseen fails at its first statement. A read on its
        // own runs again on a new one; inside a transaction the failure ends the action.
        if (!onlyReading || !connectionLost(database()))
            throw;
    }
    reconnectIfLost();
    return read();
}

int TfrmDM::myRetCount(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = select(statement, values);
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

QSqlQuery &TfrmDM::prepared(const QString &statement)
{
    // Statements whose text varies (IN lists of any length) must not pile up.
    constexpr qsizetype kKept = 200;
    auto found = m_prepared.find(statement);
    if (found != m_prepared.end())
        return *found;
    if (m_prepared.size() >= kKept)
        m_prepared.clear();
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnlyKeepsOtherStatements(database()));
    if (!query.prepare(statement))
        throw EngineError(query.lastError(), statement);
    return *m_prepared.insert(statement, query);
}

int TfrmDM::myESQL(const QString &statement, const QVariantList &values)
{
    reconnectIfLost();
    QSqlQuery &query = prepared(statement);
    execPrepared(query, statement, values);
    const int changed = query.numRowsAffected();
    query.finish();
    return changed;
}

QVariantList TfrmDM::firstColumn(const QString &statement, const QVariantList &values)
{
    QSqlQuery &query = prepared(statement);
    execPrepared(query, statement, values);
    QVariantList column;
    while (query.next())
        column << query.value(0);
    query.finish();
    return column;
}

int TfrmDM::insertRow(const QString &statement, const QVariantList &values)
{
    reconnectIfLost(); // not select(): a write is never run twice
    QSqlQuery query = runStatement(database(), statement + QStringLiteral(" RETURNING ID"), values, ResultRows::ForwardOnly);
    if (!query.next())
        throw DatabaseError(QStringLiteral("数据库没有返回新记录的编号，本次操作没有保存。"));
    return query.value(0).toInt();
}

void TfrmDM::insertRows(const QString &statement, const QList<QVariantList> &rows)
{
    // Few enough that the bound values stay within what either engine takes in a statement.
    constexpr qsizetype kRowsPerStatement = 100;
    const qsizetype valuesAt = statement.lastIndexOf(QLatin1String("values"), -1, Qt::CaseInsensitive) + 6;
    const QString head = statement.left(valuesAt);
    const QString row = statement.mid(valuesAt).trimmed();
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerStatement) {
        const QList<QVariantList> some = rows.mid(first, kRowsPerStatement);
        QVariantList values;
        for (const QVariantList &rowValues : some)
            values += rowValues;
        myESQL(head + QLatin1Char(' ') + QStringList(some.size(), row).join(QLatin1Char(',')), values);
    }
}

QString TfrmDM::myRetAF(int articleId)
{
    QSqlQuery query = select(QStringLiteral("SELECT AID, FType, FSize FROM UAFiles WHERE (AID = ?)"),
                             {articleId});
    QString fileName;
    int rows = 0;
    while (query.next()) {
        ++rows;
        fileName = query.value(0).toString() + QLatin1Char('.') + query.value(1).toString();
    }
    return rows == 1 ? fileName : QString();
}

std::unique_ptr<LookupModel> TfrmDM::lookup(const QString &statement, const QVariantList &values,
                                            int keyColumn, int shownColumn)
{
    QSqlQuery query = readAgainIfCut([&] { return runStatement(database(), statement, values); });
    auto model = std::make_unique<LookupModel>(keyColumn, shownColumn);
    model->setQuery(std::move(query));
    while (model->canFetchMore())
        model->fetchMore();
    return model;
}

std::unique_ptr<LookupModel> TfrmDM::DBComDepartment()
{
    return lookup(namesStatement(QStringLiteral("DName"), QStringLiteral("SDepartment"), engine()), {}, 0, 0);
}

std::unique_ptr<LookupModel> TfrmDM::DBComPerson(const QString &departmentName)
{
    return lookup(QStringLiteral("select PName from SPerson where DName=?") + pinyinOrder({QStringLiteral("PName")}, engine()),
                  {departmentName}, 0, 0);
}

std::unique_ptr<LookupModel> TfrmDM::DBComStorage()
{
    // An empty storage list means the user may work with every storage.
    QString statement = QStringLiteral("select ID, SName from SStorage");
    QVariantList values;
    if (!m_context.UserStorages.isEmpty()) {
        statement += QStringLiteral(" where SName IN (%1)").arg(placeholders(m_context.UserStorages.size()));
        for (const QString &name : m_context.UserStorages)
            values << name;
    }
    return lookup(statement + pinyinOrder({QStringLiteral("SName")}, engine()), values, 0, 1);
}

std::unique_ptr<LookupModel> TfrmDM::DBComPersonAll()
{
    return lookup(namesStatement(QStringLiteral("PName"), QStringLiteral("SPerson"), engine()), {}, 0, 0);
}

std::unique_ptr<LookupModel> TfrmDM::DBComAType()
{
    return lookup(namesStatement(QStringLiteral("theName"), QStringLiteral("UAType"), engine()), {}, 0, 0);
}

std::unique_ptr<LookupModel> TfrmDM::DBComSUser()
{
    return lookup(namesStatement(QStringLiteral("UName"), QStringLiteral("SUser"), engine()), {}, 0, 0);
}

std::unique_ptr<LookupModel> TfrmDM::DBComSPlace()
{
    return lookup(namesStatement(QStringLiteral("PName"), QStringLiteral("SPlace"), engine()), {}, 0, 0);
}

std::unique_ptr<LookupModel> TfrmDM::DBComUAPack()
{
    return lookup(namesStatement(QStringLiteral("theName"), QStringLiteral("UAPack"), engine()), {}, 0, 0);
}
