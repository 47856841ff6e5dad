#pragma once

#include "store/Schema.h"
#include "store/SqlStatement.h"

#include <QList>
#include <QString>
#include <QVariantList>

// A statement read a page at a time by keyset: each page is the rows after the last row
// of the one before in the statement's order, found by comparing the order keys with
// that row's, so the database starts each page where the last ended (through an index
// that serves the order) instead of ordering or counting every row before it. No
// statement stays open between pages, and a row inserted or deleted between two pages
// neither repeats nor hides another.

// One key of the row order.
struct OrderKey {
    QString expression;
    bool descending = false;
    bool pinyin = false;  // text in pinyin order
    // NULL sorts before every value ascending and after every value descending, on
    // both engines (SQLite's own order). A key that is never NULL leaves that out, so an
    // index of the engine's default order serves it.
    bool nullable = true;
};

struct PagedStatement {
    QString select;         // "select a as x, b as y"
    QString from;           // " from ... where ...": with a WHERE clause
    QVariantList values;    // bound to the "?" of `from`
    QList<OrderKey> order;  // the last key unique and never NULL: the row's ID
    SqlEngine engine = SqlEngine::SQLite;

    // " order by ..." of the keys.
    QString orderBy() const;
    // Every row in order, for reading once from top to bottom (exports).
    BoundStatement whole() const;
    // At most `rows` rows following the row whose order keys are `after`, or the first
    // rows when `after` is empty. The order keys' values are the last columns of each
    // row, after the selected ones.
    BoundStatement page(const QVariantList &after, int rows) const;
};
