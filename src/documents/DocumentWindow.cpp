/*
 * Builds the shared stock-document dialog from a DocumentDescription: header groups above and
 * below the line grid, a hint and button row, and a right-click menu on the grid. Every header
 * widget is registered by objectName in m_fields, so text(), setText(), storageId(), date(),
 * reset() and hasEnteredContent() reach it by name, while field() maps "StringGrid1" to the grid.
 * save() runs the kind's check(), then write(); either refusal is shown by refuse(), which focuses
 * the named widget. Otherwise it shows the success text, prints, and then accepts or resets.
 * reset() empties the text boxes and hidden labels, and restoreDefaults() empties the lines and
 * reapplies the presets from the AppContext.
 */
#include "documents/DocumentWindow.h"

#include "documents/Pickers.h"
#include "pictures/ItemActions.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"
#include "ui/LookupComboBox.h"
#include "ui/LookupLineEdit.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The hidden label holding the chosen supplier's ID. It sits in m_fields, so reset() clears it and
// text() reads it like a box.
const QString kSupplierId = QStringLiteral("LabJSSID");
// The name refusals use to focus the grid. The grid is not in m_fields, so field() maps this name
// to m_grid itself.
const QString kGridName = QStringLiteral("StringGrid1");

// The caller's layout takes ownership of the label once it is added.
QLabel *hint(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #a04000;"));
    return label;
}

// An invisible label whose text stores a value, such as a department or a supplier ID, that is
// read back through text() by its objectName.
QLabel *hiddenLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->hide();
    return label;
}

} // namespace

// m_grid is built in the initializer list from m_description.grid. This only works because
// m_description is declared, and so initialized, before m_grid.
DocumentWindow::DocumentWindow(AppServices services, DocumentDescription description, QWidget *parent)
    : QDialog(parent), m_services(services), m_description(std::move(description)),
      m_grid(new LineGrid(m_description.grid))
{
    setObjectName(m_description.objectName);
    setWindowTitle(m_description.caption);
    // Only a title, a system menu and a close button are given, so the window has no minimize or
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(m_description.size);

    m_grid->setObjectName(kGridName);
    m_grid->setToolTip(m_description.gridHint);
    // The actions are parented to the grid, and with Qt::ActionsContextMenu they become its
    // right-click menu.
    auto *picture = new QAction(QStringLiteral("查看图片 &P"), m_grid);
    picture->setObjectName(QStringLiteral("P1"));
    auto *clearLine = new QAction(QStringLiteral("删除本行"), m_grid);
    clearLine->setObjectName(QStringLiteral("ClearLine"));
    m_grid->addActions({picture, clearLine});
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(picture, &QAction::triggered, this, &DocumentWindow::showPicture);
    connect(clearLine, &QAction::triggered, m_grid, &LineGrid::clearCurrentLine);
    // Enter or a double click in the grid reaches the kind's findItem() through lookUpItem().
    connect(m_grid, &LineGrid::lookupRequested, this, &DocumentWindow::lookUpItem);

    auto *saveButton = new QPushButton(QStringLiteral("保存"));
    saveButton->setObjectName(QStringLiteral("BitBtn1"));
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("BitBtn2"));
    // In a QDialog, push buttons are auto-default, so Enter typed in a lookup box could press one
    // of them. Turning that off keeps Enter for the lookups.
    saveButton->setAutoDefault(false);
    quit->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &DocumentWindow::save);
    // reject is virtual, so this connection reaches the override and its discard confirmation.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    // Stretch 1 lets the hint take the spare width, which pushes the two buttons to the right.
    buttons->addWidget(hint(m_description.peopleHint), 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    // Groups keep their description order within each pass: the first pass adds the ones above the
    // grid, the second the ones below. The grid gets stretch 1 so it takes the extra height.
    for (const HeaderGroup &group : m_description.groups) {
        if (!group.belowGrid)
            layout->addWidget(buildGroup(group));
    }
    layout->addWidget(hint(m_description.linesHint));
    layout->addWidget(m_grid, 1);
    for (const HeaderGroup &group : m_description.groups) {
        if (group.belowGrid)
            layout->addWidget(buildGroup(group));
    }
    layout->addLayout(buttons);

    // Empties the lines and applies the presets at construction. Date fields are left alone and
    // already show today.
    restoreDefaults();
}

// Each field takes two layout columns per slot: its label at column*2 and its editor from
// column*2+1, spanning span*2-1 columns. For example, with fieldsPerRow 3 and spans 1, 2, 1: the
// second editor starts at layout column 3 and spans 3 columns, and the third field wraps to row 1,
// because 3+1 > 3.
QWidget *DocumentWindow::buildGroup(const HeaderGroup &group)
{
    auto *box = new QGroupBox(group.caption);
    auto *layout = new QGridLayout(box);
    // Layouts are appended in build order, with above-grid groups first, so groupLayout(i) follows
    // that order rather than the order in the description.
    m_groupLayouts << layout;
    int row = 0;
    int column = 0;
    for (const HeaderField &field : group.fields) {
        if (field.kind == HeaderField::Kind::Suppliers) {
            // The supplier block fills four rows starting at the current row, and row is moved
            // past them.
            addSupplierBoxes(layout, row);
            continue;
        }
        if (column + field.span > group.fieldsPerRow) {
            ++row;
            column = 0;
        }
        layout->addWidget(new QLabel(field.label), row, column * 2);
        layout->addWidget(buildField(field), row, column * 2 + 1, 1, field.span * 2 - 1);
        if (!field.departmentLabel.isEmpty()) {
            // The department label shares the editor's cell. A hidden widget takes no space in a
            // Qt layout.
            QLabel *department = hiddenLabel(field.departmentLabel);
            m_fields.insert(field.departmentLabel, department);
            layout->addWidget(department, row, column * 2 + 1);
        }
        column += field.span;
    }
    return box;
}

QWidget *DocumentWindow::buildField(const HeaderField &field)
{
    QWidget *widget = nullptr;
    switch (field.kind) {
    case HeaderField::Kind::Text:
    case HeaderField::Kind::Person: {
        // Only a Person field gets a LookupLineEdit. The qobject_cast below tells the two kinds of
        // box apart.
        auto *box = field.kind == HeaderField::Kind::Person ? new LookupLineEdit : new QLineEdit;
        if (field.maxLength > 0)
            box->setMaxLength(field.maxLength);
        if (auto *person = qobject_cast<LookupLineEdit *>(box)) {
            person->setToolTip(QStringLiteral("录入姓名拼音首字母，按回车"));
            // The label name is captured by value, so each person box fills its own department
            // label.
            connect(person, &LookupLineEdit::lookupRequested, this,
                    [this, person, label = field.departmentLabel] { findPerson(person, label); });
            // A name typed by hand is not the chosen person: forget the department.
            if (!field.departmentLabel.isEmpty()) {
                // textEdited fires only on user edits, not on setText(). A name filled in by the
                // picker therefore keeps its department.
                connect(person, &QLineEdit::textEdited, this, [this, label = field.departmentLabel] {
                    static_cast<QLabel *>(m_fields.value(label))->clear();
                });
            }
        }
        // For example, editing a returner box here discards any lines already entered.
        if (field.changeEmptiesLines)
            connect(box, &QLineEdit::textEdited, this, [this] { lines().reset(); });
        widget = box;
        break;
    }
    case HeaderField::Kind::Storage:
    case HeaderField::Kind::Packages: {
        auto *list = new LookupComboBox;
        // The list is filled from the dm's storage lookup or its package lookup, chosen by kind.
        list->setLookup(field.kind == HeaderField::Kind::Storage ? m_services.dm.DBComStorage()
                                                                 : m_services.dm.DBComUAPack());
        if (field.changeEmptiesLines)
            connect(list, &QComboBox::activated, this, [this] { lines().reset(); });
        if (field.kind == HeaderField::Kind::Packages) {
            // activated is emitted only for a choice made by the user, so choosing a package never
            // happens by itself during reset.
            connect(list, &QComboBox::activated, this, [this, list] { Q_EMIT packageChosen(list->currentText()); });
        }
        widget = list;
        break;
    }
    case HeaderField::Kind::Date: {
        // reset() never touches a QDateEdit, so a date the user picked survives a save.
        auto *edit = new QDateEdit(QDate::currentDate());
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        widget = edit;
        break;
    }
    // buildGroup() sends Suppliers to addSupplierBoxes() before this is called, so this case is
    // not reached from there.
    case HeaderField::Kind::Suppliers:
        break;
    }
    widget->setObjectName(field.objectName);
    // QHash::insert replaces the entry, so a second field with the same objectName hides the first
    // from every lookup by name.
    m_fields.insert(field.objectName, widget);
    return widget;
}

void DocumentWindow::addSupplierBoxes(QGridLayout *layout, int &row)
{
    auto *name = new LookupLineEdit;
    name->setMaxLength(40);
    name->setToolTip(QStringLiteral("录入商家名称拼音首字母，按回车"));
    const QStringList names = {QStringLiteral("Edit1"), QStringLiteral("Edit2"), QStringLiteral("Edit3"),
                               QStringLiteral("Edit4"), QStringLiteral("Edit5")};
    // The boxes are paired with names by index: index 0 is the lookup name box "Edit1", and the
    // other four hold the details the picker fills.
    const QList<QLineEdit *> boxes = {name, new QLineEdit, new QLineEdit, new QLineEdit, new QLineEdit};
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->setObjectName(names[i]);
        m_fields.insert(names[i], boxes[i]);
    }
    QLabel *supplierId = hiddenLabel(kSupplierId);
    m_fields.insert(kSupplierId, supplierId);

    layout->addWidget(new QLabel(QStringLiteral("商家名称：")), row, 0);
    layout->addWidget(name, row, 1);
    layout->addWidget(new QLabel(QStringLiteral("录入商家名称或拼音首字母按回车...")), row, 2, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("电话号码：")), row + 1, 0);
    layout->addWidget(boxes[1], row + 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("联  系  人：")), row + 1, 2);
    layout->addWidget(boxes[2], row + 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("地址：")), row + 2, 0);
    layout->addWidget(boxes[3], row + 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("备注：")), row + 2, 2);
    layout->addWidget(boxes[4], row + 2, 3, 1, 2);
    layout->addWidget(supplierId, row + 3, 0);
    // The block used rows row to row+3, so the next field starts below it.
    row += 4;

    connect(name, &LookupLineEdit::lookupRequested, this, &DocumentWindow::findSupplier);
    // A name typed by hand is not the chosen supplier: forget its ID.
    connect(name, &QLineEdit::textEdited, supplierId, &QLabel::clear);
    // Edit1Change: an emptied supplier name forgets the supplier.
    connect(name, &QLineEdit::textChanged, this, [boxes, supplierId](const QString &text) {
        if (!text.isEmpty())
            return;
        for (QLineEdit *box : boxes.mid(1))
            box->clear();
        supplierId->clear();
    });
}

// Only line edits and labels hold text here. Lists, date edits and unknown names give an empty
// string.
QString DocumentWindow::text(const QString &objectName) const
{
    QWidget *widget = m_fields.value(objectName);
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return {};
}

// Names of other widget kinds, or unknown names, are ignored without any error.
void DocumentWindow::setText(const QString &objectName, const QString &text)
{
    QWidget *widget = m_fields.value(objectName);
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        box->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
}

// Returns an empty name when no described field has this objectName or the field has no department
// label.
QString DocumentWindow::departmentLabelOf(const QString &personBox) const
{
    for (const HeaderGroup &group : m_description.groups) {
        for (const HeaderField &field : group.fields) {
            if (field.objectName == personBox)
                return field.departmentLabel;
        }
    }
    return {};
}

QString DocumentWindow::department(const QString &personBox) const
{
    return text(departmentLabelOf(personBox));
}

void DocumentWindow::setDepartment(const QString &personBox, const QString &department)
{
    setText(departmentLabelOf(personBox), department);
}

QString DocumentWindow::storageId(const QString &objectName) const
{
    auto *list = qobject_cast<LookupComboBox *>(m_fields.value(objectName));
    // Gives the key of the chosen lookup row as text, or an empty string when the name is not a
    // LookupComboBox.
    return list ? list->keyValue().toString() : QString();
}

QString DocumentWindow::storageName(const QString &objectName) const
{
    auto *list = qobject_cast<LookupComboBox *>(m_fields.value(objectName));
    // With no row chosen, currentIndex() is -1, so the name comes back empty rather than as stale
    // text.
    return list && list->currentIndex() >= 0 ? list->currentText() : QString();
}

QString DocumentWindow::date(const QString &objectName) const
{
    auto *edit = qobject_cast<QDateEdit *>(m_fields.value(objectName));
    // The same format the editor displays, "yyyy-MM-dd".
    return edit ? edit->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QWidget *DocumentWindow::field(const QString &objectName) const
{
    return objectName == kGridName ? m_grid : m_fields.value(objectName);
}

void DocumentWindow::focusField(const QString &objectName)
{
    if (QWidget *widget = field(objectName))
        widget->setFocus();
}

void DocumentWindow::findPerson(LookupLineEdit *box, const QString &departmentLabel)
{
    // The picker opens with the typed text. A cancel, or no chosen row, leaves the box and its
    // department as they were.
    TfrmFindProson picker(m_services, box->text(), this);
    if (picker.exec() != QDialog::Accepted || picker.chosenRows().isEmpty())
        return;
    const int row = picker.chosenRows().first();
    box->setText(picker.value(row, QStringLiteral("人员姓名")).toString());
    box->setChosen(box->text());
    if (!departmentLabel.isEmpty())
        setText(departmentLabel, picker.value(row, QStringLiteral("部门名称")).toString());
}

void DocumentWindow::findSupplier()
{
    // The five boxes and the hidden ID are all filled from a single chosen row. The focus then
    // moves to the grid so that lines can be entered.
    TfrmFind picker(m_services, text(QStringLiteral("Edit1")), this);
    if (picker.exec() != QDialog::Accepted || picker.chosenRows().isEmpty())
        return;
    const int row = picker.chosenRows().first();
    const auto value = [&picker, row](const char *title) {
        return picker.value(row, QString::fromUtf8(title)).toString();
    };
    setText(QStringLiteral("Edit1"), value("商家名称"));
    setText(QStringLiteral("Edit2"), value("电话号码"));
    setText(QStringLiteral("Edit3"), value("联系人"));
    setText(QStringLiteral("Edit4"), value("地址"));
    setText(QStringLiteral("Edit5"), value("备注"));
    setText(kSupplierId, value("FindID"));
    m_grid->setFocus();
}

void DocumentWindow::save()
{
    // A failed check writes nothing. A RefusedSave thrown by write() is shown in the same way, and
    // any other exception leaves save().
    if (const std::optional<DocumentRefusal> refusal = check()) {
        refuse(*refusal);
        return;
    }
    QString number;
    try {
        number = write();
    } catch (const RefusedSave &refused) {
        refuse(refused.refusal());
        return;
    }
    m_services.dialogs.information(this, m_description.successMessage, kProgramTitle);
    // The number returned by write() is the one printed. Nothing is printed unless the description
    // gives a print function.
    if (m_description.print)
        printDocument(m_services, this, m_description.print(), number);
    if (m_closeAfterSave) {
        // accept() closes the window without going through reject()'s confirmation.
        accept();
        return;
    }
    reset();
}

void DocumentWindow::refuse(const DocumentRefusal &refusal)
{
    m_services.dialogs.information(this, refusal.message, kProgramTitle);
    focusField(refusal.focus);
}

// Only line edits and labels are cleared, including the hidden department and supplier-ID labels.
// Lists without a preset and date edits keep their values.
void DocumentWindow::reset()
{
    for (QWidget *widget : std::as_const(m_fields)) {
        if (auto *box = qobject_cast<QLineEdit *>(widget))
            box->clear();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            label->clear();
    }
    restoreDefaults();
    focusField(m_description.resetFocus);
}

void DocumentWindow::restoreDefaults()
{
    lines().reset();
    m_grid->setCurrent(1, m_description.grid.codeColumn);
    for (const HeaderGroup &group : m_description.groups) {
        for (const HeaderField &field : group.fields) {
            if (!field.preset)
                continue;
            // Reads the default through a pointer to an AppContext member. A lookup list receives
            // it as a key; any other widget gets it through setText(), which ignores date edits.
            const QString value = m_services.context.*field.preset;
            if (auto *list = qobject_cast<LookupComboBox *>(m_fields.value(field.objectName)))
                list->setKeyValue(value);
            else
                setText(field.objectName, value);
        }
    }
}

// A line counts when any of its columns from 1 up is filled; column 0 is not examined. A text box
// counts when it differs from its preset, or from empty if it has none. For example, a preset
// person box that the user emptied counts as content. Lists, dates and hidden labels never count.
bool DocumentWindow::hasEnteredContent() const
{
    for (int line = 1; line <= LineGridModel::kLines; ++line) {
        for (int column = 1; column < m_description.grid.columnCount; ++column) {
            if (!lines().cell(line, column).isEmpty())
                return true;
        }
    }
    for (const HeaderGroup &group : m_description.groups) {
        for (const HeaderField &field : group.fields) {
            const QString preset = field.preset ? m_services.context.*field.preset : QString();
            if (qobject_cast<QLineEdit *>(m_fields.value(field.objectName)) && text(field.objectName) != preset)
                return true;
            if (field.kind == HeaderField::Kind::Suppliers && !text(QStringLiteral("Edit1")).isEmpty())
                return true;
        }
    }
    return false;
}

void DocumentWindow::reject()
{
    // Asks only when something would be lost. Declining keeps the window open.
    if (hasEnteredContent() && !confirmDiscarding(m_services.dialogs, this, QStringLiteral("当前单据")))
        return;
    QDialog::reject();
}

void DocumentWindow::showPicture()
{
    // Needs the hidden item ID of the current line. A line with no chosen item shows nothing.
    const int line = m_grid->currentLine();
    const QString itemId = lines().cell(line, m_description.grid.itemIdColumn);
    if (itemId.isEmpty())
        return;
    // The caption joins the code cell and the cell of column 2 with a space.
    showPictureViewer(m_services, this, itemId.toInt(),
                      lines().cell(line, m_description.grid.codeColumn) + QLatin1Char(' ') + lines().cell(line, 2));
}
