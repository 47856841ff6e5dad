/*
 * Turns each filter kind into a bound SQL condition and fills the filters' lookup lists, wiring
 * any department list to refill the person list whose caption it names.
 */
#include "queries/ListFilter.h"

#include "store/LookupModel.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "ui/LookupComboBox.h"

ListFilter lookupFilter(const QString &caption, const QString &column,
                        std::unique_ptr<LookupModel> (TfrmDM::*lookup)())
{
    // The member pointer is captured and called only later, on whichever data module the window
    // passes to `lookup`.
    return {caption, FilterKind::Lookup, {column}, [lookup](TfrmDM &dm) { return (dm.*lookup)(); }};
}

SqlCondition filterCondition(const ListFilter &filter, const FilterValue &value)
{
    switch (filter.kind) {
    case FilterKind::Text: {
        SqlCondition condition;
        QStringList alternatives;
        for (const QString &column : filter.columns) {
            alternatives << likeCondition(column);
            // Each column's LIKE has its own placeholder, so the text is bound once per column:
            // two columns give two copies of containing(text).
            condition.values << containing(value.text);
        }
        condition.text = QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
        condition.onLines = filter.onLines;
        return condition;
    }
    case FilterKind::Lookup:
        return {QStringLiteral("(%1=?)").arg(filter.columns.value(0)), {value.text}, filter.onLines};
    case FilterKind::Dates:
        return {QStringLiteral("(%1>=?) AND (%1<=?)").arg(filter.columns.value(0)),
                {value.text, value.to}, filter.onLines};
    }
    return {};
}

void fillFilterLookups(const QList<ListFilter> &filters, const QList<LookupComboBox *> &lookups, TfrmDM &dm)
{
    for (qsizetype index = 0; index < filters.size(); ++index) {
        LookupComboBox *list = lookups.value(index);
        if (list && filters[index].lookup)
            list->setLookup(filters[index].lookup(dm));
    }
    // Runs after every list is filled; a department is matched to its persons filter by exact
    // caption.
    for (qsizetype index = 0; index < filters.size(); ++index) {
        const QString persons = filters[index].refillsPersonsOf;
        LookupComboBox *departments = lookups.value(index);
        for (qsizetype target = 0; !persons.isEmpty() && target < filters.size(); ++target) {
            LookupComboBox *people = lookups.value(target);
            if (filters[target].caption != persons || !departments || !people)
                continue;
            // `dm` is captured by reference, so the data module must outlive these lookup
            // controls.
            QObject::connect(departments, &QComboBox::activated, people, [&dm, departments, people] {
                people->setLookup(dm.DBComPerson(departments->currentText()));
            });
        }
    }
}
