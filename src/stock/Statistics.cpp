#include "stock/Statistics.h"

#include "store/DirectRows.h"
#include "store/Numbers.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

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

// ORDER BY the columns in turn, names in pinyin order.
QString ordering(const QList<GroupColumn> &columns, SqlEngine engine)
{
    QStringList keys;
    for (const GroupColumn &column : columns)
        keys << column.expression + (column.text ? pinyinCollation(engine) : QString());
    return QStringLiteral(" ORDER BY ") + keys.join(QLatin1Char(','));
}

// Where the engine orders NULL among numbers: SQLite before them, a server after them.
bool nullsFirst(SqlEngine engine)
{
    return engine == SqlEngine::SQLite;
}

// A line whose returned quantity was never written counts as nothing returned.
const QString kReturned = QStringLiteral("COALESCE(L.GHCount,0)");

// Whether the lines are joined with their items: always for statisticsLineSource(), only
// when a filter compares the item for the pass, which reads the items apart.
enum class ItemJoin { Always, WhenFiltered };

// Adds " AND condition" with its one value when the filter has the value.
void addCondition(QString &sql, QVariantList &values, const std::optional<QString> &value, const QString &condition)
{
    if (value) {
        sql += condition;
        values << *value;
    }
}

// The condition on a header's date, when the range is given.
QString dateCondition(const std::optional<DateSpan> &dates, QVariantList &values)
{
    if (!dates)
        return {};
    values << dates->from << dates->to;
    return QStringLiteral(" AND (H.myDate >= ?) AND (H.myDate <= ?)");
}

// The conditions on the header H, adding their values to `values`: the user's storages,
// the dates and the party's filters.
QString headerConditions(const StatisticsKind &kind, const StatisticsFilter &filter,
                         const QStringList &userStorages, QVariantList &values)
{
    QString sql;
    if (userStorages.isEmpty()) {
        sql += QStringLiteral(" AND (1 = 0)");
    } else {
        sql += QStringLiteral(" AND (H.SName IN (%1))").arg(placeholders(userStorages.size()));
        for (const QString &storage : userStorages)
            values << storage;
    }
    sql += dateCondition(filter.dates, values);
    switch (kind.party) {
    case StatisticsParty::None: break;
    case StatisticsParty::PersonAndStorage:
        addCondition(sql, values, filter.person, QStringLiteral(" AND (H.%1 = ?)").arg(kind.personColumn));
        addCondition(sql, values, filter.storage, QStringLiteral(" AND (H.SName = ?)"));
        break;
    case StatisticsParty::DepartmentAndPerson:
        addCondition(sql, values, filter.department, QStringLiteral(" AND (H.DName = ?)"));
        addCondition(sql, values, filter.person, QStringLiteral(" AND (H.%1 = ?)").arg(kind.personColumn));
        break;
    }
    return sql;
}

// FROM and WHERE of the lines, adding the values to `values`.
QString linesAndConditions(const StatisticsKind &kind, const StatisticsFilter &filter,
                           const QStringList &userStorages, ItemJoin join, QVariantList &values)
{
    QString sql = QStringLiteral(" FROM %1 H INNER JOIN %2 L ON H.theNum = L.theNum").arg(kind.header, kind.lines);
    if (join == ItemJoin::Always || filter.category || filter.name)
        sql += QStringLiteral(" INNER JOIN UArticle A ON L.AID = A.ID");
    sql += QStringLiteral(" WHERE (H.theDel = 0) AND (L.theDel = 0)");
    sql += headerConditions(kind, filter, userStorages, values);
    addCondition(sql, values, filter.category, QStringLiteral(" AND (A.AType = ?)"));
    addCondition(sql, values, filter.name ? std::optional(containing(*filter.name)) : std::nullopt,
                 QStringLiteral(" AND (%1)").arg(likeCondition(QStringLiteral("A.AName"))));
    if (kind.returns != StatisticsReturns::None) {
        if (filter.returnState == ReturnState::NotReturned)
            sql += QStringLiteral(" AND (L.theCount <> %1)").arg(kReturned);
        else if (filter.returnState == ReturnState::Returned)
            sql += QStringLiteral(" AND (L.theCount = %1)").arg(kReturned);
    }
    return sql;
}

// The statement of the pass: per line its document's ID (the party's values are read once
// per document, by DocumentParties), the item's ID (its columns and price are read once,
// by GroupedItems), the line's price where the kind has one, the quantity and, where the
// kind has them, the returned quantity. The figures come as stored: the pass makes whole
// ten-thousandths of them and the amounts and outstanding quantities from those, which
// spares the server its slow decimal arithmetic on every line. In no order.
BoundStatement passLines(const StatisticsKind &kind, const StatisticsFilter &filter,
                         const QStringList &userStorages)
{
    QStringList columns = {QStringLiteral("H.ID"), QStringLiteral("L.AID")};
    if (kind.linePrice)
        columns << QStringLiteral("L.APrice");
    columns << QStringLiteral("L.theCount");
    if (kind.returns != StatisticsReturns::None)
        columns << kReturned;
    BoundStatement statement;
    statement.text = QStringLiteral("SELECT ") + columns.join(QLatin1Char(','))
                     + linesAndConditions(kind, filter, userStorages, ItemJoin::WhenFiltered, statement.values);
    return statement;
}

// What a line needs of its item: the number of its entry in GroupedItems and its price.
struct LineItem {
    int entry = 0;
    std::optional<DirectRows::Figure> price;
};

// The item's grouped columns in the grid's order, read once for every item instead of with
// every line, in the order of grouping. Items alike in all of them (codes may be empty)
// share one entry, as GROUP BY puts their lines in one group; entries are numbered in
// that order.
class GroupedItems {
public:
    GroupedItems(const QSqlDatabase &database, SqlEngine engine)
    {
        QStringList columns = {QStringLiteral("A.ID"), QStringLiteral("A.APrice")};
        for (const GroupColumn &column : shownItemColumns())
            columns << column.expression;
        DirectRows items(database,
                         QStringLiteral("SELECT %1 FROM UArticle A").arg(columns.join(QLatin1Char(',')))
                             + ordering(itemColumns(), engine));
        while (items.next()) {
            QVariantList values;
            for (int column = 0; column < kColumns; ++column)
                values << items.value(column + 2);
            if (m_encoded.empty() || !sameValues(values, m_lastEntry))
                addEntry(values);
            m_items.insert(items.integer(0), LineItem{int(m_encoded.size()) - 1, items.figure(1)});
        }
    }

    // None for an item that is not there: its lines are left out, as a join with the items
    // leaves them out (on a server, also one removed between the two statements).
    const LineItem *find(qlonglong item) const
    {
        const auto found = m_items.constFind(item);
        return found == m_items.cend() ? nullptr : &*found;
    }
    // The entry's columns as a row of CompactRows keeps them.
    const QByteArray &encodedColumns(int entry) const { return m_encoded[size_t(entry)]; }

private:
    static constexpr int kColumns = 5; // those of itemColumns()

    void addEntry(const QVariantList &values)
    {
        m_lastEntry = values;
        QByteArray &encoded = m_encoded.emplace_back();
        for (const QVariant &value : values)
            CompactRows::encodeValue(encoded, value);
    }

    // Equal as GROUP BY compares: NULL with NULL only, text by its characters.
    static bool sameValues(const QVariantList &a, const QVariantList &b)
    {
        for (int column = 0; column < kColumns; ++column) {
            if (a[column].isNull() != b[column].isNull() || a[column].toString() != b[column].toString())
                return false;
        }
        return true;
    }

    QHash<qlonglong, LineItem> m_items;
    QVariantList m_lastEntry;           // the columns of the last entry, to compare the next item
    std::vector<QByteArray> m_encoded; // per entry its columns, encoded
};

// The values of one party column, each kept once: lines hold its number.
class DistinctValues {
public:
    // The number of the row's value in `column`, a text or NULL, compared by its bytes.
    int numberOf(const DirectRows &rows, int column)
    {
        if (rows.isNull(column)) {
            if (m_null < 0)
                m_null = add(QVariant()); // binds as NULL, where a NULL text would bind as ''
            return m_null;
        }
        // Documents read one after another often share a value.
        const QByteArrayView bytes = rows.text(column);
        const std::string_view text(bytes.data(), size_t(bytes.size()));
        if (m_last < 0 || text != m_lastText) {
            auto found = m_numberOfText.find(text);
            if (found == m_numberOfText.end())
                found = m_numberOfText.emplace(text, add(QString::fromUtf8(bytes))).first;
            m_lastText = found->first; // a key stays where it is while the map grows
            m_last = found->second;
        }
        return m_last;
    }
    // The value as a row of CompactRows keeps it.
    const QByteArray &encoded(int number) const { return m_encoded[size_t(number)]; }

    // Per number its place in the engine's order of the values, names by pinyin: the
    // engine orders each value once, not once for every line.
    std::vector<int> places(const QSqlDatabase &database, SqlEngine engine) const
    {
        std::vector<int> placeOf(size_t(m_values.size()));
        if (m_values.isEmpty())
            return placeOf;
        const QString rows = QStringLiteral("(CAST(? AS TEXT)),").repeated(m_values.size()).chopped(1);
        QSqlQuery ordered = runStatement(database,
                                         QStringLiteral("SELECT column1 FROM (VALUES %1) AS v ORDER BY column1%2")
                                             .arg(rows, pinyinCollation(engine)),
                                         m_values, ResultRows::ForwardOnly);
        for (int place = 0; ordered.next(); ++place) {
            const QVariant value = ordered.value(0);
            placeOf[size_t(value.isNull() ? m_null : m_numberOfText.find(value.toString().toStdString())->second)] = place;
        }
        return placeOf;
    }

private:
    int add(const QVariant &value)
    {
        m_values << value;
        CompactRows::encodeValue(m_encoded.emplace_back(), value);
        return int(m_values.size()) - 1;
    }

    // By the value's UTF-8, found by a view of the bytes without copying them.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> m_numberOfText;
    std::string_view m_lastText; // the text last looked up, and its number
    int m_last = -1;
    int m_null = -1;
    QList<QVariant> m_values;
    std::vector<QByteArray> m_encoded;
};

// The party's values of every document a run may sum, read once per document instead of
// with each of its lines: each value is kept once, each document holds their numbers.
class DocumentParties {
public:
    using Numbers = std::array<int, 2>; // per party column; kinds without a party leave them 0

    DocumentParties(const QSqlDatabase &database, const StatisticsKind &kind, const StatisticsFilter &filter,
                    const QStringList &userStorages)
    {
        const QList<GroupColumn> party = partyColumns(kind);
        m_values.resize(size_t(party.size()));
        if (party.isEmpty())
            return;
        QStringList columns = {QStringLiteral("H.ID")};
        for (const GroupColumn &column : party)
            columns << column.expression;
        BoundStatement headers;
        headers.text = QStringLiteral("SELECT %1 FROM %2 H WHERE (H.theDel = 0)")
                           .arg(columns.join(QLatin1Char(',')), kind.header);
        headers.text += headerConditions(kind, filter, userStorages, headers.values);
        DirectRows rows(database, headers.text, headers.values);
        while (rows.next()) {
            Document &document = m_documents.emplace_back();
            document.id = rows.integer(0);
            for (size_t column = 0; column < m_values.size(); ++column)
                document.numbers[column] = m_values[column].numberOf(rows, int(column) + 1);
        }
        std::sort(m_documents.begin(), m_documents.end(),
                  [](const Document &a, const Document &b) { return a.id < b.id; });
    }

    int columnCount() const { return int(m_values.size()); }
    const DistinctValues &values(int column) const { return m_values[size_t(column)]; }

    // The numbers of the document's values; none for a document the headers' statement did
    // not see (on a server, one deleted or changed between the two statements).
    std::optional<Numbers> numbersOf(qlonglong document) const
    {
        if (m_values.empty())
            return Numbers{};
        const auto found = std::lower_bound(m_documents.cbegin(), m_documents.cend(), document,
                                            [](const Document &a, qlonglong id) { return a.id < id; });
        if (found == m_documents.cend() || found->id != document)
            return std::nullopt;
        return found->numbers;
    }

private:
    struct Document {
        qlonglong id = 0;
        Numbers numbers{};
    };

    std::vector<DistinctValues> m_values;
    std::vector<Document> m_documents; // by ID
};

// The sums of statisticsSumTitles(), in order; kinds without returns leave the last empty.
using Figures = std::array<TenThousandthsSum, 4>;

// One line of the pass: what it is grouped by, and its figures.
struct PassLine {
    DocumentParties::Numbers party{}; // numbers of the party's values
    int item = 0;                     // entry in GroupedItems
    std::optional<double> price;
    Figures figures;
};

// The lines of a run, read whole, then put in the grid's order and summed by group.
class StatisticsPass {
public:
    StatisticsPass(const DocumentParties &parties, const GroupedItems &items, bool linePrice, int figures)
        : m_parties(parties), m_items(items), m_linePrice(linePrice), m_figures(figures)
    {
    }

    // Reads the lines of the statement of passLines(). The lines of one document come one
    // after another, so its party is looked up once. A figure the line lacks (NULL) is left
    // out of its sum, as SUM leaves it out.
    // Reads every line; false when `keepGoing` stopped it.
    bool read(DirectRows &lines, const LinesProgress &keepGoing)
    {
        constexpr qint64 kLinesBetweenAsks = 4096;
        qlonglong document = -1;
        std::optional<DocumentParties::Numbers> party;
        for (qint64 read = 1; lines.next(); ++read) {
            if (keepGoing && read % kLinesBetweenAsks == 0 && !keepGoing(read))
                return false;
            const qlonglong lineDocument = lines.integer(0);
            if (lineDocument != document) {
                document = lineDocument;
                party = m_parties.numbersOf(document);
            }
            const LineItem *item = m_items.find(lines.integer(1));
            if (!party || !item)
                continue;
            PassLine &line = m_lines.emplace_back();
            line.party = *party;
            line.item = item->entry;
            int column = 2;
            const std::optional<DirectRows::Figure> price = m_linePrice ? lines.figure(column++) : item->price;
            if (price)
                line.price = price->value;
            const std::optional<qint64> count = lines.tenThousandths(column++);
            line.figures[0].add(count);
            if (price && count)
                line.figures[1].add(amountOf(price->tenThousandths, *count));
            if (m_figures > 2) {
                const std::optional<qint64> returned = lines.tenThousandths(column);
                line.figures[2].add(returned);
                if (m_figures > 3 && count && returned)
                    line.figures[3].add(*count - *returned);
            }
        }
        return !keepGoing || keepGoing(qint64(m_lines.size()));
    }

    // Puts the lines in the order ORDER BY on the grouped columns gives: the party's values
    // by the places the engine gives them, then the items, then the prices. Sorting the
    // lines by numbers here spares the engine a sort that calls its collation again and
    // again for every line.
    void sort(const QSqlDatabase &database, SqlEngine engine)
    {
        std::vector<std::vector<int>> partyPlaces;
        for (int column = 0; column < m_parties.columnCount(); ++column)
            partyPlaces.push_back(m_parties.values(column).places(database, engine));
        // A NULL price before or after the numbers, as the engine puts it.
        const int nullPrice = nullsFirst(engine) ? 0 : 2;
        const int numberPrice = 1;
        m_order.clear();
        m_order.reserve(m_lines.size());
        for (size_t line = 0; line < m_lines.size(); ++line) {
            const PassLine &passLine = m_lines[line];
            std::array<quint32, 2> party{};
            for (size_t column = 0; column < partyPlaces.size(); ++column)
                party[column] = quint32(partyPlaces[column][size_t(passLine.party[column])]);
            const int priceKind = passLine.price ? numberPrice : nullPrice;
            m_order.push_back({quint64(party[0]) << 32 | party[1],
                               quint64(quint32(passLine.item)) << 2 | quint64(priceKind), passLine.price.value_or(0),
                               line});
        }
        std::sort(m_order.begin(), m_order.end(), [](const Place &a, const Place &b) {
            return std::tie(a.party, a.item, a.price) < std::tie(b.party, b.item, b.price);
        });
    }

    // One row per run of lines of one group, in the order of sort(): the party's values, the
    // item's columns, the price and the sums; `totals` gets the sums of all lines.
    CompactRows groupRows(int columns, QVariantList &totals) const
    {
        CompactRows rows(columns);
        Figures allLines;
        QByteArray row;
        for (size_t first = 0; first < m_order.size();) {
            Figures sums;
            size_t next = first;
            for (; next < m_order.size() && m_order[next].sameGroup(m_order[first]); ++next) {
                const Figures &figures = m_lines[m_order[next].line].figures;
                for (int figure = 0; figure < m_figures; ++figure)
                    sums[size_t(figure)].add(figures[size_t(figure)]);
            }
            // Party and item columns come encoded once; only the price and sums are new.
            // truncate() keeps the bytes' buffer for the next row, where clear() frees it.
            const PassLine &group = m_lines[m_order[first].line];
            row.truncate(0);
            for (int column = 0; column < m_parties.columnCount(); ++column)
                row += m_parties.values(column).encoded(group.party[size_t(column)]);
            row += m_items.encodedColumns(group.item);
            CompactRows::encodeValue(row, group.price ? QVariant(*group.price) : QVariant());
            for (int figure = 0; figure < m_figures; ++figure) {
                CompactRows::encodeValue(row, sums[size_t(figure)].value());
                allLines[size_t(figure)].add(sums[size_t(figure)]);
            }
            rows.appendEncodedRow(row);
            first = next;
        }
        for (int figure = 0; figure < m_figures; ++figure)
            totals << allLines[size_t(figure)].value();
        return rows;
    }

private:
    const DocumentParties &m_parties;
    const GroupedItems &m_items;
    const bool m_linePrice;
    const int m_figures;
    std::vector<PassLine> m_lines;

    // Where a line sorts: the party's places packed in one number, the item's entry and
    // where its kind of price sorts in another, then the price. Lines equal in all three
    // are in one group, as GROUP BY groups them: places and entries stand for distinct
    // values, and prices compare exactly, NULL with NULL only.
    struct Place {
        quint64 party = 0;
        quint64 item = 0;
        double price = 0;
        size_t line = 0; // in m_lines

        bool sameGroup(const Place &other) const
        {
            return party == other.party && item == other.item && price == other.price;
        }
    };
    std::vector<Place> m_order; // the lines in the order of sort()
};

} // namespace

std::optional<StatisticsResult> computeStatistics(const QSqlDatabase &database, const StatisticsKind &kind,
                                                  const StatisticsFilter &filter, const QStringList &userStorages,
                                                  const LinesProgress &keepGoing)
{
    const QList<GroupColumn> party = partyColumns(kind);
    StatisticsResult result;
    for (const GroupColumn &column : party + shownItemColumns() + QList{priceColumn(kind)})
        result.titles << column.title;
    const QStringList sumTitles = statisticsSumTitles(kind);
    result.titles += sumTitles;
    const SqlEngine engine = engineOf(database);
    const BoundStatement statement = passLines(kind, filter, userStorages);
    DirectRows lines(database, statement.text, statement.values);
    // Read while the lines' statement is open: SQLite reads all three in one snapshot.
    const DocumentParties parties(database, kind, filter, userStorages);
    const GroupedItems items(database, engine);
    StatisticsPass pass(parties, items, kind.linePrice, int(sumTitles.size()));
    if (!pass.read(lines, keepGoing))
        return std::nullopt;
    pass.sort(database, engine);
    result.rows = pass.groupRows(int(result.titles.size()), result.totals);
    return result;
}

BoundStatement statisticsLineSource(const StatisticsKind &kind, const StatisticsFilter &filter,
                                    const QStringList &userStorages)
{
    BoundStatement statement;
    statement.text = linesAndConditions(kind, filter, userStorages, ItemJoin::Always, statement.values);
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
