/*
 * Drives a master-data window described by a MaintenanceMember. The constructor builds a grid, a
 * form with one editor per member field and a button bar, then Ref loads the rows. setState moves
 * between Browse, Adding and Modifying. The form is enabled only outside Browse, while the grid,
 * the navigator and the new, modify and delete buttons are enabled only in Browse. The save and
 * delete handlers build SQL from the member's columns and run their check and write inside one
 * inWriteTransaction call. Grid cells are addressed by field titles (the aliases Ref selects) and
 * form editors by column names.
 */
#include "ui/MaintenanceWindow.h"

#include "store/AppContext.h"
#include "store/Numbers.h"
#include "store/PinyinCode.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/LookupComboBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The longest text a column takes, or 0 when it has no limit.
int columnLength(const QString &table, const QString &column)
{
    // Searches every declared table; the table and column names must match exactly, and a pair
    // that is not found gives 0, which leaves the editor without a length cap.
    for (const TableDef &def : databaseTables()) {
        if (table != QLatin1String(def.name))
            continue;
        for (const ColumnDef &col : def.columns) {
            if (column == QLatin1String(col.name))
                return col.length;
        }
    }
    return 0;
}

// The rows of a drop-down field, or nothing for a text field.
std::unique_ptr<LookupModel> lookupRows(TfrmDM &dm, MaintenanceField::Kind kind)
{
    // Only the three list kinds get a model; Number and every other kind return null, which
    // buildForm takes as the signal to build a QLineEdit instead.
    switch (kind) {
    case MaintenanceField::Kind::DepartmentList: return dm.DBComDepartment();
    case MaintenanceField::Kind::CategoryList: return dm.DBComAType();
    case MaintenanceField::Kind::PlaceList: return dm.DBComSPlace();
    default: return nullptr;
    }
}

// The glyph is the button's visible text and the hint its tooltip; the button has no parent until
// the layout in buildButtons adopts it.
QToolButton *navigatorButton(const QString &glyph, const QString &hint)
{
    auto *button = new QToolButton;
    button->setText(glyph);
    button->setToolTip(hint);
    return button;
}

// The object name matches the prefix of the slot the button is wired to in buildButtons, e.g.
// ButNew for ButNewClick.
QPushButton *button(const QString &caption, const char *name)
{
    auto *result = new QPushButton(caption);
    result->setObjectName(QLatin1String(name));
    return result;
}

} // namespace

MaintenanceWindow::MaintenanceWindow(AppServices services, MaintenanceMember member, QWidget *parent)
    : QWidget(parent), m_services(services), m_member(std::move(member)), m_grid(new DataGrid)
{
    setObjectName(m_member.objectName);
    setWindowTitle(m_member.caption);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setTitleSorting(m_member.titleSorting);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildForm());
    layout->addWidget(buildButtons());

    // Every change of the grid's current row refreshes the form, but showCurrentRow ignores it
    // outside Browse, so typed values survive.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrentRow(); });
    // Each member grid action becomes a context-menu entry whose run callback receives the current
    // ID and name; on an empty grid the trigger does nothing.
    for (const MaintenanceAction &action : m_member.gridActions) {
        auto *item = new QAction(action.caption, m_grid);
        item->setObjectName(action.objectName);
        m_grid->addAction(item);
        connect(item, &QAction::triggered, this, [this, run = action.run] {
            if (m_grid->rows()->rowCount() > 0)
                run(m_services, this, currentId(), currentName());
        });
    }
    // The context menu is switched on only when at least one action was added.
    if (!m_member.gridActions.empty())
        m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Ref needs the form editors and buttons built above, and setState comes after it so that its
    // showCurrentRow reads a loaded grid.
    Ref();
    setState(State::Browse);
}

QWidget *MaintenanceWindow::buildForm()
{
    m_form = new QGroupBox(m_member.groupCaption);
    auto *form = new QFormLayout(m_form);
    for (const MaintenanceField &def : m_member.fields) {
        const QString column = QLatin1String(def.column);
        QWidget *editor = nullptr;
        // A field whose kind has a lookup model becomes a drop-down list; every other field
        // becomes a line edit.
        if (auto rows = lookupRows(m_services.dm, def.kind)) {
            auto *list = new LookupComboBox;
            list->setLookup(std::move(rows));
            editor = list;
        } else {
            auto *edit = new QLineEdit;
            // The column's declared length caps typing; 0, meaning not found or unlimited, keeps
            // Qt's default maximum.
            if (const int length = columnLength(m_member.table, column))
                edit->setMaxLength(length);
            // The pattern admits digits with at most one dot, e.g. 12, 12. or .5, and blocks signs
            // and letters; text such as '.' still passes, which is why checkRequired parses the
            // number again.
            if (def.kind == MaintenanceField::Kind::Number)
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edit));
            editor = edit;
        }
        // Editors are named after and keyed by their column, which is how fieldText, setFieldText
        // and the save handlers find them.
        editor->setObjectName(column);
        m_fields.insert(column, editor);
        form->addRow(QString::fromUtf8(def.label), editor);
    }
    for (const QString &note : m_member.formNotes)
        form->addRow(new QLabel(note));
    return m_form;
}

QWidget *MaintenanceWindow::buildButtons()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    // The order First, Previous, Next, Last matches moves[] index for index, so button i moves the
    // cursor by moves[i].
    m_navigator = {navigatorButton(QStringLiteral("|◀"), QStringLiteral("第一条")),
                   navigatorButton(QStringLiteral("◀"), QStringLiteral("上一条")),
                   navigatorButton(QStringLiteral("▶"), QStringLiteral("下一条")),
                   navigatorButton(QStringLiteral("▶|"), QStringLiteral("最后一条"))};
    const DataGrid::Move moves[] = {DataGrid::Move::First, DataGrid::Move::Previous,
                                    DataGrid::Move::Next, DataGrid::Move::Last};
    for (int i = 0; i < m_navigator.size(); ++i) {
        row->addWidget(m_navigator[i]);
        connect(m_navigator[i], &QToolButton::clicked, this,
                [this, move = moves[i]] { m_grid->moveCursor(move); });
    }
    row->addStretch();
    // The two save buttons share one caption: setState shows ButSave only while adding and
    // ButSaveEdit otherwise, so exactly one 保存 is visible and each runs its own handler.
    m_new = button(QStringLiteral("新增（&N）"), "ButNew");
    m_modify = button(QStringLiteral("修改（&E）"), "ButMed");
    m_cancel = button(QStringLiteral("取消（&C）"), "ButCan");
    m_delete = button(QStringLiteral("删除（&D）"), "ButDel");
    m_saveNew = button(QStringLiteral("保存（&S）"), "ButSave");
    m_saveEdit = button(QStringLiteral("保存（&S）"), "ButSaveEdit");
    // The exit button is not stored, so setState never disables it.
    auto *exit = button(QStringLiteral("退出（&X）"), "ButExi");
    for (QPushButton *b : {m_new, m_modify, m_cancel, m_delete, m_saveNew, m_saveEdit, exit})
        row->addWidget(b);
    connect(m_new, &QPushButton::clicked, this, &MaintenanceWindow::ButNewClick);
    connect(m_modify, &QPushButton::clicked, this, &MaintenanceWindow::ButMedClick);
    connect(m_cancel, &QPushButton::clicked, this, &MaintenanceWindow::ButCanClick);
    connect(m_delete, &QPushButton::clicked, this, &MaintenanceWindow::ButDelClick);
    connect(m_saveNew, &QPushButton::clicked, this, &MaintenanceWindow::ButSaveClick);
    connect(m_saveEdit, &QPushButton::clicked, this, &MaintenanceWindow::ButSaveEditClick);
    connect(exit, &QPushButton::clicked, this, &MaintenanceWindow::ButExiClick);
    return bar;
}

void MaintenanceWindow::Ref()
{
    QStringList columns;
    for (const MaintenanceField &def : m_member.fields)
        columns << QStringLiteral("%1 as %2").arg(QLatin1String(def.column), QString::fromUtf8(def.title));
    // ID is appended once unless hiddenTitles already names it. For a field column c titled t on
    // table T, the result reads: select c as t,ID from T.
    columns << m_member.shownColumns << m_member.hiddenTitles;
    if (!m_member.hiddenTitles.contains(QStringLiteral("ID")))
        columns << QStringLiteral("ID");
    QString statement = QStringLiteral("select %1 from %2").arg(columns.join(QLatin1Char(',')), m_member.table);
    // The text built by pinyinOrder for the current engine is appended to the statement as is.
    if (!m_member.orderBy.isEmpty())
        statement += pinyinOrder({m_member.orderBy}, m_services.dm.engine());
    // A member's own statement replaces the generated one entirely, including its ordering, so it
    // must still yield the field titles and an ID column for the form and currentId.
    if (!m_member.statement.isEmpty())
        statement = m_member.statement;
    QSqlQuery query = m_services.dm.select(statement);
    m_grid->load(query);
    // ID is hidden in every case, even when hiddenTitles does not list it.
    m_grid->hideColumns(m_member.hiddenTitles + QStringList{QStringLiteral("ID")});
    // Widths are keyed by column title, not by position.
    for (auto width = m_member.columnWidths.cbegin(); width != m_member.columnWidths.cend(); ++width)
        m_grid->setColumnWidthByTitle(width.key(), width.value());
    showCurrentRow();
}

QWidget *MaintenanceWindow::field(const QString &column) const
{
    return m_fields.value(column);
}

QString MaintenanceWindow::fieldText(const QString &column) const
{
    QWidget *editor = m_fields.value(column);
    // List editors give their shown text. A line edit's text is trimmed, so a field holding only
    // spaces counts as empty in checkRequired.
    if (auto *list = qobject_cast<LookupComboBox *>(editor)) {
        if (list->currentIndex() >= 0)
            return list->currentText();
        // A value the list no longer holds (its row was deleted) stays on a modified row.
        return m_state == State::Modifying ? storedText(column) : QString();
    }
    return static_cast<QLineEdit *>(editor)->text().trimmed();
}

// Maps the column to its field title and reads the grid's current row; a column that is not a
// member field gives empty text.
QString MaintenanceWindow::storedText(const QString &column) const
{
    for (const MaintenanceField &def : m_member.fields) {
        if (column == QLatin1String(def.column))
            return m_grid->currentValue(QString::fromUtf8(def.title)).toString();
    }
    return {};
}

QStringList MaintenanceWindow::formTexts() const
{
    QStringList texts;
    // The texts follow the member's field order, which the snapshot comparison in
    // hasEnteredContent relies on.
    for (const MaintenanceField &def : m_member.fields)
        texts << fieldText(QLatin1String(def.column));
    return texts;
}

bool MaintenanceWindow::hasEnteredContent() const
{
    // Compares every field against the snapshot taken on entering the state, so typing a value and
    // then restoring it counts as no change.
    return m_state != State::Browse && formTexts() != m_formOnEntry;
}

void MaintenanceWindow::setFieldText(const QString &column, const QString &text)
{
    // List editors receive the text through setKeyValue; line edits show it unchanged.
    QWidget *editor = m_fields.value(column);
    if (auto *list = qobject_cast<LookupComboBox *>(editor))
        list->setKeyValue(text);
    else
        static_cast<QLineEdit *>(editor)->setText(text);
}

void MaintenanceWindow::showCurrentRow()
{
    // Outside Browse this returns at once, so neither grid signals nor Ref can overwrite typed
    // values.
    if (m_state != State::Browse)
        return;
    for (const MaintenanceField &def : m_member.fields)
        setFieldText(QLatin1String(def.column), m_grid->currentValue(QString::fromUtf8(def.title)).toString());
}

// Reads the grid's current row, not the form, so while modifying it still gives the name from
// before the edit; the result is empty when nameColumn is not one of the fields.
QString MaintenanceWindow::currentName() const
{
    for (const MaintenanceField &def : m_member.fields) {
        if (m_member.nameColumn == QLatin1String(def.column))
            return m_grid->currentValue(QString::fromUtf8(def.title)).toString();
    }
    return {};
}

int MaintenanceWindow::currentId() const
{
    return m_grid->currentValue(QStringLiteral("ID")).toInt();
}

void MaintenanceWindow::setState(State state)
{
    // m_state is set first so that the Browse check inside showCurrentRow passes below.
    m_state = state;
    const bool browsing = state == State::Browse;
    m_form->setEnabled(!browsing);
    m_new->setEnabled(browsing);
    m_modify->setEnabled(browsing);
    m_delete->setEnabled(browsing);
    m_cancel->setEnabled(!browsing);
    m_saveNew->setVisible(state == State::Adding);
    m_saveNew->setEnabled(state == State::Adding);
    m_saveEdit->setVisible(state != State::Adding);
    m_saveEdit->setEnabled(state == State::Modifying);
    m_grid->setEnabled(browsing);
    for (QToolButton *button : m_navigator)
        button->setEnabled(browsing);
    // Entering Browse refills the form from the grid, which is how 取消 discards typed values.
    // Entering Adding or Modifying snapshots the form the caller has already filled and focuses
    // the name editor.
    if (browsing) {
        showCurrentRow();
    } else {
        m_formOnEntry = formTexts();
        m_fields.value(m_member.nameColumn)->setFocus();
    }
}

void MaintenanceWindow::ButNewClick()
{
    // Every editor is cleared before setState takes its snapshot, so leaving the form blank counts
    // as no change. A proposed key is filled in first and becomes part of that snapshot too.
    for (const MaintenanceField &def : m_member.fields)
        setFieldText(QLatin1String(def.column), QString());
    if (m_member.proposeKey)
        setFieldText(m_member.keyColumn, m_member.proposeKey(m_services));
    setState(State::Adding);
}

void MaintenanceWindow::ButMedClick()
{
    // Returns silently when the current row has no name, e.g. on an empty grid, or when
    // rightAllows denies the modify right.
    if (currentName().isEmpty() || !rightAllows(m_services.context.RightModify))
        return;
    setState(State::Modifying);
}

void MaintenanceWindow::ButCanClick()
{
    setState(State::Browse);
}

QString MaintenanceWindow::deleteRefusal(int id, const QString &name)
{
    // The member hook is optional; without it, no row is refused.
    return m_member.deleteRefusal ? m_member.deleteRefusal(m_services, id, name) : QString();
}

void MaintenanceWindow::ButDelClick()
{
    const QString name = currentName();
    if (name.isEmpty() || !rightAllows(m_services.context.RightDelete))
        return;
    const int id = currentId();
    // The first check runs before the confirmation, so a refused row never gets the question.
    if (const QString refusal = deleteRefusal(id, name); !refusal.isEmpty()) {
        m_services.dialogs.information(this, refusal, kProgramTitle);
        return;
    }
    if (!confirmDeletion(m_services.dialogs, this))
        return;
    // Checked again inside the delete: another desk may have changed what the check reads
    // while the question was open.
    const QString refusal = inWriteTransaction(m_services.dm, [this, id, &name] {
        // A member's deleteRow replaces the whole default path: no second check, no delete
        // statement and no afterDelete run here.
        if (m_member.deleteRow)
            return m_member.deleteRow(m_services, id, name);
        if (QString refusal = deleteRefusal(id, name); !refusal.isEmpty())
            return refusal;
        // The row is deleted by ID alone; afterDelete runs in the same transaction call with the
        // name read before the question.
        m_services.dm.myESQL(QStringLiteral("delete from %1 where ID=?").arg(m_member.table), {id});
        if (m_member.afterDelete)
            m_member.afterDelete(m_services, name);
        return QString();
    });
    // A refusal returned from inside the transaction call is shown, and the grid keeps the row.
    if (!refusal.isEmpty()) {
        m_services.dialogs.information(this, refusal, kProgramTitle);
        return;
    }
    // The row is removed from the grid in place instead of calling Ref, and the form then shows
    // whichever row became current.
    m_grid->rows()->removeRow(m_grid->currentRowNumber());
    showCurrentRow();
}

bool MaintenanceWindow::checkRequired()
{
    // Required fields are checked in the member's order, and the first empty one stops the check
    // with its message and focus. Only then are number fields checked: empty text is allowed
    // there, but text that parseNumber rejects is not.
    for (const RequiredField &required : m_member.required) {
        const QString column = QLatin1String(required.column);
        if (fieldText(column).isEmpty()) {
            m_services.dialogs.information(this, QString::fromUtf8(required.message), kProgramTitle);
            m_fields.value(column)->setFocus();
            return false;
        }
    }
    for (const MaintenanceField &def : m_member.fields) {
        const QString column = QLatin1String(def.column);
        if (def.kind == MaintenanceField::Kind::Number && !fieldText(column).isEmpty() && !parseNumber(fieldText(column))) {
            m_services.dialogs.information(this, QString::fromUtf8(def.title) + QStringLiteral(" 不是有效的数字！"),
                                           kProgramTitle);
            m_fields.value(column)->setFocus();
            return false;
        }
    }
    return true;
}

bool MaintenanceWindow::keyTaken(const QString &key, int exceptId)
{
    // Looks for another row with the same key, excluding the row exceptId. Adding passes 0;
    // modifying passes the current ID, so the row's own unchanged key does not count as a
    // duplicate.
    return m_services.dm.myRetCount(QStringLiteral("select ID from %1 Where %2=? and ID<>? limit 1")
                                        .arg(m_member.table, m_member.keyColumn),
                                    {key, exceptId}) > 0;
}

QVariantList MaintenanceWindow::fieldValues() const
{
    QVariantList values;
    // Values follow the member's field order to match the column lists in both save handlers.
    // Number fields are parsed and rounded by roundMoney, with empty or unparsable text stored as
    // 0. When hasPinyin is set, the name's PinyinCode comes last, for thePY.
    for (const MaintenanceField &def : m_member.fields) {
        const QString text = fieldText(QLatin1String(def.column));
        if (def.kind == MaintenanceField::Kind::Number)
            values << roundMoney(parseNumber(text).value_or(0));
        else
            values << text;
    }
    if (m_member.hasPinyin)
        values << PinyinCode(fieldText(m_member.nameColumn));
    return values;
}

void MaintenanceWindow::ButSaveClick()
{
    if (!checkRequired())
        return;
    QStringList columns;
    for (const MaintenanceField &def : m_member.fields)
        columns << QLatin1String(def.column);
    if (m_member.hasPinyin)
        columns << QStringLiteral("thePY");
    QVariantList values = fieldValues();
    // Each default appends its key and value together, so columns and values stay aligned whatever
    // order the hash iterates in.
    if (m_member.insertDefaults) {
        const QVariantHash defaults = m_member.insertDefaults(m_services);
        for (auto value = defaults.cbegin(); value != defaults.cend(); ++value) {
            columns << value.key();
            values << value.value();
        }
    }

    const QString key = fieldText(m_member.keyColumn);
    // The duplicate check and the insert run in one inWriteTransaction call; false from the lambda
    // means the key is taken, and nothing is inserted.
    const bool saved = inWriteTransaction(m_services.dm, [&] {
        if (keyTaken(key, 0))
            return false;
        // placeholders gives one marker per column, so the insert needs columns and values of
        // equal length.
        m_services.dm.myESQL(QStringLiteral("insert into %1 (%2) values (%3)")
                                 .arg(m_member.table, columns.join(QLatin1Char(',')), placeholders(columns.size())),
                             values);
        if (m_member.afterInsert)
            m_member.afterInsert(m_services, fieldText(m_member.nameColumn));
        return true;
    });
    if (!saved) {
        m_services.dialogs.information(this, m_member.duplicateMessage, kProgramTitle);
        return;
    }

    m_state = State::Browse; // show the refreshed rows, not the typed ones
    // Ref reloads every row, so the new row appears wherever the ordering places it.
    Ref();
    setState(State::Browse);
}

void MaintenanceWindow::ButSaveEditClick()
{
    if (!checkRequired())
        return;
    QStringList assignments;
    for (const MaintenanceField &def : m_member.fields)
        assignments << QLatin1String(def.column) + QStringLiteral("=?");
    if (m_member.hasPinyin)
        assignments << QStringLiteral("thePY=?");
    QVariantList values = fieldValues();
    // The ID comes last, for the WHERE clause after the field assignments and any thePY
    // assignment.
    values << currentId();
    const QString key = fieldText(m_member.keyColumn);
    const bool saved = inWriteTransaction(m_services.dm, [&] {
        // The key check runs only for members that set duplicateCheckOnModify.
        if (m_member.duplicateCheckOnModify && keyTaken(key, currentId()))
            return false;
        m_services.dm.myESQL(
            QStringLiteral("update %1 set %2 where ID=?").arg(m_member.table, assignments.join(QLatin1Char(','))),
            values);
        // afterUpdate receives the name still shown in the grid, which is the old one, and the
        // form's new name.
        if (m_member.afterUpdate)
            m_member.afterUpdate(m_services, currentName(), fieldText(m_member.nameColumn));
        return true;
    });
    if (!saved) {
        m_services.dialogs.information(this, m_member.duplicateMessage, kProgramTitle);
        m_fields.value(m_member.keyColumn)->setFocus();
        return;
    }

    // Show the saved values in the grid without reading the table again.
    const int row = m_grid->currentRowNumber();
    // Cells are set from the form's text, so number fields show as typed rather than as the
    // rounded value stored.
    for (const MaintenanceField &def : m_member.fields)
        m_grid->rows()->setValue(row, QString::fromUtf8(def.title), fieldText(QLatin1String(def.column)));
    // thePY is updated only when the grid holds such a column, e.g. because shownColumns or
    // hiddenTitles lists it.
    if (m_member.hasPinyin && m_grid->rows()->column(QStringLiteral("thePY")) >= 0)
        m_grid->rows()->setValue(row, QStringLiteral("thePY"), PinyinCode(fieldText(m_member.nameColumn)));
    setState(State::Browse);
}

void MaintenanceWindow::ButExiClick()
{
    close();
}

void MaintenanceWindow::closeEvent(QCloseEvent *event)
{
    // Closing in Browse, or with the form unchanged since adding or modifying began, goes through
    // without a question.
    if (hasEnteredContent() && !confirmDiscarding(m_services.dialogs, this, QStringLiteral("当前记录"))) {
        event->ignore();
        return;
    }
    event->accept();
}
