/*
 * Generates the SQL that keeps each document header's LineRows and Total columns in step with its
 * lines: triggers for SQLite or PostgreSQL, statements that drop them, and statements that fill
 * existing headers. contributions and columns build lists in the same order, and every builder
 * pairs them by index. On SQLite, per-row triggers add NEW's share and subtract OLD's. On
 * PostgreSQL, statement-level triggers read the transition tables, sum the changes per header and
 * update each header once.
 */
#include "store/DocumentTotals.h"

#include "store/ServerRules.h"
#include "store/SqlStatement.h"

#include <QRegularExpression>

namespace {

// What one line (`row`: NEW, OLD or the line table) adds to its header's totals, in the
// order LineRows, Total1, Total2, ...
QStringList contributions(const DocumentTotals &kind, const QString &row)
{
    // Only lines with theDel=0 count, so a line flagged as deleted adds nothing to LineRows or to
    // any figure, and flipping theDel moves its whole share out of the totals or back into them.
    const QString live = QStringLiteral("%1.theDel=0").arg(row);
    QStringList parts{QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(live)};
    for (const QString &figure : kind.figures) {
        // Each figure's %1 becomes the row name and is passed through tenThousandths(), and
        // coalesce turns a NULL figure into 0 so that one empty value cannot make the sum NULL.
        // For example, row NEW with "%1.theCount*%1.thePrice" gives NEW.theCount*NEW.thePrice.
        parts << QStringLiteral("(CASE WHEN %1 THEN coalesce(%2, 0) ELSE 0 END)")
                     .arg(live, tenThousandths(figure.arg(row)));
    }
    return parts;
}

QStringList columns(const DocumentTotals &kind)
{
    // LineRows comes first and TotalN follows figure N, the order of contributions, so names[i]
    // and parts[i] always describe the same value.
    QStringList names{QStringLiteral("LineRows")};
    for (int number = 1; number <= kind.figures.size(); ++number)
        names << documentTotalColumn(number);
    return names;
}

// "UPDATE header SET c = coalesce(c, 0) + x, ... WHERE theNum = row.theNum"
QString changeBy(const DocumentTotals &kind, const QString &row, const QString &sign)
{
    const QStringList names = columns(kind);
    const QStringList parts = contributions(kind, row);
    QStringList assignments;
    for (int index = 0; index < names.size(); ++index)
        assignments << QStringLiteral("%1 = coalesce(%1, 0) %2 %3").arg(names[index], sign, parts[index]);
    return QStringLiteral("UPDATE %1 SET %2 WHERE theNum = %3.theNum")
        .arg(QLatin1String(kind.header), assignments.join(QStringLiteral(", ")), row);
}

// "UPDATE header SET c = (SELECT sum(x) FROM lines WHERE ...), ..." for the headers
// `which` selects.
QString fillFromLines(const DocumentTotals &kind, const QString &which)
{
    const QString lines = QLatin1String(kind.lines);
    const QString header = QLatin1String(kind.header);
    const QStringList names = columns(kind);
    const QStringList parts = contributions(kind, lines);
    QStringList assignments;
    for (int index = 0; index < names.size(); ++index) {
        // Each column is recomputed from scratch rather than adjusted, and coalesce gives 0 for a
        // header without lines. `which` is appended as it is: an empty string updates every
        // header, while " WHERE ID = NEW.ID" updates only the header just inserted.
        assignments << QStringLiteral("%1 = (SELECT coalesce(sum(%2), 0) FROM %3 WHERE %3.theNum = %4.theNum)")
                           .arg(names[index], parts[index], lines, header);
    }
    return QStringLiteral("UPDATE %1 SET %2%3").arg(header, assignments.join(QStringLiteral(", ")), which);
}

// The line columns whose change changes the totals.
QString watchedColumns(const DocumentTotals &kind)
{
    // Collects every column named after "%1." in the figures, for example theCount and thePrice
    // from "%1.theCount*%1.thePrice", and skips duplicates. theNum and theDel are always included,
    // because changing them moves a line between headers or into or out of the live set.
    static const QRegularExpression column(QStringLiteral("%1\\.(\\w+)"));
    QStringList names{QStringLiteral("theNum"), QStringLiteral("theDel")};
    for (const QString &figure : kind.figures) {
        for (const QRegularExpressionMatch &match : column.globalMatch(figure)) {
            if (!names.contains(match.captured(1)))
                names << match.captured(1);
        }
    }
    return names.join(QStringLiteral(", "));
}

QStringList sqliteTriggers(const DocumentTotals &kind)
{
    const QString lines = QLatin1String(kind.lines);
    const QString header = QLatin1String(kind.header);
    // The update trigger subtracts OLD's share before adding NEW's, so a line whose theNum changed
    // leaves its old header and enters its new one; it fires only on the watched columns. The
    // fourth trigger is on the header table and fills a newly inserted header from lines already
    // written.
    return {
        QStringLiteral("CREATE TRIGGER TR_%1_TOTALS_INSERT AFTER INSERT ON %1 BEGIN %2; END")
            .arg(lines, changeBy(kind, QStringLiteral("NEW"), QStringLiteral("+"))),
        QStringLiteral("CREATE TRIGGER TR_%1_TOTALS_DELETE AFTER DELETE ON %1 BEGIN %2; END")
            .arg(lines, changeBy(kind, QStringLiteral("OLD"), QStringLiteral("-"))),
        QStringLiteral("CREATE TRIGGER TR_%1_TOTALS_UPDATE AFTER UPDATE OF %2 ON %1 BEGIN %3; %4; END")
            .arg(lines, watchedColumns(kind), changeBy(kind, QStringLiteral("OLD"), QStringLiteral("-")),
                 changeBy(kind, QStringLiteral("NEW"), QStringLiteral("+"))),
        QStringLiteral("CREATE TRIGGER TR_%1_TOTALS_INSERT AFTER INSERT ON %1 BEGIN %2; END")
            .arg(header, fillFromLines(kind, QStringLiteral(" WHERE ID = NEW.ID"))),
    };
}

// "SELECT r.theNum, <sign> part AS LineRows, ... FROM <rows>": what the lines `rows`
// (aliased r) add to their headers' totals, or take from them.
QString changesOf(const DocumentTotals &kind, const QString &rows, const QString &sign)
{
    const QStringList names = columns(kind);
    const QStringList parts = contributions(kind, QStringLiteral("r"));
    QStringList selected{QStringLiteral("r.theNum")};
    for (int index = 0; index < names.size(); ++index)
        selected << QStringLiteral("%1 %2 AS %3").arg(sign, parts[index], names[index]);
    return QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), rows);
}

// One UPDATE of the headers by the summed `changes` (the columns of changesOf).
QString changeByStatement(const DocumentTotals &kind, const QString &changes)
{
    const QStringList names = columns(kind);
    QStringList sums, assignments;
    for (const QString &name : names) {
        sums << QStringLiteral("sum(%1) AS %1").arg(name);
        assignments << QStringLiteral("%1 = coalesce(h.%1, 0) + s.%1").arg(name);
    }
    // Grouping by theNum first gives one summed row per header, because an UPDATE ... FROM in
    // PostgreSQL applies only one matching source row to each target. A statement that touches
    // five lines of one header therefore writes that header once, with their combined change.
    return QStringLiteral("UPDATE %1 AS h SET %2 FROM (SELECT theNum, %3 FROM (%4) AS c GROUP BY theNum) AS s "
                          "WHERE h.theNum = s.theNum")
        .arg(QLatin1String(kind.header), assignments.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")),
             changes);
}

// The lines of an UPDATE whose watched columns changed, from `rows` (r) against `others`.
QString changedRows(const DocumentTotals &kind, const QString &rows, const QString &others)
{
    QStringList mine, theirs;
    for (const QString &name : watchedColumns(kind).split(QStringLiteral(", "))) {
        mine << QStringLiteral("r.") + name;
        theirs << QStringLiteral("x.") + name;
    }
    // Row values compared with IS DISTINCT FROM treat two NULLs as equal, so only lines whose
    // watched columns really changed pass. Lines are paired across the old and new tables by ID.
    return QStringLiteral("%1 AS r JOIN %2 AS x ON x.ID = r.ID WHERE (%3) IS DISTINCT FROM (%4)")
        .arg(rows, others, mine.join(QStringLiteral(", ")), theirs.join(QStringLiteral(", ")));
}

QStringList serverTriggers(const DocumentTotals &kind)
{
    // The totals are the owner's to keep: users may not write them, and the functions
    // read the program's own tables whatever the caller's search_path holds. The lines'
    // triggers run once per statement, so a save of many lines writes its header once.
    const QString ownersFunction = QStringLiteral("SECURITY DEFINER ") + QLatin1String(kBooksFunction);
    const QString lines = QLatin1String(kind.lines);
    const QString header = QLatin1String(kind.header);
    const QString added = changeByStatement(kind, changesOf(kind, QStringLiteral("added AS r"), QStringLiteral("+")));
    const QString removed = changeByStatement(kind, changesOf(kind, QStringLiteral("removed AS r"), QStringLiteral("-")));
    // For an UPDATE, the new values of the changed lines are added and their old values subtracted
    // in a single UNION ALL. Each side keeps its own theNum, so a line moved between headers
    // debits one header and credits the other within the same grouped update.
    const QString changed = changeByStatement(
        kind, changesOf(kind, changedRows(kind, QStringLiteral("added"), QStringLiteral("removed")), QStringLiteral("+"))
                  + QStringLiteral(" UNION ALL ")
                  + changesOf(kind, changedRows(kind, QStringLiteral("removed"), QStringLiteral("added")),
                              QStringLiteral("-")));
    const QString onStatement = QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 REFERENCING %4 FOR EACH STATEMENT "
                                               "EXECUTE FUNCTION article_totals_%3()");
    // The line table's single function branches on TG_OP for the three statement triggers, and
    // each trigger names the transition tables that its branch reads. The header table gets a
    // row-level trigger that recomputes the inserted header. Returning NULL is acceptable because
    // all of these triggers run AFTER the write.
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION article_totals_%1() RETURNS trigger LANGUAGE plpgsql %2 AS $$ BEGIN "
                       "IF TG_OP = 'INSERT' THEN %3; ELSIF TG_OP = 'DELETE' THEN %4; ELSE %5; END IF; "
                       "RETURN NULL; END $$")
            .arg(lines, ownersFunction, added, removed, changed),
        onStatement.arg(QStringLiteral("article_totals"), QStringLiteral("INSERT"), lines,
                        QStringLiteral("NEW TABLE AS added")),
        onStatement.arg(QStringLiteral("article_totals_removed"), QStringLiteral("DELETE"), lines,
                        QStringLiteral("OLD TABLE AS removed")),
        onStatement.arg(QStringLiteral("article_totals_changed"), QStringLiteral("UPDATE"), lines,
                        QStringLiteral("OLD TABLE AS removed NEW TABLE AS added")),
        QStringLiteral("CREATE OR REPLACE FUNCTION article_totals_%1() RETURNS trigger LANGUAGE plpgsql %3 AS $$ "
                       "BEGIN %2; RETURN NULL; END $$")
            .arg(header, fillFromLines(kind, QStringLiteral(" WHERE ID = NEW.ID")), ownersFunction),
        QStringLiteral("CREATE TRIGGER article_totals AFTER INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION article_totals_%1()")
            .arg(header),
    };
}

} // namespace

QString documentTotalColumn(int number)
{
    return QStringLiteral("Total%1").arg(number);
}

QString summedDocumentTotal(int number)
{
    // Dividing by 10000.0 rather than 10000 keeps the result fractional: a summed 123450 gives
    // 12.345.
    return QStringLiteral("(SUM(%1)/10000.0)").arg(documentTotalColumn(number));
}

const std::vector<DocumentTotals> &documentTotals()
{
    const QStringList issue = {QStringLiteral("%1.theCount"), QStringLiteral("%1.theCount*%1.thePrice"),
                               QStringLiteral("%1.GHCount"), QStringLiteral("%1.theCount-%1.GHCount")};
    const QStringList supplier = {QStringLiteral("%1.theCount"), QStringLiteral("%1.APrice*%1.theCount")};
    const QStringList priced = {QStringLiteral("%1.theCount"), QStringLiteral("%1.theCount*%1.thePrice")};
    // Built on the first call; the returned reference and the pointers documentTotalsOf hands out
    // stay valid for the rest of the run.
    static const std::vector<DocumentTotals> kinds = {
        {"UIn_CG", "UIn_CG_Bill", supplier}, {"UOut_TH", "UOut_TH_Bill", supplier},
        {"UOut_LY", "UOut_LY_Bill", issue},  {"UOut_JC", "UOut_JC_Bill", issue},
        {"UDB", "UDB_Bill", priced},         {"UOut_BS", "UOut_BS_Bill", priced},
        {"UIn_BY", "UIn_BY_Bill", priced},
    };
    return kinds;
}

const DocumentTotals *documentTotalsOf(const QString &header)
{
    for (const DocumentTotals &kind : documentTotals()) {
        if (header.compare(QLatin1String(kind.header), Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

QStringList documentTotalsTriggerStatements(SqlEngine engine)
{
    QStringList statements;
    for (const DocumentTotals &kind : documentTotals())
        statements << (engine == SqlEngine::PostgreSQL ? serverTriggers(kind) : sqliteTriggers(kind));
    return statements;
}

QStringList dropDocumentTotalsTriggerStatements(SqlEngine engine)
{
    QStringList statements;
    for (const DocumentTotals &kind : documentTotals()) {
        // Tries every trigger name on both the line table and the header table; IF EXISTS makes
        // the names a table never had harmless.
        for (const char *table : {kind.lines, kind.header}) {
            const QString name = QLatin1String(table);
            if (engine == SqlEngine::PostgreSQL) {
                for (const char *trigger : {"article_totals", "article_totals_removed", "article_totals_changed"})
                    statements << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(QLatin1String(trigger), name);
                statements << QStringLiteral("DROP FUNCTION IF EXISTS article_totals_%1()").arg(name);
            } else {
                for (const char *event : {"INSERT", "DELETE", "UPDATE"})
                    statements << QStringLiteral("DROP TRIGGER IF EXISTS TR_%1_TOTALS_%2").arg(name, QLatin1String(event));
            }
        }
    }
    return statements;
}

QStringList fillDocumentTotalsStatements()
{
    QStringList statements;
    for (const DocumentTotals &kind : documentTotals())
        statements << fillFromLines(kind, QString());
    return statements;
}
