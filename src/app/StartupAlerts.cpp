#include "app/StartupAlerts.h"

#include "queries/OverviewLists.h"
#include "stock/StockQuery.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"

namespace {

bool anyRow(TfrmDM &dm, const BoundStatement &statement)
{
    return dm.select(statement.text, statement.values).next();
}

// Stock rows of the user's storages (all when none are listed) in a warning state.
BoundStatement stockWarningRows(const AppContext &context, const QString &state)
{
    ListConditions conditions;
    conditions.add(storageCondition(QStringLiteral("SName"), context.UserStorages, StorageRule::WhenListed));
    conditions.add(SqlCondition{StockQuery::stateCondition(state)});
    ListStatement stock;
    stock.from = QStringLiteral(" from (UWare INNER JOIN SStorage ON UWare.SID = SStorage.ID) "
                                "INNER JOIN UArticle ON UWare.AID = UArticle.ID");
    stock.where = QStringLiteral(" WHERE (UWare.ID > 0)");
    return stock.anyRowStatement(conditions);
}

// Loans still out are mostly recent, the years of old loans mostly returned. SQLite walks
// the loans in the order the list joins them, oldest first, so it is sent to the newest:
// the answer then costs the same in year one and year twenty. A server plans the search
// itself, and an order would only bind it to a worse plan when no loan is overdue.
QString newestLoansFirst(SqlEngine engine)
{
    return engine == SqlEngine::SQLite ? QStringLiteral("UOut_JC.ID DESC") : QString();
}

} // namespace

StartupAlerts decideStartupAlerts(TfrmDM &dm, const AppContext &context)
{
    StartupAlerts alerts;
    if (context.RemindOverdueLoans) {
        const ListStatement loans = overviewConfig(OverviewKind::Loan, dm.engine()).statement;
        alerts.overdueLoans = anyRow(dm, loans.anyRowStatement(overdueLoanConditions(context.UserStorages, dm.engine()),
                                                               newestLoansFirst(dm.engine())));
    }
    if (context.WarnBelowMin)
        alerts.belowMinimum = anyRow(dm, stockWarningRows(context, StockQuery::kBelowMinimumState));
    if (context.WarnAboveMax)
        alerts.aboveMaximum = anyRow(dm, stockWarningRows(context, StockQuery::kAboveMaximumState));
    return alerts;
}
