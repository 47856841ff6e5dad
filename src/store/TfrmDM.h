#pragma once

#include "store/DatabaseLocation.h"
#include "store/LookupModel.h"
#include "store/Schema.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <map>
#include <memory>
#include <optional>
#include <utility>

struct AppContext;

// The data module: owns the one database connection and the routines every window
// uses to run statements and fill drop-down lists. Values always travel as bound
// parameters ("?"); a failing statement throws DatabaseError.
class TfrmDM {
public:
    explicit TfrmDM(const AppContext &context);
    ~TfrmDM();
    TfrmDM(const TfrmDM &) = delete;
    TfrmDM &operator=(const TfrmDM &) = delete;

    // Opens the database: an SQLite file or a PostgreSQL server. A missing file, one
    // that cannot be read or is not a database, a server that cannot be reached or
    // refuses the login throws DatabaseError with a message for the user; nothing is
    // created on the way.
    void open(const DatabaseLocation &location);
    void open(const QString &fileName) { open(DatabaseLocation::sqliteFile(fileName)); }
    void close();
    // On a server: connects again as a program user's own server login (role), which is
    // kept for every later reconnection. False when the server refuses the password;
    // any other failure throws DatabaseError. Either way the connection stays as it was
    // unless the login succeeded.
    bool signIn(const QString &role, const QString &password);
    QSqlDatabase database() const;
    const DatabaseLocation &location() const { return m_location; }
    // The program-wide state it was made with: its folders say where copies of the data go.
    const AppContext &context() const { return m_context; }
    // The engine of the open connection, read from its driver.
    SqlEngine engine() const;
    // Opens the server connection again when it broke (a server restart, a network cut).
    // Statements and transactions of the data module call it before they start, and the
    // main window before it opens a window.
    void reconnectIfLost();
    // Throws DatabaseError when the SQLite file was replaced by a restore (of this or
    // another running program) since this module opened it: the windows' figures are of
    // the data before, so nothing may be written until the program starts again. A
    // restore gives the file a new user_version. Call it inside the write transaction.
    void refuseIfReplaced();

    // The start-up check of the data file: true when its user tables include RUser and
    // SUnit. Another program's database, or an empty one, fails it.
    bool myCheckData();

    // Runs a statement with the values bound in order and returns the query, positioned
    // before the first row.
    QSqlQuery select(const QString &statement, const QVariantList &values = {});
    // The number of rows the statement returns.
    int myRetCount(const QString &statement, const QVariantList &values = {});
    // Runs a statement without result (INSERT, UPDATE, DELETE) and returns the number of
    // rows it changed. The statement is prepared once and kept, so a save that runs it
    // per line prepares it only once.
    int myESQL(const QString &statement, const QVariantList &values = {});
    // Runs an INSERT and returns the ID the database gave the new row.
    int insertRow(const QString &statement, const QVariantList &values = {});
    // Runs a one-row INSERT (… VALUES(?, …)) for each of `rows`, many rows to one
    // statement, so that a save's lines travel to the database in one go. The rows get
    // their IDs in the order given.
    void insertRows(const QString &statement, const QList<QVariantList> &rows);
    // The name under which the item's attached file is kept ("12.pdf"), or empty text
    // when the item has no file row or more than one.
    QString myRetAF(int articleId);

    // Stock and numbering. Keys and quantities travel as decimal text, as the windows
    // hold them; text that is not a number throws InputError before anything is written.

    // Adds the signed quantity `delta` to the balance of item `aid` in storage `sid`,
    // creating the balance row at the first movement. Empty text in any argument
    // changes nothing.
    void SaveWare(const QString &aid, const QString &delta, const QString &sid);
    // Locks the balance rows of these (storage, item) pairs until the transaction ends,
    // making a row of 0 for a pair that has none yet, in one fixed order — by storage,
    // then item — so two saves never wait for each other in a circle. A change of a
    // saved line calls it first in its transaction, before it reads the balances its
    // checks compare. (On SQLite the write transaction already holds the whole file:
    // only the rows are made.)
    struct BalanceKey {
        QString storageId, itemId;
    };
    void lockBalances(const QList<BalanceKey> &balances);
    // One movement of a document: `in` booked into, or `out` taken out of, the balance
    // of (storage, item), with its ledger row of kind `ledgerKind` (see LedgerKinds.h)
    // for the document `number`.
    struct Movement {
        BalanceKey balance;
        double in = 0;
        double out = 0;
        QString ledgerKind;
        QString number;
    };
    // Books the movements of one save: changes every balance they touch by their sum, in
    // the fixed order of lockBalances (the change locks the row; the first movement of
    // an item into a storage makes its row), and appends their ledger rows in the order
    // given, each with the balance after its own movement. Returns the index of the first
    // movement that takes stock out of a balance that ends below zero, if any; the save
    // refuses it where negative stock is not allowed. A save calls it last, after its
    // number and its own rows: the balances are what every desk's saves share, and they
    // stay locked only for these few statements and the commit.
    std::optional<qsizetype> bookMovements(const QList<Movement> &movements);
    // The balance of (storage, item) as text; "0" when there is no single such row.
    QString myRetKCCount(const QString &sid, const QString &aid);
    // Appends a ledger row of kind `theType` (see LedgerKinds.h) with the balance of
    // (storage, item) as it stands now: call it after SaveWare of the same movement.
    void mySaveUWList(const QString &theType, const QString &theNum, const QString &sid,
                      const QString &aid, const QString &theIn, const QString &theOut);
    // The next number for `tableName` (a document header table or "UArticle"): "yymmdd"
    // of the login date and the table's counter for that day (SNumber), at least four
    // digits; never a number the table already holds. Call it inside the transaction of
    // the save that writes the row: the counter stays locked until that save ends.
    QString NewNum(const QString &tableName);
    // Writes the header of a new document with the next number of its table, as NewNum
    // gives it, and returns the number: `statement` inserts one row into `tableName`, the
    // number its first value (which this fills in). The insert itself finds a number the
    // table already holds, so a save asks the database once less while it holds the counter.
    QString insertNumbered(const QString &tableName, const QString &statement, QVariantList values);

    // The drop-down lists, their names in pinyin order. Each call makes a new list, so
    // windows never share rows.
    std::unique_ptr<LookupModel> DBComDepartment();
    std::unique_ptr<LookupModel> DBComPerson(const QString &departmentName);
    std::unique_ptr<LookupModel> DBComStorage();
    std::unique_ptr<LookupModel> DBComPersonAll();
    std::unique_ptr<LookupModel> DBComAType();
    std::unique_ptr<LookupModel> DBComSUser();
    std::unique_ptr<LookupModel> DBComSPlace();
    std::unique_ptr<LookupModel> DBComUAPack();

private:
    // The kept statement of this text, prepared at its first use.
    QSqlQuery &prepared(const QString &statement);
    // The first column of every row of a kept statement.
    QVariantList firstColumn(const QString &statement, const QVariantList &values);
    // Adds `change` to the balance of (storage, item), making its row at the first
    // movement, and returns the new balance; the row stays locked until the end of the
    // transaction.
    double changeBalance(qlonglong storage, qlonglong item, double change);
    // The same for several balances, keyed by (storage, item), in one statement that
    // locks their rows in that order; the rows of first movements are made after it.
    using BalanceIds = std::pair<qlonglong, qlonglong>;
    std::map<BalanceIds, double> changeBalances(const std::map<BalanceIds, double> &changes);
    // The next count of `tableName`'s counter for the login day, as a number.
    QString nextNumber(const QString &tableName);
    // Runs `read`; when the server had ended the connection unseen and no transaction was
    // open, opens it again and runs `read` once more.
    template <typename Read>
    auto readAgainIfCut(Read read) -> decltype(read());
    std::unique_ptr<LookupModel> lookup(const QString &statement, const QVariantList &values,
                                        int keyColumn, int shownColumn);

    void openFile(const QString &fileName);
    void openServer(const QString &connectionText);

    const AppContext &m_context;
    QString m_connectionName;
    DatabaseLocation m_location;
    struct SignIn {
        QString role;
        QString password;
    } m_signIn; // the program user's login on a server, once signed in
    QHash<QString, QSqlQuery> m_prepared;
    // The file's user_version when it was opened (SQLite only).
    int m_openedVersion = 0;
};

// Makes an SQLite connection share its file with other desks' connections: a write that
// finds another connection writing waits for it, up to ten seconds, looking again every
// quarter of a millisecond (see Transaction); and its commits keep the write-ahead log
// short while other desks read. The data module's connection does so from its opening.
void shareFileWithOtherDesks(const QSqlDatabase &database);

// "?, ?, ?" for a list of `count` bound values, for IN (...).
QString placeholders(qsizetype count);
