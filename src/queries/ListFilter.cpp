#include "queries/ListFilter.h"

#include "store/LookupModel.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"

ListFilter lookupFilter(const QString &caption, const QString &column,
                        std::unique_ptr<LookupModel> (TfrmDM::*lookup)())
{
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
            condition.values << containing(value.text);
        }
        condition.text = QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
        return condition;
    }
    case FilterKind::Lookup:
        return {QStringLiteral("(%1=?)").arg(filter.columns.value(0)), {value.text}};
    case FilterKind::Dates:
        return {QStringLiteral("(%1>=?) AND (%1<=?)").arg(filter.columns.value(0)),
                {value.text, value.to}};
    }
    return {};
}
