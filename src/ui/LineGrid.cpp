/*
 * The editor's event filter and the view's key handlers apply the same checks, accepts and
 * takesEnter, which both go through keysOf. Enter, from either place, emits lookupRequested and
 * then moves along enterOrder, while each key release, in the editor or the view, recomputes the
 * current line. Lines run from 1 to LineGridModel::kLines and become model rows through rowOf and
 * lineOf.
 */
#include "ui/LineGrid.h"

#include "store/Numbers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The cell editor: filters what a column takes and turns Enter into the grid's Enter.
class LineCellDelegate : public QStyledItemDelegate {
public:
    explicit LineCellDelegate(LineGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        auto *editor = static_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        // createEditor is const, so the column is kept in a mutable member for eventFilter, which
        // only gets the editor; it holds the column of the last editor made.
        m_column = index.column();
        // The limit is matched by title text, so only a column titled "备注" gets remarkLength.
        if (m_grid->layout().titles.value(m_column) == QStringLiteral("备注"))
            editor->setMaxLength(m_grid->layout().remarkLength);
        // Keep the model current while typing, so the amount follows every key.
        connect(editor, &QLineEdit::textEdited, this, [this, editor] {
            Q_EMIT const_cast<LineCellDelegate *>(this)->commitData(editor);
        });
        return editor;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isEnter(key->key())) {
                // A column whose keys are None swallows Enter whole: nothing is committed and no
                // lookup is asked for.
                if (!m_grid->takesEnter(m_column))
                    return true;
                // The text is committed before the editor closes, so the lookup that pressEnter
                // asks for reads the typed code from the model.
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->pressEnter();
                return true;
            }
            // Returning true drops the key, so a character the column refuses never reaches the
            // editor.
            if (!m_grid->accepts(m_column, key->text()))
                return true;
        }
        if (editor && event->type() == QEvent::KeyRelease)
            m_grid->recomputeLine(m_grid->currentLine());
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    LineGrid *m_grid;
    mutable int m_column = 0;
};

} // namespace

LineGrid::LineGrid(LineGridLayout layout, QWidget *parent)
    : QTableView(parent), m_layout(std::move(layout)),
      m_lines(new LineGridModel(m_layout.titles, m_layout.columnCount, this))
{
    setModel(m_lines);
    setItemDelegate(new LineCellDelegate(this));
    // Typing opens an editor, but a double click does not, so the doubleClicked connection below
    // can ask for a lookup instead.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    for (int column = 0; column < m_layout.widths.size(); ++column)
        setColumnWidth(column, m_layout.widths.at(column));
    // Columns from visibleColumns on hold hidden cells, such as the item ID, and are never shown.
    for (int column = m_lines->visibleColumns(); column < m_layout.columnCount; ++column)
        setColumnHidden(column, true);
    connect(this, &QTableView::doubleClicked, this, [this] { Q_EMIT lookupRequested(); });
    setCurrent(1, m_layout.codeColumn);
}

int LineGrid::currentLine() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? LineGridModel::lineOf(index.row()) : 1;
}

int LineGrid::currentColumn() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : m_layout.codeColumn;
}

void LineGrid::setCurrent(int line, int column)
{
    setCurrentIndex(m_lines->index(LineGridModel::rowOf(qBound(1, line, LineGridModel::kLines)), column));
}

void LineGrid::moveToNextLine()
{
    setCurrent(qMin(currentLine() + 1, int(LineGridModel::kLines)), m_layout.codeColumn);
}

CellKeys LineGrid::keysOf(int column) const
{
    // A code cell on a line whose hidden item ID is filled takes only Backspace and Enter,
    // whatever its own entry in keys says.
    if (column == m_layout.codeColumn && m_layout.itemLockedCode && m_layout.itemIdColumn >= 0
        && !m_lines->cell(currentLine(), m_layout.itemIdColumn).isEmpty())
        return CellKeys::BackspaceEnter;
    return m_layout.keys.value(column, CellKeys::Any);
}

bool LineGrid::accepts(int column, const QString &text) const
{
    const CellKeys keys = keysOf(column);
    if (keys == CellKeys::None)
        return false;
    // Text that is empty or unprintable passes in every column but a None one, so Backspace works
    // in a Number cell.
    if (text.isEmpty() || !text.at(0).isPrint())
        return true; // Backspace, arrows and other keys that type nothing
    switch (keys) {
    case CellKeys::Any: return true;
    // Only the first character is checked, e.g. "7" and "." pass while "-" is refused.
    case CellKeys::Number: return text.at(0).isDigit() || text == QStringLiteral(".");
    case CellKeys::Digits: return text.at(0).isDigit();
    case CellKeys::BackspaceEnter:
    case CellKeys::None: break;
    }
    return false;
}

bool LineGrid::takesEnter(int column) const
{
    return keysOf(column) != CellKeys::None;
}

int LineGrid::nextFreeLine(int line) const
{
    // A start outside 1..kLines returns 0 at once.
    for (; line >= 1 && line <= LineGridModel::kLines; ++line) {
        if (!m_layout.counts(*m_lines, line))
            return line;
    }
    return 0;
}

void LineGrid::recomputeLine(int line)
{
    LineGridModel &cells = *m_lines;
    for (int column : m_layout.zeroWhenEmpty) {
        if (cells.cell(line, column).isEmpty())
            cells.setCell(line, column, QStringLiteral("0"));
    }
    // An empty or unreadable cell counts as 0; price "2.5" and quantity "4" give the amount
    // numberText(10).
    const double price = parseNumber(cells.cell(line, m_layout.priceColumn)).value_or(0);
    const double quantity = parseNumber(cells.cell(line, m_layout.quantityColumn)).value_or(0);
    cells.setCell(line, m_layout.amountColumn, numberText(price * quantity));
    // The line is cleared last, so a line without a code keeps neither the filled "0"s nor the
    // amount.
    if (cells.cell(line, m_layout.codeColumn).isEmpty())
        cells.clearLine(line);
}

void LineGrid::pressEnter()
{
    // The column is read before the lookup, which may move the current cell.
    const int column = currentColumn();
    Q_EMIT lookupRequested();
    // The lookup may have filled the line and moved on; look at the line it left us on.
    const int line = currentLine();
    const qsizetype step = m_layout.enterOrder.indexOf(column);
    // A column outside enterOrder, or a line that still does not count after the lookup, leaves
    // the cursor where the lookup put it.
    if (step < 0 || !m_layout.counts(*m_lines, line))
        return;
    // With enterOrder {1, 5, 6}, Enter on column 5 goes to 6 and Enter on 6 goes to the next
    // line's code cell.
    if (step + 1 < m_layout.enterOrder.size())
        setCurrent(line, m_layout.enterOrder.at(step + 1));
    else
        moveToNextLine();
}

void LineGrid::clearCurrentLine()
{
    m_lines->clearLine(currentLine());
}

void LineGrid::keyPressEvent(QKeyEvent *event)
{
    // While a cell is being edited, the delegate handles Enter.
    if (isEnter(event->key()) && state() != QAbstractItemView::EditingState) {
        if (takesEnter(currentColumn()))
            pressEnter();
        return;
    }
    const bool erases = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erases && currentColumn() == m_layout.codeColumn && state() != QAbstractItemView::EditingState) {
        clearCurrentLine();
        return;
    }
    // A refused key is dropped before QTableView can open an editor with it.
    if (!accepts(currentColumn(), event->text()))
        return;
    QTableView::keyPressEvent(event);
}

void LineGrid::keyReleaseEvent(QKeyEvent *event)
{
    // The base class runs first so the key has taken effect before the line is recomputed.
    QTableView::keyReleaseEvent(event);
    recomputeLine(currentLine());
}
