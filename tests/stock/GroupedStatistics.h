#pragma once

// The statistics as one statement computes them: the lines grouped by party, item and
// price and summed with exactSum in SQL, ordered by the grouped columns, and a second
// statement for the totals. The one pass of computeStatistics must give the same
// rows, order and figures; tests compare the two and benchmarks measure against it.
#include "stock/Statistics.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"

struct GroupedColumn {
    QString expression;
    QString title;
    bool text = true; // ordered by pinyin
};

// The grouped columns in the order of grouping and ordering.
inline QList<GroupedColumn> groupedColumns(const StatisticsKind &kind)
{
    QList<GroupedColumn> columns;
    if (kind.party == StatisticsParty::PersonAndStorage)
        columns << GroupedColumn{"H." + kind.personColumn, kind.personTitle} << GroupedColumn{"H.SName", kind.storageTitle};
    else if (kind.party == StatisticsParty::DepartmentAndPerson)
        columns << GroupedColumn{"H.DName", "部门名称"} << GroupedColumn{"H." + kind.personColumn, kind.personTitle};
    columns << GroupedColumn{"A.AType", "物品分类"} << GroupedColumn{"A.AName", "物品名称"}
            << GroupedColumn{"A.theNum", "物品编码", false} << GroupedColumn{"A.AStandard", "规格型号"}
            << GroupedColumn{"A.AUnit", "单位"} << GroupedColumn{kind.linePrice ? "L.APrice" : "A.APrice", "单价", false};
    return columns;
}

inline QStringList groupedSums(const StatisticsKind &kind)
{
    const QString price = kind.linePrice ? "L.APrice" : "A.APrice";
    QStringList sums = {exactSum("L.theCount") + " AS 数量", exactSum(price + "*L.theCount") + " AS 金额"};
    if (kind.returns != StatisticsReturns::None)
        sums << exactSum("COALESCE(L.GHCount,0)") + " AS 归还数量";
    if (kind.returns == StatisticsReturns::ReturnedAndOut)
        sums << exactSum("L.theCount-COALESCE(L.GHCount,0)") + " AS 未还数量";
    return sums;
}

// The grid's rows: the code shown before the category and the name, then the sums.
inline BoundStatement groupedStatisticsStatement(const StatisticsKind &kind, const StatisticsFilter &filter,
                                                 const QStringList &userStorages, SqlEngine engine)
{
    QStringList shown, grouping, ordering;
    for (const GroupedColumn &column : groupedColumns(kind)) {
        shown << column.expression + " AS " + column.title;
        grouping << column.expression;
        ordering << column.expression + (column.text ? pinyinCollation(engine) : QString());
    }
    shown.move(shown.size() - 4, shown.size() - 6);
    BoundStatement statement = statisticsLineSource(kind, filter, userStorages);
    statement.text = "SELECT " + (shown + groupedSums(kind)).join(',') + statement.text + " GROUP BY "
                     + grouping.join(',') + " ORDER BY " + ordering.join(',');
    return statement;
}

inline BoundStatement groupedStatisticsTotalsStatement(const StatisticsKind &kind, const StatisticsFilter &filter,
                                                       const QStringList &userStorages)
{
    BoundStatement statement = statisticsLineSource(kind, filter, userStorages);
    statement.text = "SELECT " + groupedSums(kind).join(',') + statement.text;
    return statement;
}
