#pragma once

#include "queries/ListStatement.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LookupComboBox;
class LookupModel;
class TfrmDM;

// One filter of a search, as the lists and the document query windows describe it: a
// check box and a text box, a lookup list or two date pickers.

enum class FilterKind { Text, Lookup, Dates };

struct ListFilter {
    QString caption; // of the check box, exact ("编       号")
    FilterKind kind;
    // Text: the columns compared with LIKE, any of them matching; Lookup: the column
    // equal to the chosen text; Dates: the date column.
    QStringList columns;
    // Fills a Lookup filter's list when the window is made; without it the list stays
    // empty until a department filter refills it.
    std::function<std::unique_ptr<LookupModel>(TfrmDM &)> lookup = {};
    // A Lookup of departments: the caption of the Lookup filter that picking here
    // refills with the department's persons.
    QString refillsPersonsOf = {};
    // The columns compared are the lines' or the items' (not the document header's).
    bool onLines = false;
};

// A Lookup filter on `column` whose list comes from the data module's `lookup`.
ListFilter lookupFilter(const QString &caption, const QString &column,
                        std::unique_ptr<LookupModel> (TfrmDM::*lookup)());

// The state of one filter as the controls hold it: ticked, and the text, the chosen
// text or (Dates) the from and to dates as "yyyy-MM-dd".
struct FilterValue {
    bool ticked = false;
    QString text = {};
    QString to = {};
};

// The condition of one ticked filter: a text filter matches its text anywhere in any of
// its columns ("%" and "_" typed act as wildcards), a lookup the chosen text, dates
// both ends included.
SqlCondition filterCondition(const ListFilter &filter, const FilterValue &value);

// Fills the lookup lists of a window's filters (`lookups`: per filter its list control,
// or nullptr) and makes picking a department refill the persons of the filter it names.
void fillFilterLookups(const QList<ListFilter> &filters, const QList<LookupComboBox *> &lookups, TfrmDM &dm);
