/*
 * Turns a QueryKind and the window's filter values into SQL text with bound values. condition
 * builds one FROM and WHERE that masterStatement and countStatement both append, so the list and
 * its count select the same rows. totalsStatement and lineStatement stand alone, joining line
 * table L to header H or to UArticle. qualified and selectList prefix bare names with a table and
 * alias each one with its column title.
 */
#include "queries/QueryStatements.h"

#include "store/SqlStatement.h"
#include "store/TfrmDM.h"

namespace {

// A bare column name belongs to `table`; an expression or a qualified name is kept.
QString qualified(const QString &table, const QString &column)
{
    // For example, "theNum" with table "UIn_CG" becomes "UIn_CG.theNum", while "UMerchant.MName"
    // and "(L.APrice*L.theCount)" are kept.
    if (column.contains(QLatin1Char('.')) || column.contains(QLatin1Char('(')))
        return column;
    return table + QLatin1Char('.') + column;
}

QString selectList(const QString &table, const QList<QueryColumn> &columns)
{
    QStringList parts;
    for (const QueryColumn &column : columns)
        parts << qualified(table, column.column) + QStringLiteral(" as ") + column.title;
    return parts.join(QStringLiteral(", "));
}

// FROM and WHERE of the master list and its count.
BoundStatement condition(const QueryKind &kind, const QList<FilterValue> &filters, const QStringList &userStorages)
{
    const QString &header = kind.header;
    // %1 is used twice, for FROM and for the theDel test; an empty masterJoin leaves only extra
    // spaces.
    BoundStatement where{QStringLiteral(" FROM %1 %2 WHERE (%1.theDel = 0)").arg(header, kind.masterJoin), {}};
    if (kind.storageRestricted) {
        // With no storages, 1 = 0 selects nothing; an empty IN () list would not be valid SQL.
        if (userStorages.isEmpty()) {
            where.text += QStringLiteral(" AND (1 = 0)");
        } else {
            where.text += QStringLiteral(" AND (%1.SName IN (%2))").arg(header, placeholders(userStorages.size()));
            // Values are appended in the placeholders' order.
            for (const QString &storage : userStorages)
                where.values << storage;
        }
    }
    // Filters and values are paired by index, up to the shorter list; extra entries on either side
    // are ignored.
    for (qsizetype i = 0; i < kind.filters.size() && i < filters.size(); ++i) {
        const FilterValue &value = filters[i];
        // The definition is copied so its columns can be qualified without changing the kind.
        ListFilter filter = kind.filters[i];
        // A ticked text filter left empty selects every row, those with no text too.
        if (!value.ticked || (filter.kind == FilterKind::Text && value.text.isEmpty()))
            continue;
        for (QString &column : filter.columns)
            column = qualified(header, column);
        const SqlCondition condition = filterCondition(filter, value);
        where.text += QStringLiteral(" AND ") + condition.text;
        where.values += condition.values;
    }
    return where;
}

} // namespace

PagedStatement masterStatement(const QueryKind &kind, const QList<FilterValue> &filters, const QStringList &userStorages)
{
    BoundStatement where = condition(kind, filters, userStorages);
    // Numbers are given by the program, never NULL; the ID decides between equal ones.
    const OrderKey number{kind.header + QStringLiteral(".theNum"), true, false, false};
    const OrderKey id{kind.header + QStringLiteral(".ID"), true, false, false};
    // Rows are ordered by header number, then header ID.
    return {QStringLiteral("SELECT ") + selectList(kind.header, kind.masterColumns), where.text, where.values,
            {number, id}};
}

BoundStatement countStatement(const QueryKind &kind, const QList<FilterValue> &filters, const QStringList &userStorages)
{
    BoundStatement where = condition(kind, filters, userStorages);
    // The count shares the text and values of condition.
    return {QStringLiteral("SELECT count(*)") + where.text, where.values};
}

BoundStatement totalsStatement(const QueryKind &kind, const QString &from, const QString &to)
{
    // Only the dates bound here limit the sum; both are bound as text in the window's yyyy-MM-dd
    // form.
    return {QStringLiteral("SELECT %3 as 数量, %4 as 金额 FROM %1 L "
                           "INNER JOIN %2 H ON L.theNum = H.theNum WHERE (L.theDel = 0) "
                           "AND (H.myDate >= ?) AND (H.myDate <= ?)")
                .arg(kind.lines, kind.header, exactSum(QStringLiteral("L.theCount")),
                     exactSum(QStringLiteral("L.APrice*L.theCount"))),
            {from, to}};
}

BoundStatement lineStatement(const QueryKind &kind, const QString &number)
{
    const QString lines = QStringLiteral("L");
    QList<QueryColumn> columns = {{QStringLiteral("编号"), QStringLiteral("theNum")},
                                  {QStringLiteral("物品编码"), QStringLiteral("UArticle.theNum")},
                                  {QStringLiteral("物品分类"), QStringLiteral("UArticle.AType")},
                                  {QStringLiteral("物品名称"), QStringLiteral("UArticle.AName")},
                                  {QStringLiteral("规格型号"), QStringLiteral("UArticle.AStandard")},
                                  {QStringLiteral("单位"), QStringLiteral("UArticle.AUnit")}};
    // The kind's own columns follow the six common ones, and the hidden columns come last.
    columns += kind.lineColumns;
    for (const QString &hidden : kind.hiddenLineColumns)
        columns << QueryColumn{hidden, hidden};
    // Lines come in ID order; the document number is the only bound value.
    return {QStringLiteral("SELECT %1 FROM %2 L INNER JOIN UArticle ON L.AID = UArticle.ID "
                           "WHERE (L.theNum = ?) AND (L.theDel = 0) ORDER BY L.ID")
                .arg(selectList(lines, columns), kind.lines),
            {number}};
}
