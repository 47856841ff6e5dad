#pragma once

#include "store/Schema.h"

#include <QStringList>
#include <vector>

// Totals of each document kept on its header by the database itself: the number of its
// live lines (LineRows) and up to four sums over them (Total1..Total4), each the sum of
// the per-line figure in ten-thousandths, exactly as an overview list sums its lines
// (see exactSum). Triggers on the line tables change them in the transaction of every
// write of a line, on both engines; a header written after its lines takes their totals.
// A list whose search touches only header columns then sums one row per document
// instead of one per line.
//
// The request and return-of-loan lists have none: their amounts use the item's current
// price, which a stored total cannot follow.

struct DocumentTotals {
    const char *header;
    const char *lines;
    // The per-line figures of Total1, Total2, ..., as the kind's list sums them, with
    // "%1" for the line: "%1.theCount*%1.thePrice".
    QStringList figures;
};

// "Total1", "Total2", ...: the header column of the kind's figure `number` (from 1).
QString documentTotalColumn(int number);
// "(SUM(Total1)/10000.0)": the exact sum of that column over the headers read, in units.
QString summedDocumentTotal(int number);

// The kinds whose headers keep totals, in the order of documentTables().
const std::vector<DocumentTotals> &documentTotals();

// The totals of `header`, or nullptr when that kind keeps none.
const DocumentTotals *documentTotalsOf(const QString &header);

// The triggers that keep the totals, for a new database and the upgrade.
QStringList documentTotalsTriggerStatements(SqlEngine engine);
// Drops those triggers (and their functions on a server).
QStringList dropDocumentTotalsTriggerStatements(SqlEngine engine);
// Sets the totals of every header from its lines: for the upgrade of a database whose
// headers had none.
QStringList fillDocumentTotalsStatements();
