/*
 * Reads, checks, updates and deletes item records (UArticle), including their warning limits and
 * pinyin code. A delete locks the item's balance rows and checks that none holds stock and that no
 * ledger row or document line refers to the item. Only then does it delete the balances and the
 * item. deleteArticles runs many such deletes in one write transaction and gathers refusals
 * instead of stopping. Problems found before writing come back as ArticleProblem values, and
 * unparsable numbers at write time throw InputError.
 */
#include "store/ArticleRules.h"

#include "store/DatabaseError.h"
#include "store/Numbers.h"
#include "store/PinyinCode.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

namespace {

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// A limit as stored: empty text is 0.
qlonglong limitValue(const QString &text)
{
    // Whitespace-only text also counts as empty and stores 0; any other text that is not a whole
    // number throws.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<qlonglong> value = parseWholeNumber(text);
    if (!value)
        throw InputError(QStringLiteral("库存预警 不是有效的数字！"));
    return *value;
}

// One statement that finds any document line or ledger row of an item.
QString historyStatement()
{
    // One ledger branch plus one branch per document kind, each with its own placeholder.
    // articleDeleteRefusal binds the ID once per branch; e.g. five kinds need six values.
    QStringList parts{QStringLiteral("select AID from UWList where AID=?")};
    for (const DocumentTables &kind : documentTables())
        parts << QStringLiteral("select AID from %1 where AID=?").arg(QLatin1String(kind.lines));
    // Only whether any row exists matters, so one row is enough.
    return QStringLiteral("select * from (%1) as history limit 1").arg(parts.join(QStringLiteral(" union all ")));
}

// Locks the item's balance rows, by storage as the saves lock them, and returns their IDs.
QVariantList lockBalancesOf(TfrmDM &dm, int id)
{
    // The row-lock suffix comes from lockClause for the database engine in use.
    QSqlQuery rows =
        dm.select(QStringLiteral("SELECT ID FROM UWare WHERE AID=? ORDER BY SID") + lockClause(dm.engine()), {id});
    QVariantList ids;
    while (rows.next())
        ids << rows.value(0);
    return ids;
}

} // namespace

// Deletes the item with its balance rows, or returns why it may not go and writes
// nothing. Its balances are locked before the check, so a save on another desk either
// committed before it (the check sees its stock or its lines) or waits until the delete
// is done. Only the locked rows go: a balance that another desk makes for the item after
// the check belongs to a save that then comes after this delete, and keeps its stock.
QString deleteArticle(TfrmDM &dm, const ListedArticle &article)
{
    // The locks are taken before the refusal check. On a refusal nothing is deleted, and the
    // function returns with the locks still held inside the caller's transaction.
    const QVariantList balances = lockBalancesOf(dm, article.id);
    if (QString refusal = articleDeleteRefusal(dm, article.id, article.name); !refusal.isEmpty())
        return refusal;
    // The balances are deleted by their locked IDs, not by AID.
    for (const QVariant &balance : balances)
        dm.myESQL(QStringLiteral("Delete from UWare Where ID=?"), {balance});
    dm.myESQL(QStringLiteral("Delete From UArticle Where ID=?"), {article.id});
    return {};
}

std::optional<ArticleFields> loadArticle(TfrmDM &dm, int id)
{
    // The value(0) to value(7) reads below follow this column order.
    QSqlQuery query = dm.select(QStringLiteral("select theNum, AType, AName, AStandard, AUnit, APrice, Remark, PName "
                                               "from UArticle where id = ?"),
                                {id});
    if (!query.next())
        return std::nullopt;
    ArticleFields fields;
    fields.code = query.value(0).toString();
    fields.category = query.value(1).toString();
    fields.name = query.value(2).toString();
    fields.standard = query.value(3).toString();
    fields.unit = query.value(4).toString();
    // A null price becomes empty text, which checkArticleChange then rejects as empty.
    fields.price = query.value(5).isNull() ? QString() : numberText(query.value(5).toDouble());
    fields.remark = query.value(6).toString();
    fields.place = query.value(7).toString();
    // Two rows with the same ID give nullopt, the same as no row.
    if (query.next())
        return std::nullopt;
    return fields;
}

bool articleCodeTaken(TfrmDM &dm, const QString &code, int exceptId)
{
    // exceptId leaves out the item being edited, so keeping its own code is not counted as a
    // duplicate.
    return dm.myRetCount(QStringLiteral("select ID from UArticle where theNum=? and ID<>? limit 1"),
                         {code, exceptId}) > 0;
}

std::optional<ArticleProblem> checkArticleChange(TfrmDM &dm, int id, const ArticleFields &fields)
{
    using Field = ArticleProblem::Field;
    // The checks run in this order and the first empty field is reported; whitespace-only text
    // counts as empty.
    const struct {
        const QString &text;
        Field field;
        const char *message;
    } required[] = {
        {fields.code, Field::Code, "物品编码 不能为空！"},
        {fields.name, Field::Name, "物品名称 不能为空！"},
        {fields.unit, Field::Unit, "单位 不能为空！"},
        {fields.price, Field::Price, "单价 不能为空！"},
    };
    for (const auto &check : required) {
        if (check.text.trimmed().isEmpty())
            return ArticleProblem{check.field, QString::fromUtf8(check.message)};
    }
    if (!parseNumber(fields.price))
        return ArticleProblem{Field::Price, QStringLiteral("单价 不是有效的数字！")};
    // The code is compared trimmed, the same form updateArticle stores.
    if (articleCodeTaken(dm, fields.code.trimmed(), id))
        return ArticleProblem{Field::Code, QStringLiteral("物品编码 添加重复！")};
    return std::nullopt;
}

void updateArticle(TfrmDM &dm, int id, const ArticleFields &fields)
{
    // The price is parsed again and throws if invalid, so a bad price cannot be stored even
    // without checkArticleChange. The code and name are stored trimmed, and the pinyin code is
    // derived from the trimmed name.
    const std::optional<double> price = parseNumber(fields.price);
    if (!price)
        throw InputError(QStringLiteral("单价 不是有效的数字！"));
    dm.myESQL(QStringLiteral("UPDATE UArticle SET theNum=?, AType=?, AName=?, AStandard=?, AUnit=?, APrice=?, "
                             "Remark=?, thePY=?, PName=? WHERE (ID = ?)"),
              {fields.code.trimmed(), fields.category, fields.name.trimmed(), fields.standard, fields.unit,
               roundMoney(*price), fields.remark, PinyinCode(fields.name.trimmed()), fields.place, id});
}

QString articleDeleteRefusal(TfrmDM &dm, int id, const QString &name)
{
    // Stock is checked first, so an item with both stock and history gets the stock message.
    if (dm.myRetCount(QStringLiteral("Select WCount from UWare Where AID=? and WCount<>0 limit 1"), {id}) > 0)
        return name + QStringLiteral(" 有库存，不能删除！");
    QVariantList ids;
    // The loop runs size + 1 times: one ID for each document-table branch plus one for the UWList
    // branch of historyStatement.
    for (qsizetype i = 0; i <= qsizetype(documentTables().size()); ++i)
        ids << id;
    if (dm.myRetCount(historyStatement(), ids) > 0)
        return name + QStringLiteral(" 已有出入库记录，不能删除！");
    return {};
}

BatchDeleteResult deleteArticles(TfrmDM &dm, const QList<ListedArticle> &articles)
{
    // The articles are processed in list order, and a refusal only adds its message while the loop
    // goes on.
    return inWriteTransaction(dm, [&dm, &articles] {
        BatchDeleteResult result;
        for (const ListedArticle &article : articles) {
            if (QString refusal = deleteArticle(dm, article); !refusal.isEmpty())
                result.refusals << refusal;
            else
                ++result.deleted;
        }
        return result;
    });
}

QString batchDeleteMessage(const BatchDeleteResult &result)
{
    // When nothing was refused the result is empty text, even if nothing was deleted either.
    if (result.refusals.isEmpty())
        return {};
    // E.g. 3 deleted and 2 refused give "已删除 3 个物品，2 个物品未删除：" followed by each refusal on its own
    // line.
    return QStringLiteral("已删除 %1 个物品，%2 个物品未删除：\n")
               .arg(result.deleted)
               .arg(result.refusals.size())
        + result.refusals.join(QLatin1Char('\n'));
}

std::optional<WarningLimits> loadWarningLimits(TfrmDM &dm, int id)
{
    QSqlQuery query = dm.select(QStringLiteral("select YJMin, YJMax, theYJ from UArticle where id = ?"), {id});
    if (!query.next())
        return std::nullopt;
    // Warnings count as on only when theYJ is exactly "是".
    return WarningLimits{query.value(0).toString(), query.value(1).toString(), query.value(2).toString() == kYes};
}

void saveWarningLimits(TfrmDM &dm, int id, const WarningLimits &limits)
{
    // Both limits are parsed while the arguments are built, so a bad limit throws before the
    // update runs.
    dm.myESQL(QStringLiteral("UPDATE UArticle SET YJMin=?, YJMax=?, theYJ=? WHERE (ID = ?)"),
              {limitValue(limits.min), limitValue(limits.max), limits.on ? kYes : kNo, id});
}

QString loadPinyinCode(TfrmDM &dm, int id)
{
    QSqlQuery query = dm.select(QStringLiteral("select thePY from UArticle where id = ?"), {id});
    // A missing item gives empty text, the same as an item whose code is empty.
    return query.next() ? query.value(0).toString() : QString();
}

void savePinyinCode(TfrmDM &dm, int id, const QString &code)
{
    dm.myESQL(QStringLiteral("UPDATE UArticle SET thePY = ? WHERE (ID = ?)"), {code, id});
}
