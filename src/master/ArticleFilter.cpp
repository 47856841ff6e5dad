/*
 * Turns the item query's filters into SQL clause text plus positional values, and wraps those
 * clauses in the query statement. Each non-empty filter adds one " AND (…)" clause and pushes its
 * value once for each placeholder in that clause; an empty filter adds nothing.
 */
#include "master/ArticleFilter.h"

#include "store/SqlDialect.h"
#include "store/SqlStatement.h"

ArticleCondition articleCondition(const ArticleFilter &filter)
{
    ArticleCondition condition;
    // An empty text adds neither the clause nor any value. `times` must equal the number of '?'
    // placeholders in the clause.
    const auto add = [&condition](const QString &text, const QString &clause, int times = 1) {
        if (text.isEmpty())
            return;
        condition.clauses += clause;
        for (int i = 0; i < times; ++i)
            condition.values << text;
    };
    add(filter.category, QStringLiteral(" AND (AType=?)"));
    // The name is matched against both AName and thePY, so its value is pushed twice, once for
    // each LIKE. An empty name is passed on as empty, so it is skipped.
    add(filter.name.isEmpty() ? QString() : containing(filter.name),
        QStringLiteral(" AND ((%1) OR (%2))").arg(likeCondition(QStringLiteral("AName")), likeCondition(QStringLiteral("thePY"))), 2);
    add(filter.standard.isEmpty() ? QString() : containing(filter.standard),
        QStringLiteral(" AND (%1)").arg(likeCondition(QStringLiteral("AStandard"))));
    add(filter.remark.isEmpty() ? QString() : containing(filter.remark),
        QStringLiteral(" AND (%1)").arg(likeCondition(QStringLiteral("Remark"))));
    add(filter.code.isEmpty() ? QString() : containing(filter.code),
        QStringLiteral(" AND (%1)").arg(likeCondition(QStringLiteral("theNum"))));
    add(filter.place, QStringLiteral(" AND (PName=?)"));
    return condition;
}

QString articleQueryStatement(const ArticleCondition &condition, SqlEngine engine)
{
    // The clauses come after (ID>0), and then comes the pinyin ordering by AType and then AName
    // for the given engine.
    return QStringLiteral("select theNum as 物品编码, AType as 物品分类, AName as 物品名称, AStandard as 规格型号, "
                          "AUnit as 单位, APrice as 单价, FJCount as 附件数量,Remark as 备注,PName as 货位名称,  ID  "
                          "from UArticle Where (ID>0)")
        + condition.clauses + pinyinOrder({QStringLiteral("AType"), QStringLiteral("AName")}, engine);
}
