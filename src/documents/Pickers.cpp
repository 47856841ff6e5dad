/*
 * Builds the search lists of the pickers: suppliers, people, items, and items in stock in one
 * storage. Each constructor runs one parameterized select with case-insensitive LIKE over
 * containing() patterns of the typed text. The results are sorted by pinyinOrder for the engine
 * and handed to PickerDialog::load. The item searches share itemTextCondition and itemTextValues,
 * whose four patterns line up with its four placeholders, and they can append a NOT IN list of IDs
 * to leave out.
 */
#include "documents/Pickers.h"

#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"

namespace {

// The item pickers list by category, name, standard and unit, in pinyin order.
QString itemOrder(SqlEngine engine)
{
    return pinyinOrder({QStringLiteral("AType"), QStringLiteral("AName"), QStringLiteral("AStandard"),
                        QStringLiteral("AUnit")},
                       engine);
}

} // namespace

QString itemTextCondition()
{
    // The four ORs sit in one pair of parentheses, so every AND a caller appends restricts the
    // whole match; callers bind itemTextValues in the same order.
    return QStringLiteral(" Where ((lower(AName) LIKE lower(?)) OR (lower(thePY) LIKE lower(?)) OR (lower(theNum) LIKE lower(?)) OR (lower(AStandard) LIKE lower(?)))");
}

QVariantList itemTextValues(const QString &text)
{
    const QString pattern = containing(text);
    return {pattern, pattern, pattern, pattern};
}

TfrmFind::TfrmFind(AppServices services, const QString &text, QWidget *parent)
    : PickerDialog(QStringLiteral("供应商 查找"), parent)
{
    setObjectName(QStringLiteral("frmFind"));
    QSqlQuery query = services.dm.select(
        QStringLiteral("select ID as FindID,MName as 商家名称,MPhone as 电话号码,MProson as 联系人,"
                       "MAddress as 地址,Remark as 备注 from UMerchant Where lower(thePY) LIKE lower(?) OR lower(MName) LIKE lower(?)")
            + pinyinOrder({QStringLiteral("MName")}, services.dm.engine()),
        {containing(text), containing(text)});
    load(query, {QStringLiteral("FindID")}, {200, 100, 100, 150, 100});
}

TfrmFindArticle6::TfrmFindArticle6(AppServices services, const QString &text,
                                   const QStringList &excludedIds, QWidget *parent)
    : PickerDialog(QStringLiteral("物品 查找"), parent)
{
    setObjectName(QStringLiteral("frmFindArticle6"));
    QString statement = QStringLiteral(
        "select theNum as 物品编码, AType as 物品分类, AName as 物品名称, AStandard as 规格型号, "
        "AUnit as 单位, APrice as 单价, Remark as 备注, ID from UArticle") + itemTextCondition();
    QVariantList values = itemTextValues(text);
    if (!excludedIds.isEmpty()) {
        // Adds one placeholder per excluded ID, bound as ints after the four text patterns; e.g.
        // two excluded IDs add two placeholders and two values. An ID that is not a number binds
        // as 0, since QString::toInt returns 0 on failure.
        statement += QStringLiteral(" AND (ID NOT IN (%1))").arg(placeholders(excludedIds.size()));
        for (const QString &id : excludedIds)
            values << id.toInt();
    }
    statement += itemOrder(services.dm.engine());
    QSqlQuery query = services.dm.select(statement, values);
    load(query, {QStringLiteral("ID")}, {100, 100, 200, 100, 80, 80, 100});
    enableSelectAll();
}

TfrmFindProson::TfrmFindProson(AppServices services, const QString &text, QWidget *parent)
    : PickerDialog(QStringLiteral("查找 人员"), parent)
{
    setObjectName(QStringLiteral("frmFindProson"));
    const QString pattern = containing(text);
    QSqlQuery query = services.dm.select(
        QStringLiteral("select theNum as 工号,DName as 部门名称,PName as 人员姓名,theJob as 职务 from SPerson"
                       " Where %1 OR %2 OR %3")
                .arg(likeCondition(QStringLiteral("PName")), likeCondition(QStringLiteral("thePY")),
                     likeCondition(QStringLiteral("theNum")))
            + pinyinOrder({QStringLiteral("DName"), QStringLiteral("PName")}, services.dm.engine()),
        {pattern, pattern, pattern});
    load(query, {}, {80, 100, 150, 100});
}

namespace {

// The stock search of TfrmFindArticle7 with `columns` selected.
QSqlQuery stockSearch(AppServices services, const TfrmFindArticle7::Search &search, const QString &columns)
{
    // The caller's column list goes between select and from, so the same filter serves both the
    // full picker and the ID-only list in matchingIds.
    QString statement = QStringLiteral("select ") + columns
        + QStringLiteral(" from UWare INNER JOIN UArticle ON UWare.AID = UArticle.ID") + itemTextCondition()
        + QStringLiteral(" AND (SID = ?)");
    // Value order follows the placeholders: four text patterns, then the storage ID, then any
    // excluded IDs.
    QVariantList values = itemTextValues(search.text);
    values << search.storageId.toInt();
    if (!search.excludedIds.isEmpty()) {
        statement += QStringLiteral(" AND (AID NOT IN (%1))").arg(placeholders(search.excludedIds.size()));
        for (const QString &id : search.excludedIds)
            values << id.toInt();
    }
    // With positiveOnly set, only items whose balance in that storage is above zero are listed.
    if (search.positiveOnly)
        statement += QStringLiteral(" AND (WCount > 0)");
    statement += itemOrder(services.dm.engine());
    return services.dm.select(statement, values);
}

} // namespace

TfrmFindArticle7::TfrmFindArticle7(AppServices services, const Search &search, QWidget *parent)
    : PickerDialog(search.storageName + QStringLiteral(" 物品 查找"), parent)
{
    setObjectName(QStringLiteral("frmFindArticle7"));
    QSqlQuery query = stockSearch(services, search, QStringLiteral(
        "theNum as 物品编码, AType as 物品分类, AName as 物品名称, AStandard as 规格型号, "
        "AUnit as 单位, APrice as 单价, WCount as 库存数量, Remark as 备注, AID"));
    load(query, {QStringLiteral("AID")}, {100, 100, 200, 100, 80, 80, 80, 100});
    enableSelectAll();
}

QStringList TfrmFindArticle7::matchingIds(AppServices services, Search search)
{
    // search is taken by value, so clearing its exclusions here leaves the caller's copy intact;
    // the IDs returned therefore include items already on the document.
    search.excludedIds.clear();
    QSqlQuery query = stockSearch(services, search, QStringLiteral("AID"));
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}
