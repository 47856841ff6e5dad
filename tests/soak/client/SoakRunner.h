#pragma once

#include "SoakData.h"
#include "documents/IssueDocument.h"
#include "ui/AppServices.h"

#include <QString>
#include <random>

class LineGridModel;

// What one client did. A refusal is a check that turned the operation down or an
// InputError; a failure is any other exception (a lock, a deadlock, a broken unique
// index): the program should never show one.
struct SoakTallies {
    int operations = 0;
    int saves = 0;     // documents saved
    int changes = 0;   // count changes, line and document deletes that went through
    int refusals = 0;
    int failures = 0;
};

// The one line a client prints for its parent: "SOAK operations=… saves=… …".
QString tallyLine(const SoakTallies &tallies);

enum class SoakMode {
    Mixed,     // every operation, refused ones included
    SavesOnly, // document saves of one unit from the stocked items, for the benchmark
};

// Runs random operations through the program's own save, correction and delete
// functions, as the windows call them, on the soak master data.
class SoakRunner {
public:
    SoakRunner(AppServices &services, SoakMode mode, quint32 seed);

    // One operation chosen at random, its outcome tallied. Failures are reported on
    // standard error.
    void runOne();
    const SoakTallies &tallies() const { return m_tallies; }

private:
    enum class Outcome { Saved, Changed, Refused, NothingToDo };
    using Operation = Outcome (SoakRunner::*)();
    struct Choice {
        const char *name;
        int weight;
        bool save;
        Operation run;
    };
    static const QList<Choice> &choices();
    const Choice &chooseOperation();
    void tally(Outcome outcome);
    void reportFailure(const char *operation, const QString &text);

    Outcome purchase();
    Outcome loan();
    Outcome requisition();
    Outcome damage();
    Outcome returnToSupplier();
    Outcome overdrawnTakeOut();
    Outcome loanReturn();
    Outcome overReturn();
    Outcome transfer();
    Outcome surplus();
    Outcome request();
    Outcome changeCount();
    Outcome deleteLine();
    Outcome deleteDocument();

    Outcome takeOut(const IssueDocument::Kind &kind, bool overdraw);
    Outcome giveBack(bool tooMuch);

    void pauseBeforeSave();
    int randomInt(int low, int high);
    int randomStorage();
    // Distinct items in random order, so two clients often take the same items in
    // opposite orders.
    QList<SoakItem> randomItems(int count, bool stockedOnly);
    const SoakPerson &randomPerson();
    double outboundQuantity(const QString &storageId, const QString &itemId);
    double balance(const QString &storageId, const QString &itemId);
    // The first column of every row, in the order the statement gives.
    QStringList column(const QString &statement, const QVariantList &values = {});

    AppServices &m_services;
    SoakMode m_mode;
    std::mt19937 m_random;
    SoakCatalogue m_catalogue;
    SoakTallies m_tallies;
};

// Fills the cells every document line has and the item ID in `itemIdColumn`.
void fillSoakLine(LineGridModel &lines, int line, int itemIdColumn, const SoakItem &item, double quantity);
