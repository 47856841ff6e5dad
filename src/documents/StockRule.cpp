/*
 * Lets through any increase, and any change at all when negative stock is allowed; otherwise the
 * item's current balance in the storage (read as 0 when it does not parse) plus the change must
 * not round below zero, e.g. balance 2 with change -3 is refused.
 */
#include "documents/StockRule.h"

#include "store/AppContext.h"
#include "store/Numbers.h"
#include "store/TfrmDM.h"

bool stockAllows(AppServices &services, const QString &storageId, const QString &itemId, double change)
{
    if (services.context.AllowNegativeStock || change >= 0)
        return true;
    const double balance = parseNumber(services.dm.myRetKCCount(storageId, itemId)).value_or(0);
    return roundMoney(balance + change) >= 0;
}
