#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the pages read, through the session's own connection: the server's storage rules
// decide which balances, ledger rows and loans a user sees. Numbers come as the program
// shows them (numberText), dates as "yyyy-MM-dd".

// At most this many rows in a search and in the overdue list; a list that has more says so.
inline constexpr int kMostRows = 200;
// The ledger rows an item page shows, newest first.
inline constexpr int kLatestMovements = 20;

struct StorageBalance {
    QString storage;
    QString count;
    bool belowMinimum = false; // with the item's warning switched on, as the stock list warns
    bool aboveMaximum = false;
};

struct LedgerRow {
    QString date, kind, number, storage;
    QString in, out, balance; // in or out is empty when 0
};

struct OpenLoan {
    QString code, name;      // the item (the overdue list)
    QString person, storage;
    QString count;           // lent and not yet returned
    QString loanDate, dueDate;
    bool overdue = false;    // the loan lists' "超出归还天数"
};

struct LoanList {
    QList<OpenLoan> loans; // oldest first, at most kMostRows
    bool more = false;     // more loans are open
};

struct ItemFacts {
    int id = 0;
    QString code, name, standard, unit;
    bool warns = false; // theYJ: the item's stock warnings are on
    QString minimum, maximum;
    bool hasPicture = false;
    QList<StorageBalance> balances;
    QList<LedgerRow> movements;
    LoanList loans;
};

// The item with this code, or nothing when there is none.
std::optional<ItemFacts> readItem(const QSqlDatabase &database, const QString &code);

struct FoundItem {
    QString code, name, standard;
};
struct FoundItems {
    QList<FoundItem> items; // at most kMostRows, by code
    bool more = false;      // more items matched
};
// Items whose code, name or pinyin initials (thePY) contain `text`; a "%" or "_" in it
// is a wildcard, as in every search box of the program.
FoundItems searchItems(const QSqlDatabase &database, const QString &text);

// The overdue loan lines of every item.
LoanList overdueLoans(const QSqlDatabase &database);

// The JPEG picture of the item with this code; empty when it has none.
QByteArray itemPicture(const QSqlDatabase &database, const QString &code);
