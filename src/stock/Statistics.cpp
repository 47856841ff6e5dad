#include "stock/Statistics.h"

#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"

#include <QHash>
#include <QSqlQuery>

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr bool kText = true;

SheetColumn column(const char16_t *title, double width, bool text = false)
{
    return SheetColumn{QString::fromUtf16(title), width, text};
}

// The export columns after the party columns, with the widths of the member.
QList<SheetColumn> itemColumns(double typeWidth, double amountWidth, double quantityWidth)
{
    return {column(u"物品编码", 10, kText), column(u"物品分类", typeWidth),
            column(u"物品名称", 20),        column(u"规格型号", 10),
            column(u"单位", 6),             column(u"单价", 6),
            column(u"数量", quantityWidth), column(u"金额", amountWidth)};
}

SheetMember statisticsSheet(const QString &window, const QString &title,
                            QList<SheetColumn> columns, QStringList sums)
{
    return {.window = window, .layout = SheetLayout::Titled, .titleText = title,
            .columns = std::move(columns), .sums = std::move(sums), .landscape = true};
}

// Purchases and returns to suppliers: person and storage, valued at the line's price.
StatisticsKind supplierKind(const QString &window, const QString &caption, const QString &group,
                            const QString &header, const QString &word, const QString &person,
                            const QString &storageTitle)
{
    StatisticsKind kind;
    kind.window = window;
    kind.caption = caption;
    kind.groupCaption = group;
    kind.header = header;
    kind.lines = header + QStringLiteral("_Bill");
    kind.dateCaption = word + QStringLiteral("日期");
    kind.party = StatisticsParty::PersonAndStorage;
    kind.personColumn = person;
    kind.personTitle = word + QStringLiteral("人");
    kind.personCaption = word.left(1) + QStringLiteral("  ") + word.mid(1) + QStringLiteral("  人");
    kind.storageTitle = storageTitle;
    kind.linePrice = true;
    kind.gridWidths = {100, 100, 100, 100, 200, 100, 60, 60, 60, 80};
    kind.sheet = statisticsSheet(window, group + QStringLiteral("表"),
                                 QList<SheetColumn>{SheetColumn{kind.personTitle, 10},
                                                    SheetColumn{storageTitle, 10}}
                                     + itemColumns(10, 8, 6),
                                 {QStringLiteral("数量"), QStringLiteral("金额")});
    return kind;
}

// Requisitions and loans: department and person, valued at the item's price, with the
// return state.
StatisticsKind issueKind(const QString &window, const QString &header, const QString &word,
                         StatisticsReturns returns)
{
    const bool loans = returns == StatisticsReturns::ReturnedAndOut;
    StatisticsKind kind;
    kind.window = window;
    kind.caption = word + QStringLiteral("统计");
    kind.groupCaption = kind.caption;
    kind.header = header;
    kind.lines = header + QStringLiteral("_Bill");
    kind.dateCaption = word + QStringLiteral("日期");
    kind.party = StatisticsParty::DepartmentAndPerson;
    kind.personColumn = QStringLiteral("theLYPro");
    kind.personTitle = word + QStringLiteral("人");
    kind.personCaption = word.left(1) + QStringLiteral("  ") + word.mid(1) + QStringLiteral("  人");
    kind.returns = returns;
    kind.unusedWord = word;
    kind.gridWidths = {100, 100, 100, 100, 200, 100, 60, 60, 60, 80};
    kind.gridWidths << (loans ? QList<int>{60, 60} : QList<int>{80});
    const double partyWidth = loans ? 8 : 10;
    QList<SheetColumn> columns = {SheetColumn{QStringLiteral("部门名称"), partyWidth},
                                  SheetColumn{kind.personTitle, partyWidth}};
    columns += itemColumns(partyWidth, 8, 6);
    columns << SheetColumn{QStringLiteral("归还数量"), loans ? 6.0 : 0.0};
    QStringList sums = {QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("归还数量")};
    if (loans) {
        columns << SheetColumn{QStringLiteral("未还数量"), 6};
        sums << QStringLiteral("未还数量");
    }
    kind.sheet = statisticsSheet(window, kind.caption + QStringLiteral("表"), columns, sums);
    kind.sheet.captionWithoutOrgName = loans;
    return kind;
}

// Damage and surplus: per item only, valued at the item's price.
StatisticsKind writeOffKind(const QString &window, const QString &header, const QString &word)
{
    StatisticsKind kind;
    kind.window = window;
    kind.caption = word + QStringLiteral("统计");
    kind.groupCaption = kind.caption;
    kind.header = header;
    kind.lines = header + QStringLiteral("_Bill");
    kind.dateCaption = word + QStringLiteral("日期");
    kind.gridWidths = {100, 100, 200, 100, 60, 60, 60, 80};
    kind.sheet = statisticsSheet(window, kind.caption + QStringLiteral("表"), itemColumns(10, 0, 8),
                                 {QStringLiteral("数量"), QStringLiteral("金额")});
    return kind;
}

QList<StatisticsKind> makeKinds()
{
    QList<StatisticsKind> kinds = {
        supplierKind(QStringLiteral("TfrmTJ_CG"), QStringLiteral("采购统计"), QStringLiteral("采购统计"),
                     QStringLiteral("UIn_CG"), QStringLiteral("采购"), QStringLiteral("theCGPro"),
                     QStringLiteral("入库仓库")),
        supplierKind(QStringLiteral("TfrmTJ_TH"), QStringLiteral("退货出库统计"), QStringLiteral("退货统计"),
                     QStringLiteral("UOut_TH"), QStringLiteral("退货"), QStringLiteral("theTHPro"),
                     QStringLiteral("出库仓库")),
        issueKind(QStringLiteral("TfrmTJ_LY"), QStringLiteral("UOut_LY"), QStringLiteral("领用"),
                  StatisticsReturns::Returned),
        issueKind(QStringLiteral("TfrmTJ_JY"), QStringLiteral("UOut_JC"), QStringLiteral("借用"),
                  StatisticsReturns::ReturnedAndOut),
        writeOffKind(QStringLiteral("TfrmTJ_BS"), QStringLiteral("UOut_BS"), QStringLiteral("报损")),
        writeOffKind(QStringLiteral("TfrmTJ_BY"), QStringLiteral("UIn_BY"), QStringLiteral("报溢")),
    };
    kinds[4].sheet.captionWithoutOrgName = true;
    return kinds;
}

QString price(const StatisticsKind &kind)
{
    return kind.linePrice ? QStringLiteral("L.APrice") : QStringLiteral("A.APrice");
}

// One column a row is grouped by, with its title. Names sort by pinyin; the item code
// (Latin letters and digits) and the price sort as they are.
struct GroupColumn {
    QString expression;
    QString title;
    bool text = true;
};

// The party's grouped columns, first in the order.
QList<GroupColumn> partyColumns(const StatisticsKind &kind)
{
    switch (kind.party) {
    case StatisticsParty::None: return {};
    case StatisticsParty::PersonAndStorage:
        return {GroupColumn{QStringLiteral("H.") + kind.personColumn, kind.personTitle},
                GroupColumn{QStringLiteral("H.SName"), kind.storageTitle}};
    case StatisticsParty::DepartmentAndPerson:
        return {GroupColumn{QStringLiteral("H.DName"), QStringLiteral("部门名称")},
                GroupColumn{QStringLiteral("H.") + kind.personColumn, kind.personTitle}};
    }
    return {};
}

// The item's grouped columns in the order of grouping.
QList<GroupColumn> itemColumns()
{
    return {GroupColumn{QStringLiteral("A.AType"), QStringLiteral("物品分类")},
            GroupColumn{QStringLiteral("A.AName"), QStringLiteral("物品名称")},
            GroupColumn{QStringLiteral("A.theNum"), QStringLiteral("物品编码"), false},
            GroupColumn{QStringLiteral("A.AStandard"), QStringLiteral("规格型号")},
            GroupColumn{QStringLiteral("A.AUnit"), QStringLiteral("单位")}};
}

// The grid shows the code before the category and the name.
QList<GroupColumn> shownItemColumns()
{
    QList<GroupColumn> columns = itemColumns();
    columns.move(2, 0);
    return columns;
}

GroupColumn priceColumn(const StatisticsKind &kind)
{
    return GroupColumn{price(kind), QStringLiteral("单价"), false};
}

// The grouped columns in turn, names in pinyin order.
QString ordering(const StatisticsKind &kind, SqlEngine engine)
{
    QStringList keys;
    for (const GroupColumn &column : partyColumns(kind) + itemColumns() + QList{priceColumn(kind)})
        keys << column.expression + (column.text ? pinyinCollation(engine) : QString());
    return QStringLiteral(" ORDER BY ") + keys.join(QLatin1Char(','));
}

// A line whose returned quantity was never written counts as nothing returned.
const QString kReturned = QStringLiteral("COALESCE(L.GHCount,0)");

// A line's part of a sum as a whole number of ten-thousandths, rounded by the engine as
// exactSum rounds it: adding these integers gives exactSum's figures on either engine.
QString tenThousandths(const QString &expression)
{
    return QStringLiteral("CAST(ROUND((") + expression + QStringLiteral(")*10000.0) AS BIGINT)");
}

// Per line, the figures of the summed columns in order.
QStringList lineFigures(const StatisticsKind &kind)
{
    QStringList figures = {tenThousandths(QStringLiteral("L.theCount")),
                           tenThousandths(price(kind) + QStringLiteral("*L.theCount"))};
    if (kind.returns != StatisticsReturns::None)
        figures << tenThousandths(kReturned);
    if (kind.returns == StatisticsReturns::ReturnedAndOut)
        figures << tenThousandths(QStringLiteral("L.theCount-") + kReturned);
    return figures;
}

// The statement of the ordered pass, ordered by the grouped columns so that each group's
// lines are adjacent. Per line the party's columns, the item's ID (its columns are read
// once, by GroupedItems), the price and the figures.
BoundStatement orderedLines(const StatisticsKind &kind, const StatisticsFilter &filter,
                            const QStringList &userStorages, SqlEngine engine)
{
    QStringList columns;
    for (const GroupColumn &column : partyColumns(kind))
        columns << column.expression;
    columns << QStringLiteral("A.ID") << price(kind) << lineFigures(kind);
    BoundStatement statement = statisticsLineSource(kind, filter, userStorages);
    statement.text = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + statement.text
                     + ordering(kind, engine);
    return statement;
}

// The item's grouped columns in the grid's order, read once for every item instead of with
// every line. Items alike in all of them (codes may be empty) share one entry, as GROUP BY
// puts their lines in one group.
class GroupedItems {
public:
    explicit GroupedItems(const QSqlDatabase &database)
    {
        QStringList columns = {QStringLiteral("A.ID")};
        for (const GroupColumn &column : shownItemColumns())
            columns << column.expression;
        QSqlQuery items = runStatement(database,
                                       QStringLiteral("SELECT %1 FROM UArticle A").arg(columns.join(QLatin1Char(','))),
                                       {}, ResultRows::ForwardOnly);
        std::map<std::array<std::optional<QString>, kColumns>, int> entryOfValues;
        while (items.next()) {
            QVariantList values;
            std::array<std::optional<QString>, kColumns> key;
            for (int column = 0; column < kColumns; ++column) {
                values << items.value(column + 1);
                if (!values.last().isNull())
                    key[size_t(column)] = values.last().toString();
            }
            const auto [entry, added] = entryOfValues.try_emplace(key, int(m_entries.size()));
            if (added)
                m_entries << values;
            m_entryOfItem.insert(items.value(0).toLongLong(), entry->second);
        }
        m_gone = int(m_entries.size());
        m_entries << QVariantList(kColumns);
    }

    // An item removed after its lines were read (on a server the two statements see the
    // database at two moments) shows without its columns.
    int entryOf(qlonglong item) const { return m_entryOfItem.value(item, m_gone); }
    const QVariantList &columns(int entry) const { return m_entries[entry]; }

private:
    static constexpr int kColumns = 5; // those of itemColumns()
    QHash<qlonglong, int> m_entryOfItem;
    QList<QVariantList> m_entries;
    int m_gone = 0;
};

// A sum of whole ten-thousandths; like SUM, NULL until a value is added.
class TenThousandthsSum {
public:
    void add(const QVariant &tenThousandths)
    {
        if (!tenThousandths.isNull())
            add(tenThousandths.toLongLong());
    }
    void add(const TenThousandthsSum &other)
    {
        if (other.m_summed)
            add(other.m_sum);
    }
    QVariant value() const { return m_summed ? QVariant(double(m_sum) / 10000.0) : QVariant(); }

private:
    void add(qint64 tenThousandths)
    {
        m_sum += tenThousandths;
        m_summed = true;
    }

    qint64 m_sum = 0;
    bool m_summed = false;
};

// Equal as GROUP BY compares: NULL with NULL only, text by its characters, figures exactly.
bool sameGroupValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble();
    return a == b;
}

// What a line is grouped by.
struct GroupKey {
    QVariantList party;
    int item = 0; // entry in GroupedItems
    QVariant price;
};

// Neighbours in the order share their first columns most often, so the last compare first.
bool sameGroup(const GroupKey &a, const GroupKey &b)
{
    if (!sameGroupValue(a.price, b.price) || a.item != b.item)
        return false;
    for (qsizetype column = a.party.size() - 1; column >= 0; --column) {
        if (!sameGroupValue(a.party[column], b.party[column]))
            return false;
    }
    return true;
}

// Sums the lines of the ordered pass: a run of adjacent lines of one group becomes one row
// of the grouped columns and its sums, and every line adds to the totals.
class AdjacentGroups {
public:
    // Rows of `columns` columns: the party's, the item's, the price and `figures` sums.
    AdjacentGroups(const GroupedItems &items, int columns, int partyColumns, int figures)
        : m_items(items), m_partyColumns(partyColumns), m_rows(columns),
          m_sums(size_t(figures)), m_totals(size_t(figures))
    {
        m_group.party.resize(partyColumns);
        m_line.party.resize(partyColumns);
    }

    // Reads a line of the statement of orderedLines().
    void add(const QSqlQuery &line)
    {
        for (int column = 0; column < m_partyColumns; ++column)
            m_line.party[column] = line.value(column);
        m_line.item = m_items.entryOf(line.value(m_partyColumns).toLongLong());
        m_line.price = line.value(m_partyColumns + 1);
        if (!m_groupOpen || !sameGroup(m_line, m_group)) {
            closeGroup();
            std::swap(m_group, m_line);
            m_groupOpen = true;
        }
        for (size_t figure = 0; figure < m_sums.size(); ++figure)
            m_sums[figure].add(line.value(m_partyColumns + 2 + int(figure)));
    }

    CompactRows takeRows()
    {
        closeGroup();
        return std::move(m_rows);
    }

    QVariantList totals() const
    {
        QVariantList values;
        for (const TenThousandthsSum &total : m_totals)
            values << total.value();
        return values;
    }

private:
    void closeGroup()
    {
        if (!m_groupOpen)
            return;
        m_row.clear();
        m_row << m_group.party << m_items.columns(m_group.item) << m_group.price;
        for (size_t figure = 0; figure < m_sums.size(); ++figure) {
            m_row << m_sums[figure].value();
            m_totals[figure].add(m_sums[figure]);
            m_sums[figure] = {};
        }
        m_rows.append(m_row);
        m_groupOpen = false;
    }

    const GroupedItems &m_items;
    const int m_partyColumns;
    CompactRows m_rows;
    GroupKey m_group; // the group being summed
    GroupKey m_line;  // the line just read
    bool m_groupOpen = false;
    QVariantList m_row;
    std::vector<TenThousandthsSum> m_sums;
    std::vector<TenThousandthsSum> m_totals;
};

// FROM and WHERE of the lines, adding the values to `values`.
QString linesAndConditions(const StatisticsKind &kind, const StatisticsFilter &filter,
                           const QStringList &userStorages, QVariantList &values)
{
    QString sql = QStringLiteral(" FROM %1 H INNER JOIN %2 L ON H.theNum = L.theNum "
                                 "INNER JOIN UArticle A ON L.AID = A.ID "
                                 "WHERE (H.theDel = 0) AND (L.theDel = 0)")
                      .arg(kind.header, kind.lines);
    if (userStorages.isEmpty()) {
        sql += QStringLiteral(" AND (1 = 0)");
    } else {
        sql += QStringLiteral(" AND (H.SName IN (%1))").arg(placeholders(userStorages.size()));
        for (const QString &storage : userStorages)
            values << storage;
    }
    auto add = [&](const std::optional<QString> &value, const QString &condition) {
        if (value) {
            sql += condition;
            values << *value;
        }
    };
    if (filter.dates) {
        sql += QStringLiteral(" AND (H.myDate >= ?) AND (H.myDate <= ?)");
        values << filter.dates->from << filter.dates->to;
    }
    add(filter.category, QStringLiteral(" AND (A.AType = ?)"));
    add(filter.name ? std::optional(containing(*filter.name)) : std::nullopt,
        QStringLiteral(" AND (%1)").arg(likeCondition(QStringLiteral("A.AName"))));
    switch (kind.party) {
    case StatisticsParty::None: break;
    case StatisticsParty::PersonAndStorage:
        add(filter.person, QStringLiteral(" AND (H.%1 = ?)").arg(kind.personColumn));
        add(filter.storage, QStringLiteral(" AND (H.SName = ?)"));
        break;
    case StatisticsParty::DepartmentAndPerson:
        add(filter.department, QStringLiteral(" AND (H.DName = ?)"));
        add(filter.person, QStringLiteral(" AND (H.%1 = ?)").arg(kind.personColumn));
        break;
    }
    if (kind.returns != StatisticsReturns::None) {
        if (filter.returnState == ReturnState::NotReturned)
            sql += QStringLiteral(" AND (L.theCount <> %1)").arg(kReturned);
        else if (filter.returnState == ReturnState::Returned)
            sql += QStringLiteral(" AND (L.theCount = %1)").arg(kReturned);
    }
    return sql;
}

// The condition on a header's date, when the range is given.
QString dateCondition(const std::optional<DateSpan> &dates, QVariantList &values)
{
    if (!dates)
        return {};
    values << dates->from << dates->to;
    return QStringLiteral(" AND (H.myDate >= ?) AND (H.myDate <= ?)");
}

} // namespace

const StatisticsKind &statisticsKind(QStringView window)
{
    static const QList<StatisticsKind> kinds = makeKinds();
    for (const StatisticsKind &kind : kinds) {
        if (kind.window == window)
            return kind;
    }
    throw std::out_of_range("no statistics window " + window.toString().toStdString());
}

QStringList statisticsSumTitles(const StatisticsKind &kind)
{
    return kind.sheet.sums;
}

StatisticsResult computeStatistics(const QSqlDatabase &database, const StatisticsKind &kind,
                                   const StatisticsFilter &filter, const QStringList &userStorages)
{
    const QList<GroupColumn> party = partyColumns(kind);
    StatisticsResult result;
    for (const GroupColumn &column : party + shownItemColumns() + QList{priceColumn(kind)})
        result.titles << column.title;
    const QStringList sumTitles = statisticsSumTitles(kind);
    result.titles += sumTitles;
    const BoundStatement lines = orderedLines(kind, filter, userStorages, engineOf(database));
    QSqlQuery query = runStatement(database, lines.text, lines.values, ResultRows::ForwardOnly);
    // Read while the lines' statement is open: SQLite reads both in one snapshot.
    const GroupedItems items(database);
    AdjacentGroups groups(items, int(result.titles.size()), int(party.size()), int(sumTitles.size()));
    while (query.next())
        groups.add(query);
    result.rows = groups.takeRows();
    result.totals = groups.totals();
    return result;
}

BoundStatement statisticsLineSource(const StatisticsKind &kind, const StatisticsFilter &filter,
                                    const QStringList &userStorages)
{
    BoundStatement statement;
    statement.text = linesAndConditions(kind, filter, userStorages, statement.values);
    return statement;
}

// NOT EXISTS rather than NOT IN: one line or header with an empty value must not empty
// the list.
BoundStatement unusedItemsStatement(const StatisticsKind &kind, const std::optional<DateSpan> &dates)
{
    BoundStatement statement;
    statement.text =
        QStringLiteral("SELECT theNum AS 物品编码,AType AS 物品分类,AName AS 物品名称,"
                       "AStandard AS 规格型号,AUnit AS 单位,APrice AS 单价,Remark AS 备注 "
                       "FROM UArticle WHERE (ID > 0) AND NOT EXISTS (SELECT 1 FROM %1 H "
                       "INNER JOIN %2 L ON H.theNum = L.theNum WHERE (L.AID = UArticle.ID) "
                       "AND (L.theDel = 0) AND (H.theDel = 0)%3)")
            .arg(kind.header, kind.lines, dateCondition(dates, statement.values));
    return statement;
}

BoundStatement unusedPersonsStatement(const StatisticsKind &kind, const std::optional<DateSpan> &dates)
{
    BoundStatement statement;
    statement.text =
        QStringLiteral("SELECT DName AS 部门名称,PName AS 人员姓名,theJob AS 职务,thePhone AS 联系方式,"
                       "theIDCard AS 身份证号,theAddress AS 住址,Remark AS 备注 "
                       "FROM SPerson WHERE (ID > 0) AND NOT EXISTS (SELECT 1 FROM %1 H "
                       "WHERE (H.%2 = SPerson.PName) AND (H.theDel = 0)%3)")
            .arg(kind.header, kind.personColumn, dateCondition(dates, statement.values));
    return statement;
}
