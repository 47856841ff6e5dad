/*
 * Shows one item's movement record: a disabled block of read-only fields with the item's data, and
 * six grids, one per entry of movementLists(), laid out two to a row. The constructor only builds
 * the widgets. Each showing runs myLoad, which fills the fields from movementItemStatement() and
 * loads every grid from its list's statement, bound to the item ID. The storage name and stock
 * quantity are not queried but passed in by the caller. exportRecord reads the fields back by
 * title and hands them, with the rows of all six grids, to the sheet exporter.
 */
#include "stock/TfrmLDJL.h"

#include "sheets/SheetExport.h"
#include "stock/MovementRecord.h"
#include "store/AppContext.h"
#include "store/Numbers.h"
#include "store/TfrmDM.h"
#include "ui/DataGrid.h"
#include "ui/ScreenFit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fields of the item block: the column they show and their label.
struct ItemField {
    const char16_t *title;
    const char16_t *label;
};
// Seven fields, placed four to a grid row; the titles are the keys of m_fields and must match the
// column names myLoad reads from the item query.
constexpr ItemField kItemFields[] = {
    {u"物品编码", u"物品编码："}, {u"物品名称", u"物品名称："}, {u"规格", u"规       格："},
    {u"单位", u"单        位："},  {u"单价", u"单        价："},  {u"所在仓库", u"所在仓库："},
    {u"库存数量", u"库存数量："},
};

} // namespace

TfrmLDJL::TfrmLDJL(AppServices services, qlonglong itemId, const QString &storageName,
                   const QString &stockQuantity, QWidget *parent)
    : QDialog(parent), m_services(services), m_itemId(itemId), m_storageName(storageName),
      m_stockQuantity(stockQuantity)
{
    setObjectName(QStringLiteral("frmLDJL"));
    setWindowTitle(QStringLiteral("物品流动记录"));
    auto *excel = new QPushButton(QStringLiteral("Excel"));
    excel->setObjectName(QStringLiteral("BitBtn1"));
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("BitBtn2"));
    connect(excel, &QPushButton::clicked, this, &TfrmLDJL::exportRecord);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(excel);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(itemBlock());
    layout->addWidget(listGroups(), 1);
    layout->addLayout(buttons);
    resize(fittedToScreen(this, QSize(1100, 760)));
}

QWidget *TfrmLDJL::itemBlock()
{
    auto *group = new QGroupBox(QStringLiteral("物品信息"));
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setEnabled(false);
    auto *grid = new QGridLayout(group);
    int position = 0;
    for (const ItemField &field : kItemFields) {
        auto *edit = new QLineEdit;
        edit->setReadOnly(true);
        // Positions 0 to 6 give rows 0,0,0,0,1,1,1 and label columns 0,2,4,6 with the edit one
        // column to the right; e.g. position 5 (所在仓库) puts its label at row 1, column 2 and its
        // edit at column 3.
        const int row = position / 4;
        const int column = position % 4 * 2;
        grid->addWidget(new QLabel(QString::fromUtf16(field.label)), row, column);
        grid->addWidget(edit, row, column + 1);
        m_fields.insert(QString::fromUtf16(field.title), edit);
        ++position;
    }
    return group;
}

QWidget *TfrmLDJL::listGroups()
{
    auto *area = new QWidget;
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each index reads movementLists() and fills the same slot of m_lists, so both must have at
    // least six entries; index 3 lands at grid row 1, column 1.
    for (int index = 0; index < 6; ++index) {
        auto *group = new QGroupBox(movementLists()[size_t(index)].group);
        auto *list = new DataGrid;
        list->setObjectName(QStringLiteral("DBGrid%1").arg(index + 1));
        list->setTitleSorting(true);
        (new QVBoxLayout(group))->addWidget(list);
        grid->addWidget(group, index / 2, index % 2);
        m_lists[size_t(index)] = list;
    }
    return area;
}

QString TfrmLDJL::field(const QString &title) const
{
    // A title with no field gives empty text instead of dereferencing a null edit.
    const QLineEdit *edit = m_fields.value(title);
    return edit ? edit->text() : QString();
}

void TfrmLDJL::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading on every showing re-queries the item and all six lists each time the dialog is
    // shown.
    myLoad();
}

void TfrmLDJL::myLoad()
{
    // A zero or negative item ID loads nothing: the fields and grids stay empty.
    if (m_itemId <= 0)
        return;
    QSqlQuery item = m_services.dm.select(movementItemStatement(), {m_itemId});
    // If the item row is missing, the item fields keep their text, but the storage and quantity
    // below are still filled in.
    if (item.next()) {
        for (const QString &title : {QStringLiteral("物品编码"), QStringLiteral("物品名称"),
                                     QStringLiteral("规格"), QStringLiteral("单位")})
            m_fields.value(title)->setText(item.value(title).toString());
        // The price goes through numberText rather than the database's raw text.
        m_fields.value(QStringLiteral("单价"))->setText(numberText(item.value(QStringLiteral("单价")).toDouble()));
    }
    m_fields.value(QStringLiteral("所在仓库"))->setText(m_storageName);
    m_fields.value(QStringLiteral("库存数量"))->setText(m_stockQuantity);

    for (size_t index = 0; index < m_lists.size(); ++index) {
        const MovementList &definition = movementLists()[index];
        QSqlQuery lines = m_services.dm.select(definition.statement, {m_itemId});
        m_lists[index]->load(lines);
        // Widths are set after load because load builds the columns they are looked up by.
        for (const auto &[title, width] : definition.widths)
            m_lists[index]->setColumnWidthByTitle(title, width);
    }
}

void TfrmLDJL::exportRecord()
{
    // Sections are filled by grid index, so their order follows movementLists().
    MovementSections sections{};
    for (size_t index = 0; index < m_lists.size(); ++index)
        sections[index] = m_lists[index]->rows();
    // Six of the seven fields go to the export; the item code is not among them.
    const MovementRecordItem item{field(QStringLiteral("物品名称")), field(QStringLiteral("规格")),
                                  field(QStringLiteral("单位")), field(QStringLiteral("单价")),
                                  field(QStringLiteral("所在仓库")), field(QStringLiteral("库存数量"))};
    SheetExporter(m_services.dialogs, m_services.context.OrgName).exportMovementRecord(item, sections);
}
