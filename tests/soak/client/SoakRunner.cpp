/*
 * Drives one soak client's random work on the shared master data. runOne draws an operation by
 * weight from choices, runs it through a member function pointer and tallies its outcome. Input
 * errors count as refusals, and any other exception counts as a failure printed to stderr. Each
 * document operation builds a header and lines from the catalogue read at construction, runs the
 * document's check, pauses, then saves, so concurrent clients meet between check and save. In
 * SavesOnly mode only saving operations are drawn and no pause is taken.
 */
#include "SoakRunner.h"

#include "documents/DocumentLines.h"
#include "documents/LineCorrections.h"
#include "documents/LoanReturn.h"
#include "documents/PurchaseIn.h"
#include "documents/Request.h"
#include "documents/SurplusIn.h"
#include "documents/Transfer.h"
#include "queries/DocumentDeletes.h"
#include "queries/QueryKinds.h"
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/Numbers.h"
#include "store/TfrmDM.h"
#include "ui/LineGridModel.h"

#include <QSqlRecord>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace DocumentLines;

// Every soak line carries this price, the same as the APrice set on the items in SoakData.
const QString kPrice = QStringLiteral("2");

// The tables whose count a client changes: the line tables with a count change and
// the balances themselves.
const QStringList kCountTables = {
    QStringLiteral("UIn_CG_Bill"), QStringLiteral("UOut_TH_Bill"), QStringLiteral("UOut_LY_Bill"),
    QStringLiteral("UOut_JC_Bill"), QStringLiteral("USQ_Bill"), QStringLiteral("UWare"),
};

} // namespace

// Fills one line of any document kind: the shared Code, Name, Price and Quantity columns come from
// DocumentLines, while the item ID column differs by kind and is passed in.
void fillSoakLine(LineGridModel &lines, int line, int itemIdColumn, const SoakItem &item, double quantity)
{
    lines.setCell(line, Code, item.code);
    lines.setCell(line, Name, item.name);
    lines.setCell(line, Price, kPrice);
    lines.setCell(line, Quantity, numberText(quantity));
    lines.setCell(line, itemIdColumn, item.id);
}

// operations counts every draw, including those that found nothing to do, so it can exceed the sum
// of saves, changes, refusals and failures.
QString tallyLine(const SoakTallies &tallies)
{
    return QStringLiteral("SOAK operations=%1 saves=%2 changes=%3 refusals=%4 failures=%5")
        .arg(tallies.operations)
        .arg(tallies.saves)
        .arg(tallies.changes)
        .arg(tallies.refusals)
        .arg(tallies.failures);
}

// The catalogue is read once here; readSoakCatalogue throws if the master data is missing, so no
// runner is built on an unprepared database.
SoakRunner::SoakRunner(AppServices &services, SoakMode mode, quint32 seed)
    : m_services(services), m_mode(mode), m_random(seed), m_catalogue(readSoakCatalogue(services.dm))
{
}

const QList<SoakRunner::Choice> &SoakRunner::choices()
{
    // Each entry is the name, the weight, whether it saves a new document, and the member to run.
    // The weights sum to 96 over all entries and to 58 over the saving ones. The list is built
    // once, as a function-local static.
    static const QList<Choice> all = {
        {"purchase", 12, true, &SoakRunner::purchase},
        {"loan", 10, true, &SoakRunner::loan},
        {"requisition", 10, true, &SoakRunner::requisition},
        {"damage", 4, true, &SoakRunner::damage},
        {"returnToSupplier", 4, true, &SoakRunner::returnToSupplier},
        {"transfer", 10, true, &SoakRunner::transfer},
        {"surplus", 5, true, &SoakRunner::surplus},
        {"request", 3, true, &SoakRunner::request},
        {"loanReturn", 12, false, &SoakRunner::loanReturn},
        {"changeCount", 8, false, &SoakRunner::changeCount},
        {"deleteLine", 8, false, &SoakRunner::deleteLine},
        {"deleteDocument", 4, false, &SoakRunner::deleteDocument},
        {"overdrawnTakeOut", 3, false, &SoakRunner::overdrawnTakeOut},
        {"overReturn", 3, false, &SoakRunner::overReturn},
    };
    return all;
}

const SoakRunner::Choice &SoakRunner::chooseOperation()
{
    const bool savesOnly = m_mode == SoakMode::SavesOnly;
    int total = 0;
    for (const Choice &choice : choices())
        total += choice.save || !savesOnly ? choice.weight : 0;
    // Weighted pick: drawn falls in 1..total, and each allowed choice subtracts its weight until
    // drawn drops to zero or below. With SavesOnly, total is 58; a draw of 25 passes purchase (13
    // left) and loan (3 left), then stops at requisition (-7).
    int drawn = randomInt(1, total);
    for (const Choice &choice : choices()) {
        if (!choice.save && savesOnly)
            continue;
        drawn -= choice.weight;
        if (drawn <= 0)
            return choice;
    }
    // Not reached while total is the sum of exactly the weights the loop subtracts; it keeps every
    // path returning a reference.
    return choices().first();
}

void SoakRunner::runOne()
{
    const Choice &choice = chooseOperation();
    // Counted before running, so failures and operations with nothing to do are included.
    ++m_tallies.operations;
    try {
        // The catch clauses are tried in order, so the last one only takes exceptions the first
        // two do not match. An InputError is a refusal of the input, an expected outcome. Engine
        // errors and anything else are failures, reported with the engine's native code and
        // technical text.
        tally((this->*choice.run)());
    } catch (const InputError &) {
        tally(Outcome::Refused);
    } catch (const EngineError &error) {
        reportFailure(choice.name, error.text() + QStringLiteral(" [") + error.nativeCode() + QStringLiteral("] ")
                                       + error.technical());
    } catch (const std::exception &error) {
        reportFailure(choice.name, QString::fromUtf8(error.what()));
    }
}

void SoakRunner::tally(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Saved: ++m_tallies.saves; break;
    case Outcome::Changed: ++m_tallies.changes; break;
    case Outcome::Refused: ++m_tallies.refusals; break;
    // An operation that found nothing to act on changes no counter beyond operations.
    case Outcome::NothingToDo: break;
    }
}

void SoakRunner::reportFailure(const char *operation, const QString &text)
{
    ++m_tallies.failures;
    // simplified folds a multi-line engine message onto one stderr line.
    std::fprintf(stderr, "SOAK failure in %s: %s\n", operation, qPrintable(text.simplified()));
}

int SoakRunner::randomInt(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

int SoakRunner::randomStorage()
{
    // An index into the catalogue lists; with three storages it is 0..2.
    return randomInt(0, int(m_catalogue.storageIds.size()) - 1);
}

QList<SoakItem> SoakRunner::randomItems(int count, bool stockedOnly)
{
    // Shuffles a copy and takes the first count, so no item repeats within one document;
    // stockedOnly limits the pool to the first kSoakStockedItems items, those with opening stock.
    QList<SoakItem> items = stockedOnly ? m_catalogue.items.mid(0, kSoakStockedItems) : m_catalogue.items;
    std::shuffle(items.begin(), items.end(), m_random);
    return items.mid(0, count);
}

const SoakPerson &SoakRunner::randomPerson()
{
    return kSoakPersons[randomInt(0, int(kSoakPersons.size()) - 1)];
}

// The moment between a window's check and its save, in which other users go on working.
void SoakRunner::pauseBeforeSave()
{
    // Only Mixed mode sleeps, for 0 to 10000 microseconds, widening the window in which another
    // client may change the balance the check saw.
    if (m_mode == SoakMode::Mixed)
        std::this_thread::sleep_for(std::chrono::microseconds(randomInt(0, 10000)));
}

double SoakRunner::balance(const QString &storageId, const QString &itemId)
{
    return m_services.dm.myRetKCCount(storageId, itemId).toDouble();
}

// All of what is left (the last units), one unit, or something in between.
double SoakRunner::outboundQuantity(const QString &storageId, const QString &itemId)
{
    // The balance is truncated to a whole number. In SavesOnly mode, or with 0 or 1 unit left, one
    // unit is asked for, so an empty balance still gets a request of one. With 4 left, case 0
    // takes all 4, case 1 takes 1, and otherwise 1 to 4 is drawn.
    const int left = int(balance(storageId, itemId));
    if (m_mode == SoakMode::SavesOnly || left <= 1)
        return 1;
    switch (randomInt(0, 2)) {
    case 0: return left;
    case 1: return 1;
    default: return randomInt(1, left);
    }
}

QStringList SoakRunner::column(const QString &statement, const QVariantList &values)
{
    // Collects the first column of every result row as text; the callers pass single-column
    // selects.
    QStringList found;
    QSqlQuery query = m_services.dm.select(statement, values);
    while (query.next())
        found << query.value(0).toString();
    return found;
}

SoakRunner::Outcome SoakRunner::purchase()
{
    const int storage = m_mode == SoakMode::SavesOnly ? 0 : randomStorage();
    LineGridModel lines(QStringList(9), PurchaseIn::kColumnCount);
    int line = 0;
    // Purchases may name any item, stocked or not, and so also make the first movement of an item
    // into a storage.
    for (const SoakItem &item : randomItems(randomInt(1, 3), false))
        fillSoakLine(lines, ++line, PurchaseIn::ItemId, item, m_mode == SoakMode::SavesOnly ? 1 : randomInt(1, 5));
    PurchaseIn::Header header;
    header.supplierId = m_catalogue.supplierId;
    header.purchaser = header.handler = randomPerson().name;
    header.storageId = m_catalogue.storageIds[storage];
    header.storageName = m_catalogue.storageNames[storage];
    header.date = kSoakLoginDate;
    // A true result from check means the input was refused, and nothing is saved; each document
    // operation below follows this convention.
    if (PurchaseIn::check(m_services, header, lines))
        return Outcome::Refused;
    pauseBeforeSave();
    PurchaseIn::save(m_services, header, lines);
    return Outcome::Saved;
}

SoakRunner::Outcome SoakRunner::loan()
{
    return takeOut(IssueDocument::loan(), false);
}

SoakRunner::Outcome SoakRunner::requisition()
{
    return takeOut(IssueDocument::requisition(), false);
}

SoakRunner::Outcome SoakRunner::damage()
{
    return takeOut(IssueDocument::damage(), false);
}

SoakRunner::Outcome SoakRunner::returnToSupplier()
{
    return takeOut(IssueDocument::returnToSupplier(), false);
}

SoakRunner::Outcome SoakRunner::overdrawnTakeOut()
{
    const IssueDocument::Kind kinds[] = {IssueDocument::loan(), IssueDocument::requisition(),
                                         IssueDocument::damage(), IssueDocument::returnToSupplier()};
    // Picks one of the four outbound kinds with equal chance and makes it overdraw.
    return takeOut(kinds[randomInt(0, 3)], true);
}

// A loan, requisition, write-off or return to supplier of 1–3 items out of one storage.
// With `overdraw` its first line asks for one more than the balance, which the save must
// refuse unless stock arrived meanwhile.
SoakRunner::Outcome SoakRunner::takeOut(const IssueDocument::Kind &kind, bool overdraw)
{
    const bool savesOnly = m_mode == SoakMode::SavesOnly;
    const int storage = savesOnly ? 0 : randomStorage();
    const SoakPerson &person = randomPerson();
    IssueDocument::Header header;
    header.storageId = m_catalogue.storageIds[storage];
    header.storageName = m_catalogue.storageNames[storage];
    header.date = kSoakLoginDate;
    header.person = header.approver = header.handler = person.name;
    header.department = person.department;
    header.supplierId = m_catalogue.supplierId;
    header.supplierName = kSoakSupplier;
    LineGridModel lines(QStringList(10), kind.columns.count);
    int line = 0;
    // In SavesOnly mode only stocked items are taken out, and only from the first storage, where
    // they got opening stock.
    for (const SoakItem &item : randomItems(randomInt(1, 3), savesOnly)) {
        // Only the first line overdraws, by one unit above the balance read now; with 3 in stock
        // it asks for 4. Later lines use the usual outbound quantity.
        const double quantity = overdraw && line == 0 ? balance(header.storageId, item.id) + 1
                                                      : outboundQuantity(header.storageId, item.id);
        fillSoakLine(lines, ++line, kind.columns.itemId, item, quantity);
        // A negative loanDays column means the kind has no loan term; kinds with one get seven
        // days.
        if (kind.columns.loanDays >= 0)
            lines.setCell(line, kind.columns.loanDays, QStringLiteral("7"));
    }
    if (IssueDocument::check(m_services, kind, header, lines))
        return Outcome::Refused;
    pauseBeforeSave();
    IssueDocument::save(m_services, kind, header, lines);
    return Outcome::Saved;
}

SoakRunner::Outcome SoakRunner::loanReturn()
{
    return giveBack(false);
}

SoakRunner::Outcome SoakRunner::overReturn()
{
    return giveBack(true);
}

// A return of 1–2 open loan or requisition lines of one person, each giving back some
// or all of what is still out; with `tooMuch` the first line gives back one more.
SoakRunner::Outcome SoakRunner::giveBack(bool tooMuch)
{
    // Loan returns and requisition returns are chosen with equal chance.
    const LoanReturn::IssueKind kind = randomInt(0, 1) ? LoanReturn::IssueKind::Loan
                                                       : LoanReturn::IssueKind::Requisition;
    LoanReturn::Header header;
    header.returner = randomPerson().name;
    header.handler = header.returner;
    header.date = kSoakLoginDate;
    // Lists the returner's open lines of this kind with the statement LoanReturn builds; with
    // none, there is nothing to return.
    const BoundStatement open = LoanReturn::openIssueLines(kind, header.returner, QString(), {}, m_services.dm.engine());
    QList<QSqlRecord> openLines;
    QSqlQuery query = m_services.dm.select(open.text, open.values);
    while (query.next())
        openLines << query.record();
    if (openLines.isEmpty())
        return Outcome::NothingToDo;
    // Shuffled so that the first one or two lines taken below are a random pick.
    std::shuffle(openLines.begin(), openLines.end(), m_random);

    LineGridModel lines(QStringList(9), LoanReturn::kColumnCount);
    // One or two lines, but never more than are open.
    const int lineCount = int(std::min<qsizetype>(openLines.size(), randomInt(1, 2)));
    for (int line = 1; line <= lineCount; ++line) {
        const QSqlRecord &record = openLines[line - 1];
        // Copies the open line's fields into the grid through a lookup by column name.
        LoanReturn::writeLine(lines, line, kind, [&record](const QString &name) { return record.value(name); }, false);
        const int stillOut = int(record.value(QStringLiteral("SYCount")).toDouble());
        // SYCount is what is still out. Each line gives back 1 up to that amount, and with tooMuch
        // the first line gives back one more: 3 still out gives 4. max keeps the range valid when
        // less than one unit shows as out.
        const int quantity = tooMuch && line == 1 ? stillOut + 1 : randomInt(1, std::max(stillOut, 1));
        lines.setCell(line, Quantity, QString::number(quantity));
    }
    if (LoanReturn::check(m_services, header, lines))
        return Outcome::Refused;
    pauseBeforeSave();
    LoanReturn::save(m_services, header, lines);
    return Outcome::Saved;
}

SoakRunner::Outcome SoakRunner::transfer()
{
    const bool savesOnly = m_mode == SoakMode::SavesOnly;
    const int source = savesOnly ? 0 : randomStorage();
    // Adding an offset of 1 up to count-1 and wrapping keeps the destination apart from the
    // source: with three storages and source 2, offset 1 gives 0 and offset 2 gives 1.
    const int destination = (source + randomInt(1, int(m_catalogue.storageIds.size()) - 1))
                            % int(m_catalogue.storageIds.size());
    Transfer::Header header;
    header.sourceId = m_catalogue.storageIds[source];
    header.sourceName = m_catalogue.storageNames[source];
    header.destinationId = m_catalogue.storageIds[destination];
    header.destinationName = m_catalogue.storageNames[destination];
    header.handler = randomPerson().name;
    header.date = kSoakLoginDate;
    LineGridModel lines(QStringList(9), Transfer::kColumnCount);
    int line = 0;
    for (const SoakItem &item : randomItems(randomInt(1, 3), savesOnly))
        fillSoakLine(lines, ++line, ItemId, item, outboundQuantity(header.sourceId, item.id));
    if (Transfer::check(m_services, header, lines))
        return Outcome::Refused;
    pauseBeforeSave();
    Transfer::save(m_services, header, lines);
    return Outcome::Saved;
}

SoakRunner::Outcome SoakRunner::surplus()
{
    const int storage = m_mode == SoakMode::SavesOnly ? 0 : randomStorage();
    SurplusIn::Header header;
    header.storageId = m_catalogue.storageIds[storage];
    header.storageName = m_catalogue.storageNames[storage];
    header.approver = header.handler = randomPerson().name;
    header.date = kSoakLoginDate;
    LineGridModel lines(QStringList(9), SurplusIn::kColumnCount);
    int line = 0;
    // Surplus books 1 to 3 units of any item, stocked or not, into the storage, in both modes.
    for (const SoakItem &item : randomItems(randomInt(1, 2), false))
        fillSoakLine(lines, ++line, ItemId, item, randomInt(1, 3));
    if (SurplusIn::check(header, lines))
        return Outcome::Refused;
    pauseBeforeSave();
    SurplusIn::save(m_services, header, lines);
    return Outcome::Saved;
}

SoakRunner::Outcome SoakRunner::request()
{
    const SoakPerson &applicant = randomPerson();
    Request::Header header;
    header.applicant = header.handler = applicant.name;
    header.department = applicant.department;
    header.date = kSoakLoginDate;
    LineGridModel lines(QStringList(9), Request::kColumnCount);
    int line = 0;
    // Requests name no storage and carry 1 to 5 units of any item.
    for (const SoakItem &item : randomItems(randomInt(1, 2), false))
        fillSoakLine(lines, ++line, ItemId, item, randomInt(1, 5));
    if (Request::check(header, lines))
        return Outcome::Refused;
    pauseBeforeSave();
    Request::save(m_services, header, lines);
    return Outcome::Saved;
}

// A new count for a live line or a balance: small enough that a line often goes below
// what was returned of it or a balance below what was taken since.
SoakRunner::Outcome SoakRunner::changeCount()
{
    // Each table is drawn with equal chance, so the balances in UWare come up one time in six.
    const QString table = kCountTables[randomInt(0, int(kCountTables.size()) - 1)];
    const bool balances = table == QStringLiteral("UWare");
    const QStringList rows = column(balances ? QStringLiteral("select ID from UWare order by ID")
                                             : QStringLiteral("select ID from %1 where theDel=0 order by ID").arg(table));
    if (rows.isEmpty())
        return Outcome::NothingToDo;
    const QString row = rows[randomInt(0, int(rows.size()) - 1)];
    // Balances may be set anywhere from 0 to 8, lines from 1 to 6; a line is never set to zero
    // here.
    const int newCount = balances ? randomInt(0, 8) : randomInt(1, 6);
    // A true result means the correction was refused, and nothing changed.
    if (LineCorrections::changeCount(m_services, table, row.toInt(), QString::number(newCount)))
        return Outcome::Refused;
    return Outcome::Changed;
}

SoakRunner::Outcome SoakRunner::deleteLine()
{
    // Any query kind may be drawn; its lines table supplies the live rows to pick from.
    const QueryKind &kind = queryKinds()[randomInt(0, int(queryKinds().size()) - 1)];
    const QStringList rows = column(QStringLiteral("select ID from %1 where theDel=0 order by ID").arg(kind.lines));
    if (rows.isEmpty())
        return Outcome::NothingToDo;
    // The scope prefix calls the free deleteLine, not this member of the same name.
    if (::deleteLine(m_services, kind, rows[randomInt(0, int(rows.size()) - 1)].toInt()))
        return Outcome::Refused;
    return Outcome::Changed;
}

// Mostly a document whose lines are all deleted; otherwise any live one, which must be
// refused while it has live lines.
SoakRunner::Outcome SoakRunner::deleteDocument()
{
    const QueryKind &kind = queryKinds()[randomInt(0, int(queryKinds().size()) - 1)];
    // First looks for live headers with no live lines left, the ones a delete can remove.
    QStringList numbers = column(
        QStringLiteral("select theNum from %1 H where theDel=0 and not exists "
                       "(select 1 from %2 L where L.theNum=H.theNum and L.theDel=0) order by ID")
            .arg(kind.header, kind.lines));
    // One time in four, or when no header has all its lines deleted, any live header is taken
    // instead, often one that still has live lines.
    if (numbers.isEmpty() || randomInt(0, 3) == 0)
        numbers = column(QStringLiteral("select theNum from %1 where theDel=0 order by ID").arg(kind.header));
    if (numbers.isEmpty())
        return Outcome::NothingToDo;
    // The scope prefix calls the free deleteDocument, not this member of the same name.
    if (::deleteDocument(m_services, kind, numbers[randomInt(0, int(numbers.size()) - 1)]))
        return Outcome::Refused;
    return Outcome::Changed;
}
