/*
 * The stock list window: a FilteredList configured by StockQuery::config(), with a pop-up menu
 * built from kCommands. Each menu action first checks the right its command needs and that the
 * current row has an item, then calls the command's member function. The commands read the current
 * row's columns (AID, ID, SID, 仓库名称, 库存数量 and others) and open the item, ledger, movement and
 * picture dialogs. The list reloads after an edit dialog is accepted. Deletes go through
 * StockBalance: balance rows that still hold stock are kept and reported, and the others are
 * deleted before the list reloads.
 */
#include "stock/TfrmWare_Q.h"

#include "documents/LineDialogs.h"
#include "master/TfrmAPY.h"
#include "master/TfrmA_M.h"
#include "master/TfrmA_YJ.h"
#include "pictures/ItemActions.h"
#include "stock/StockBalance.h"
#include "stock/StockQuery.h"
#include "stock/TfrmLDJL.h"
#include "stock/TfrmWList.h"
#include "stock/TfrmWQ_D.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTableView>

namespace {

// The right a command needs, besides a row in the list.
enum class Needs { Nothing, Modify, Delete };

// One menu entry: its caption, its object name, the member it runs and the right it needs.
struct Command {
    const char16_t *caption;
    const char *objectName;
    void (TfrmWare_Q::*run)();
    Needs needs;
};

// The menu lists the commands in this table's order.
const Command kCommands[] = {
    {u"复制物品编码 &C", "C1", &TfrmWare_Q::copyCode, Needs::Nothing},
    {u"查看物品流动记录 &V", "V1", &TfrmWare_Q::showMovementRecord, Needs::Nothing},
    {u"查看物品流动报表 &B", "B1", &TfrmWare_Q::showMovementReport, Needs::Nothing},
    {u"修改库存数量 &K", "K1", &TfrmWare_Q::correctCount, Needs::Modify},
    {u"库存流动记录 &J", "J1", &TfrmWare_Q::showLedger, Needs::Nothing},
    {u"附件管理 &A", "A1", &TfrmWare_Q::showAccessories, Needs::Nothing},
    {u"预警设置 &Y", "Y1", &TfrmWare_Q::editWarnings, Needs::Nothing},
    {u"修改物品信息 &M", "M1", &TfrmWare_Q::editItem, Needs::Modify},
    {u"修改物品拼音码 &P", "P1", &TfrmWare_Q::editPinyin, Needs::Modify},
    {u"查看图片 &I", "I1", &TfrmWare_Q::showPicture, Needs::Nothing},
    {u"图片列表 &L", "L1", &TfrmWare_Q::showPictureList, Needs::Nothing},
    {u"文件下载 &F", "F1", &TfrmWare_Q::downloadFile, Needs::Nothing},
    {u"删除 &D", "D1", &TfrmWare_Q::deleteRow, Needs::Delete},
    {u"全部删除 &Q", "Q1", &TfrmWare_Q::deleteAll, Needs::Delete},
};

// The message for balance rows kept by a delete because they hold stock.
QString keptRowsText(qsizetype count)
{
    return QStringLiteral("%1 条库存记录").arg(count) + StockBalance::kHasStockText;
}

} // namespace

TfrmWare_Q::TfrmWare_Q(AppServices services, QWidget *parent)
    : FilteredList(services, StockQuery::config(), parent), m_menu(new QMenu(this))
{
    grid()->setToolTip(QStringLiteral("亲，鼠标右键 有惊喜哟！"));
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const Command &command : kCommands) {
        QAction *action = m_menu->addAction(QString::fromUtf16(command.caption));
        action->setObjectName(QLatin1String(command.objectName));
        connect(action, &QAction::triggered, this, [this, command] {
            const AppContext &context = m_services.context;
            // Needs::Nothing skips both right checks. A right refuses only when its value is
            // exactly "否".
            if ((command.needs == Needs::Modify && !rightAllows(context.RightModify))
                || (command.needs == Needs::Delete && !rightAllows(context.RightDelete)))
                return;
            // Only copying the code works on an empty list (it copies nothing).
            if (command.run != &TfrmWare_Q::copyCode && currentItem() == 0)
                return;
            (this->*command.run)();
        });
    }
    // The finished menu is handed to FilteredList, which shows it on the grid.
    setContextMenu(m_menu);
}

int TfrmWare_Q::currentItem() const
{
    // toInt gives 0 for a null or non-numeric value, which the menu handler takes as no item.
    return currentValue(QStringLiteral("AID")).toInt();
}

QString TfrmWare_Q::codeName() const
{
    // Gives the code and name joined by one space, e.g. "A001 螺丝", used in captions and refusals.
    return currentValue(QStringLiteral("物品编码")).toString() + QLatin1Char(' ')
           + currentValue(QStringLiteral("物品名称")).toString();
}

void TfrmWare_Q::copyCode()
{
    QGuiApplication::clipboard()->setText(currentValue(QStringLiteral("物品编码")).toString());
}

void TfrmWare_Q::showMovementRecord()
{
    // The storage and quantity are the ones shown in the list row, not queried again.
    TfrmLDJL(m_services, currentItem(), currentValue(QStringLiteral("仓库名称")).toString(),
             currentValue(QStringLiteral("库存数量")).toString(), this)
        .exec();
}

void TfrmWare_Q::showMovementReport()
{
    // lastSearch takes the search as it stands when the report is opened.
    TfrmWQ_D(m_services, StockQuery::lastSearch(*this), this).exec();
}

void TfrmWare_Q::correctCount()
{
    // The dialog edits the quantity of the UWare row with the current row's ID; the list reloads
    // only when the dialog is accepted.
    TfrmMCount dialog(m_services, currentValue(QStringLiteral("物品名称")).toString() + QStringLiteral(" 修改数量"),
                      QStringLiteral("UWare"), currentValue(QStringLiteral("ID")).toInt(),
                      currentValue(QStringLiteral("库存数量")).toString(), this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void TfrmWare_Q::showLedger()
{
    // E.g. "主仓库 A001 螺丝 库存流动记录".
    const QString caption = currentValue(QStringLiteral("仓库名称")).toString() + QLatin1Char(' ') + codeName()
                            + QStringLiteral(" 库存流动记录");
    // TfrmWList takes the storage before the item, so SID comes first here.
    TfrmWList(m_services, caption, currentValue(QStringLiteral("SID")).toLongLong(), currentItem(), this).exec();
}

void TfrmWare_Q::showAccessories()
{
    ::showAccessories(m_services, this, currentItem());
}

void TfrmWare_Q::editWarnings()
{
    TfrmA_YJ(m_services, currentItem(), this).exec();
}

void TfrmWare_Q::editItem()
{
    if (TfrmA_M(m_services, currentItem(), this).exec() == QDialog::Accepted)
        reload();
}

void TfrmWare_Q::editPinyin()
{
    if (TfrmAPY(m_services, currentItem(), this).exec() == QDialog::Accepted)
        reload();
}

void TfrmWare_Q::showPicture()
{
    showPictureViewer(m_services, this, currentItem());
}

// The picture list covers the items of every searched row, not just the current one. The items
// statement is embedded as a subquery, and its values are passed alongside in the same order.
void TfrmWare_Q::showPictureList()
{
    // The items of the rows listed, by the list's own conditions.
    const BoundStatement items = StockQuery::itemsStatement(searchedConditions());
    ::showPictureList(m_services, this,
                      ArticleCondition{QStringLiteral(" AND (ID IN (%1))").arg(items.text), items.values});
}

void TfrmWare_Q::downloadFile()
{
    showFileDownload(m_services, this, currentItem());
}

void TfrmWare_Q::deleteRow()
{
    // The refusal text is built up front so that deleteRows can also report it if the row is kept
    // there.
    const qlonglong id = currentValue(QStringLiteral("ID")).toLongLong();
    const QString refusal = codeName() + StockBalance::kHasStockText;
    // Refuse before asking: the user is asked only about a delete that can be done.
    if (!StockBalance::rowsWithStock(m_services.dm, {id}).isEmpty()) {
        m_services.dialogs.information(this, refusal, kProgramTitle);
        return;
    }
    // If the row gains stock between the check and the delete, deleteRows keeps it and shows the
    // same refusal.
    if (confirmDeletion(m_services.dialogs, this))
        deleteRows({id}, refusal);
}

void TfrmWare_Q::deleteAll()
{
    // The IDs come from the searched conditions, so every balance row the search matches is
    // included.
    QList<qlonglong> ids;
    const BoundStatement listed = StockQuery::balanceIdsStatement(searchedConditions());
    QSqlQuery rows = m_services.dm.select(listed.text, listed.values);
    while (rows.next())
        ids << rows.value(0).toLongLong();
    // When every listed row holds stock nothing can be deleted: refuse without asking.
    const qsizetype withStock = StockBalance::rowsWithStock(m_services.dm, ids).size();
    // When some but not all rows hold stock, the user is still asked, and the rows with stock are
    // kept and counted afterwards. With no listed rows the check does not refuse.
    if (withStock > 0 && withStock == ids.size()) {
        m_services.dialogs.information(this, keptRowsText(withStock), kProgramTitle);
        return;
    }
    if (confirmIrreversible(m_services.dialogs, this, QStringLiteral("确认要全部删除吗？该删除将不可恢复！"),
                            QStringLiteral("全部删除")))
        deleteRows(ids, QString());
}

void TfrmWare_Q::deleteRows(const QList<qlonglong> &ids, const QString &keptText)
{
    // deleteEmptyRows returns the IDs it kept. The reload comes before the message so the list
    // already shows the deletions.
    const QList<qlonglong> kept = StockBalance::deleteEmptyRows(m_services.dm, ids);
    reload();
    // An empty keptText picks the count message; e.g. three kept rows give "3 条库存记录" followed by
    // kHasStockText.
    if (!kept.isEmpty())
        m_services.dialogs.information(this, keptText.isEmpty() ? keptRowsText(kept.size()) : keptText,
                                       kProgramTitle);
}
