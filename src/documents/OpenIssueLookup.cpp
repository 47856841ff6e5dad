/*
 * Finds the open loan or requisition lines of the person returning goods and writes the chosen one
 * into the return document's grid. OpenIssueLookup::run reads the returner and the current line's
 * code, then searches open loans. A single match is written straight into the line. With none or
 * several, it opens TfrmFindArticle4, whose two radio buttons switch the list between requisitions
 * and loans and reload it through myRef. writeChoices then writes the picked rows, each tagged
 * with the kind checked in the picker, and item IDs already on the document are kept out of every
 * search.
 */
#include "documents/OpenIssueLookup.h"

#include "documents/LineFill.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"
#include "ui/LineGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>

using LoanReturn::IssueKind;

TfrmFindArticle4::TfrmFindArticle4(AppServices services, const QString &caption, const QString &returner,
                                   const QString &text, const QStringList &excludedItemIds, QWidget *parent)
    : PickerDialog(caption, parent), m_services(services), m_returner(returner), m_text(text),
      m_excludedItemIds(excludedItemIds), m_requisitions(new QRadioButton(QStringLiteral("领用物品"))),
      m_loans(new QRadioButton(QStringLiteral("借用物品")))
{
    setObjectName(QStringLiteral("frmFindArticle4"));
    m_requisitions->setObjectName(QStringLiteral("RadioButton1"));
    m_loans->setObjectName(QStringLiteral("RadioButton2"));
    // Loans start checked, so the first list shows the same kind that run searched.
    m_loans->setChecked(true);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(m_requisitions);
    kinds->addWidget(m_loans);
    kinds->addStretch();
    // Assumes PickerDialog's layout is a QVBoxLayout; index 0 puts the radio row above the list.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, kinds);
    for (QRadioButton *button : {m_requisitions, m_loans})
        connect(button, &QRadioButton::clicked, this, &TfrmFindArticle4::myRef);
    enableSelectAll();
    // Fills the list once for the initial kind; later fills come only from the buttons.
    myRef();
}

IssueKind TfrmFindArticle4::kind() const
{
    return m_requisitions->isChecked() ? IssueKind::Requisition : IssueKind::Loan;
}

void TfrmFindArticle4::myRef()
{
    // The search is built from the arguments kept at construction, so only the kind changes
    // between reloads.
    const BoundStatement statement = LoanReturn::openIssueLines(kind(), m_returner, m_text, m_excludedItemIds,
                                                                         m_services.dm.engine());
    QSqlQuery query = m_services.dm.select(statement.text, statement.values);
    load(query, {QStringLiteral("AID"), QStringLiteral("SYMoney"), QStringLiteral("SID"), QStringLiteral("SYCount"),
                 QStringLiteral("ID")},
         {90, 80, 100, 100, 170, 100, 60, 60, 60, 60, 80});
}

OpenIssueLookup::OpenIssueLookup(AppServices services, LineGrid &grid, QLineEdit &returnerBox, QWidget *window)
    : m_services(services), m_grid(grid), m_returnerBox(returnerBox), m_window(window)
{
}

void OpenIssueLookup::run()
{
    const QString returner = m_returnerBox.text();
    // Without a returner there is nothing to search by, so the user is told and sent back to that
    // box.
    if (returner.isEmpty()) {
        m_services.dialogs.information(m_window, QStringLiteral("归还人 不能为空！请选择 归还人！"), kProgramTitle);
        m_returnerBox.setFocus();
        return;
    }
    LineGridModel &lines = *m_grid.lines();
    const int line = m_grid.currentLine();
    // A line that already holds an item is left alone.
    if (!lines.cell(line, DocumentLines::ItemId).isEmpty())
        return;
    const QString text = lines.cell(line, DocumentLines::Code);
    // Items already on the document are excluded so the same issue line is not offered twice.
    const QStringList excluded = itemIdsOnDocument();
    const bool zeroPrice = m_services.context.ZeroPriceGH;

    const BoundStatement statement = LoanReturn::openIssueLines(IssueKind::Loan, returner, text, excluded, m_services.dm.engine());
    QSqlQuery loans = m_services.dm.select(statement.text, statement.values);
    QList<QSqlRecord> found;
    // At most two records are read, which is enough to tell a single match from several.
    while (loans.next() && found.size() < 2)
        found << loans.record();
    // Exactly one open loan fills the line without a dialog and moves on; zero or several fall
    // through to the picker.
    if (found.size() == 1) {
        const QSqlRecord &record = found.first();
        LoanReturn::writeLine(lines, line, IssueKind::Loan,
                              [&record](const QString &column) { return record.value(column); }, zeroPrice);
        m_grid.moveToNextLine();
        return;
    }
    TfrmFindArticle4 picker(m_services, returner + QStringLiteral(" 借用 物品 查找"), returner, text, excluded, m_window);
    if (picker.exec() == QDialog::Accepted)
        writeChoices(picker);
}

void OpenIssueLookup::writeChoices(const TfrmFindArticle4 &picker)
{
    LineGridModel &lines = *m_grid.lines();
    const bool zeroPrice = m_services.context.ZeroPriceGH;
    // The kind is read from the picker at write time, so it is the one that was checked when the
    // user accepted.
    const auto write = [&](int line, int row) {
        LoanReturn::writeLine(lines, line, picker.kind(),
                              [&picker, row](const QString &column) { return picker.value(row, column); }, zeroPrice);
    };
    const QList<int> chosen = picker.chosenRows();
    if (chosen.size() == 1) {
        write(m_grid.currentLine(), chosen.first());
        return;
    }
    // "全选": the records go into the lines without an item, from the current one down.
    reportUnfitted(m_services, m_window,
                   fillFreeLines(m_grid, m_grid.currentLine(), true, int(chosen.size()),
                                 [&](int line, int record) { write(line, chosen.at(record)); }));
}

QStringList OpenIssueLookup::itemIdsOnDocument() const
{
    QStringList ids;
    for (int line : DocumentLines::itemLines(*m_grid.lines()))
        ids << m_grid.lines()->cell(line, DocumentLines::ItemId);
    return ids;
}
