/*
 * Item search window. The six condition fields feed articleCondition, and SearchWindow runs the
 * resulting statement and values. After rows are shown, showResult records that condition for the
 * label buttons and the picture list, sizes the columns and attaches the right-click menu. Menu
 * entries, double-click and the QR button act on the grid's current row, which is identified by
 * the hidden ID column. Each command that can change rows calls searchAgain with that column, so
 * the cursor returns to the same item. m_condition changes only in showResult, so the labels and
 * picture list follow the last shown search, not the fields as now typed.
 */
#include "master/TfrmArticle_Q.h"

#include "labels/ItemLabels.h"
#include "master/ArticleFilter.h"
#include "store/ArticleRules.h"
#include "master/TfrmA_M.h"
#include "master/TfrmA_YJ.h"
#include "master/TfrmAPY.h"
#include "pictures/ItemActions.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/LookupComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// The column of the item's ID, hidden: it finds the current item again after a search.
const QString kIdTitle = QStringLiteral("ID");

// The edit has no parent yet: it gets one when conditions() adds it as a row.
QLineEdit *searchEdit(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}


} // namespace

TfrmArticle_Q::TfrmArticle_Q(AppServices services, QWidget *parent)
    : SearchWindow(services, QStringLiteral("物品查询"), QStringLiteral("TfrmArticle_Q"), parent),
      m_category(new LookupComboBox), m_name(searchEdit("Edit1")), m_standard(searchEdit("Edit2")),
      m_remark(searchEdit("Edit3")), m_code(searchEdit("Edit4")), m_place(new LookupComboBox),
      m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("frmArticle_Q"));
    setConditionCaption(QStringLiteral("物品查询"));
    m_category->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_category->setLookup(m_services.dm.DBComAType());
    m_place->setObjectName(QStringLiteral("DBLookupComboBox2"));
    m_place->setLookup(m_services.dm.DBComSPlace());
    conditions()->addRow(QStringLiteral("物品分类："), m_category);
    conditions()->addRow(QStringLiteral("物品名称："), m_name);
    conditions()->addRow(QStringLiteral("规格型号："), m_standard);
    conditions()->addRow(QStringLiteral("备       注："), m_remark);
    conditions()->addRow(QStringLiteral("物品编码："), m_code);
    conditions()->addRow(QStringLiteral("货位名称："), m_place);
    // Enter in any of the four text fields starts a search; the two lookup lists have no such
    // shortcut.
    for (QLineEdit *edit : {m_name, m_standard, m_remark, m_code})
        connect(edit, &QLineEdit::returnPressed, this, &SearchWindow::BitBtn1Click);
    // SearchWindow enables these buttons only after the first search. By then showResult has set
    // m_condition.
    connect(addResultButton(QStringLiteral("条码"), QStringLiteral("BitBtn4")), &QPushButton::clicked, this,
            [this] { PrintWPTM(m_services, this, m_condition); });
    connect(addResultButton(QStringLiteral("A4 条码"), QStringLiteral("BitBtn5")), &QPushButton::clicked, this,
            [this] { PrintWPTMA4(m_services, this, m_condition); });
    connect(addResultButton(QStringLiteral("二维码"), QStringLiteral("BitBtn6")), &QPushButton::clicked, this,
            &TfrmArticle_Q::printQrLabel);

    grid()->setTitleSorting(true);
    grid()->setToolTip(QStringLiteral("亲，鼠标右键 有惊喜哟！"));
    // modifyItem checks the ID and the right itself, so a double-click on an empty grid does
    // nothing.
    connect(grid(), &QAbstractItemView::doubleClicked, this, &TfrmArticle_Q::modifyItem);
    buildMenu();
}

void TfrmArticle_Q::buildMenu()
{
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Every entry is wrapped in a guard: when the current ID is 0 or less, the entry does nothing.
    // `action` is captured by value because `add` returns long before the entry fires.
    const auto add = [this](const QString &caption, const char *name, auto action) {
        QAction *entry = m_menu->addAction(caption);
        entry->setObjectName(QLatin1String(name));
        connect(entry, &QAction::triggered, this, [this, action] {
            if (currentId() > 0)
                action();
        });
    };
    add(QStringLiteral("复制物品编码 &C"), "C1", [this] {
        QApplication::clipboard()->setText(grid()->currentValue(QStringLiteral("物品编码")).toString());
    });
    m_menu->addSeparator();
    add(QStringLiteral("修改 &M"), "M1", [this] { modifyItem(); });
    add(QStringLiteral("修改拼音码 &P"), "P1", [this] { modifyPinyin(); });
    m_menu->addSeparator();
    add(QStringLiteral("附件管理 &A"), "A1", [this] {
        // Whatever the accessory window did, the search runs again afterwards and keeps the cursor
        // on the same ID.
        showAccessories(m_services, this, currentId());
        searchAgain(kIdTitle);
    });
    m_menu->addSeparator();
    add(QStringLiteral("预警设置 &Y"), "Y1", [this] { TfrmA_YJ(m_services, currentId(), this).exec(); });
    m_menu->addSeparator();
    add(QStringLiteral("图片管理 &I"), "I1", [this] { showPictureManager(m_services, this, currentId()); });
    add(QStringLiteral("查看图片 &V"), "V1", [this] { showPictureViewer(m_services, this, currentId()); });
    add(QStringLiteral("图片列表 &L"), "L1", [this] { showPictureList(m_services, this, m_condition); });
    m_menu->addSeparator();
    add(QStringLiteral("文件下载 &F"), "F1", [this] { showFileDownload(m_services, this, currentId()); });
    m_menu->addSeparator();
    add(QStringLiteral("删除 &D"), "D1", [this] { deleteItem(); });
    add(QStringLiteral("全部删除 &Q"), "Q1", [this] { deleteAll(); });
}

ArticleCondition TfrmArticle_Q::condition() const
{
    // An unselected list (index -1) gives an empty string rather than whatever text the combo box
    // may still hold.
    const auto chosen = [](const LookupComboBox *list) {
        return list->currentIndex() >= 0 ? list->currentText() : QString();
    };
    return articleCondition({chosen(m_category), m_name->text(), m_standard->text(), m_remark->text(),
                             m_code->text(), chosen(m_place)});
}

QString TfrmArticle_Q::statement(QVariantList &values) const
{
    const ArticleCondition current = condition();
    // The values are replaced, not appended to. The statement and values come from one condition,
    // so they stay paired.
    values = current.values;
    return articleQueryStatement(current, m_services.dm.engine());
}

void TfrmArticle_Q::showResult()
{
    // Taken after the rows are shown, so it matches what the grid lists.
    m_condition = condition();
    grid()->setColumnWidthByTitle(QStringLiteral("物品名称"), 200);
    grid()->setColumnWidthByTitle(QStringLiteral("规格型号"), 100);
    grid()->setColumnWidthByTitle(QStringLiteral("单价"), 60);
    grid()->setColumnWidthByTitle(QStringLiteral("备注"), 200);
    // The ID column is hidden but still read by currentId and deleteAll.
    grid()->hideColumns({kIdTitle});
    statusLine()->setText(QStringLiteral("物品数量：%1").arg(grid()->rows()->rowCount()));
    // showResult runs after every search. The policy check makes the menu connection happen once;
    // otherwise each search would add another popup per right-click.
    if (grid()->contextMenuPolicy() != Qt::CustomContextMenu) {
        grid()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { m_menu->popup(grid()->viewport()->mapToGlobal(at)); });
    }
}

int TfrmArticle_Q::currentId() const
{
    // A value that does not convert to an int gives 0, which every caller treats as no item.
    return grid()->currentValue(kIdTitle).toInt();
}

void TfrmArticle_Q::printQrLabel()
{
    // Each field is read from the current row by its column title and passed in this order: code,
    // category, name, standard, unit, price.
    const auto value = [this](const char *title) { return grid()->currentValue(QString::fromUtf8(title)).toString(); };
    ::printQrLabel(m_services, this,
                   {value("物品编码"), value("物品分类"), value("物品名称"), value("规格型号"), value("单位"), value("单价")});
}

void TfrmArticle_Q::modifyItem()
{
    if (currentId() <= 0 || !rightAllows(m_services.context.RightModify))
        return;
    // Only an accepted dialog refreshes the grid. Cancelling leaves the rows and cursor untouched.
    if (TfrmA_M(m_services, currentId(), this).exec() == QDialog::Accepted)
        searchAgain(kIdTitle);
}

void TfrmArticle_Q::modifyPinyin()
{
    if (currentId() <= 0 || !rightAllows(m_services.context.RightModify))
        return;
    if (TfrmAPY(m_services, currentId(), this).exec() == QDialog::Accepted)
        searchAgain(kIdTitle);
}

void TfrmArticle_Q::deleteItem()
{
    if (!rightAllows(m_services.context.RightDelete))
        return;
    const ListedArticle article{currentId(), grid()->currentValue(QStringLiteral("物品名称")).toString()};
    // The refusal is checked before the confirmation question, so the user is not asked about an
    // item that cannot be deleted.
    const QString refusal = articleDeleteRefusal(m_services.dm, article.id, article.name);
    if (!refusal.isEmpty()) {
        m_services.dialogs.information(this, refusal, kProgramTitle);
        return;
    }
    if (!confirmDeletion(m_services.dialogs, this))
        return;
    // The delete checks again: another desk may have booked the item while the question was open.
    const BatchDeleteResult result = deleteArticles(m_services.dm, {article});
    if (!result.refusals.isEmpty()) {
        m_services.dialogs.information(this, result.refusals.first(), kProgramTitle);
        return;
    }
    searchAgain(kIdTitle);
}

void TfrmArticle_Q::deleteAll()
{
    if (!rightAllows(m_services.context.RightDelete))
        return;
    QList<ListedArticle> listed;
    QStringList refusals;
    const RowsModel *rows = grid()->rows();
    // Every listed row is collected, including refused ones. deleteArticles receives the whole
    // list and reports its own refusals. Example: 5 rows with 5 refusals show the joined refusals
    // and no question. 5 rows with 2 refusals ask, then try all 5. With no rows, both counts are 0
    // and the refusal path is taken.
    for (int row = 0; row < rows->rowCount(); ++row) {
        listed.append({rows->value(row, kIdTitle).toInt(), rows->value(row, QStringLiteral("物品名称")).toString()});
        const QString refusal = articleDeleteRefusal(m_services.dm, listed.last().id, listed.last().name);
        if (!refusal.isEmpty())
            refusals << refusal;
    }
    // When no listed item may go nothing can be deleted: refuse without asking.
    if (refusals.size() == listed.size()) {
        m_services.dialogs.information(this, refusals.join(QLatin1Char('\n')), kProgramTitle);
        return;
    }
    if (!confirmDeletion(m_services.dialogs, this))
        return;
    const QString message = batchDeleteMessage(deleteArticles(m_services.dm, listed));
    // The grid is refreshed before the summary message, so it already shows the remaining items
    // while the message is open.
    searchAgain(kIdTitle);
    if (!message.isEmpty())
        m_services.dialogs.information(this, message, kProgramTitle);
}
