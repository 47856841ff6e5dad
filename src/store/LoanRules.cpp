/*
 * Builds the overdue condition, using daysUntilToday for the engine's own count of days since
 * myDate.
 */
#include "store/LoanRules.h"

#include "store/SqlDialect.h"

QString overdueLoanCondition(SqlEngine engine)
{
    return QStringLiteral("(%1 > theGH) AND (theCount<>GHCount)").arg(daysUntilToday(engine, QStringLiteral("myDate")));
}
