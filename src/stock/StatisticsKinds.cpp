/*
 * Builds the six statistics kinds once, on the first lookup, and hands them out by window class
 * name. namedKind fills the captions and tables that a kind derives from its header table and
 * word, and issueKind and writeOffKind start from it. supplierKind fills those fields itself
 * because its caption and group caption are passed in separately. Each builder also sets the grid
 * widths and the export layout, whose summed titles are also the totals titles of a run.
 */
#include "stock/Statistics.h"

#include <stdexcept>

// The six statistics windows as data: tables, words, the party, how lines are valued,
// grid widths and export layout.

namespace {

constexpr bool kText = true;

SheetColumn column(const char16_t *title, double width, bool text = false)
{
    return SheetColumn{QString::fromUtf16(title), width, text};
}

// The export columns after the party columns, with the widths of the member.
QList<SheetColumn> itemColumns(double typeWidth, double amountWidth, double quantityWidth)
{
    // The eight item columns shared by every kind, ending with quantity and amount; the three
    // arguments set only the category, amount and quantity widths, and the other widths are fixed.
    return {column(u"物品编码", 10, kText), column(u"物品分类", typeWidth),
            column(u"物品名称", 20),        column(u"规格型号", 10),
            column(u"单位", 6),             column(u"单价", 6),
            column(u"数量", quantityWidth), column(u"金额", amountWidth)};
}

SheetMember statisticsSheet(const QString &window, const QString &title,
                            QList<SheetColumn> columns, QStringList sums)
{
    // Every statistics export uses the titled layout in landscape, so kinds differ only in window,
    // title, columns and summed titles.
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
    // The line table is the header table with "_Bill" appended, so "UIn_CG" gives "UIn_CG_Bill".
    kind.lines = header + QStringLiteral("_Bill");
    kind.dateCaption = word + QStringLiteral("日期");
    kind.party = StatisticsParty::PersonAndStorage;
    kind.personColumn = person;
    kind.personTitle = word + QStringLiteral("人");
    // Spreads the word into a filter caption: "采购" gives "采  购  人".
    kind.personCaption = word.left(1) + QStringLiteral("  ") + word.mid(1) + QStringLiteral("  人");
    kind.storageTitle = storageTitle;
    // Supplier kinds value lines at the line's own price, so one item bought at two prices makes
    // two result rows.
    kind.linePrice = true;
    // Ten grid columns: person and storage, then the eight item columns.
    kind.gridWidths = {100, 100, 100, 100, 200, 100, 60, 60, 60, 80};
    kind.sheet = statisticsSheet(window, group + QStringLiteral("表"),
                                 QList<SheetColumn>{SheetColumn{kind.personTitle, 10},
                                                    SheetColumn{storageTitle, 10}}
                                     + itemColumns(10, 8, 6),
                                 {QStringLiteral("数量"), QStringLiteral("金额")});
    return kind;
}

// What every kind takes from its window, header table and word ("领用"): captions, tables
// and the date's caption.
StatisticsKind namedKind(const QString &window, const QString &header, const QString &word)
{
    StatisticsKind kind;
    kind.window = window;
    kind.caption = word + QStringLiteral("统计");
    kind.groupCaption = kind.caption;
    kind.header = header;
    kind.lines = header + QStringLiteral("_Bill");
    kind.dateCaption = word + QStringLiteral("日期");
    return kind;
}

// Requisitions and loans: department and person, valued at the item's price, with the
// return state.
StatisticsKind issueKind(const QString &window, const QString &header, const QString &word,
                         StatisticsReturns returns)
{
    // Only loans track what is still out, so this flag picks the extra grid, export and summed
    // columns below.
    const bool loans = returns == StatisticsReturns::ReturnedAndOut;
    StatisticsKind kind = namedKind(window, header, word);
    kind.party = StatisticsParty::DepartmentAndPerson;
    kind.personColumn = QStringLiteral("theLYPro");
    kind.personTitle = word + QStringLiteral("人");
    kind.personCaption = word.left(1) + QStringLiteral("  ") + word.mid(1) + QStringLiteral("  人");
    kind.returns = returns;
    kind.unusedWord = word;
    kind.gridWidths = {100, 100, 100, 100, 200, 100, 60, 60, 60, 80};
    // Loans add two 60-wide columns for the returned and still-out quantities (12 in all);
    // requisitions add one 80-wide returned column (11 in all).
    kind.gridWidths << (loans ? QList<int>{60, 60} : QList<int>{80});
    // Loans export one more column, so the department, person and category columns narrow from 10
    // to 8.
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
    // Set here for loans and in makeKinds for damage.
    kind.sheet.captionWithoutOrgName = loans;
    return kind;
}

// Damage and surplus: per item only, valued at the item's price.
StatisticsKind writeOffKind(const QString &window, const QString &header, const QString &word)
{
    StatisticsKind kind = namedKind(window, header, word);
    // Eight grid columns: the item columns only, with no party columns.
    kind.gridWidths = {100, 100, 200, 100, 60, 60, 60, 80};
    kind.sheet = statisticsSheet(window, kind.caption + QStringLiteral("表"), itemColumns(10, 0, 8),
                                 {QStringLiteral("数量"), QStringLiteral("金额")});
    return kind;
}

QList<StatisticsKind> makeKinds()
{
    // The list order matters only for the index used below; statisticsKind searches by name.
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
    // Index 4 is the damage kind TfrmTJ_BS, so inserting a kind before it would move this setting
    // to another kind.
    kinds[4].sheet.captionWithoutOrgName = true;
    return kinds;
}

} // namespace

const StatisticsKind &statisticsKind(QStringView window)
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<StatisticsKind> kinds = makeKinds();
    for (const StatisticsKind &kind : kinds) {
        if (kind.window == window)
            return kind;
    }
    throw std::out_of_range("no statistics window " + window.toString().toStdString());
}

QStringList statisticsSumTitles(const StatisticsKind &kind)
{
    // The totals titles are the export's summed titles, so the window's total labels and a
    // result's totals follow kind.sheet.sums; loans, for example, get four: 数量, 金额, 归还数量 and 未还数量.
    return kind.sheet.sums;
}
