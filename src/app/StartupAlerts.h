#pragma once

#include <QString>
#include <QWidget>

#include <functional>

struct AppContext;
class TfrmDM;

// The start-up alerts: at the first showing of the main window, after the default
// settings are loaded, the lists of overdue loans and of stock outside its limits open
// by themselves when the user asked for them and there is something to show.

// Which alerts fire. Each is true only when its setting is on and at least one row
// would be listed. Each asks with exactly the conditions of the list it opens — the loan
// list on "超出归还天数", the stock list on its warning buttons (StockQuery's
// kBelowMinimumState and kAboveMaximumState) — storage restriction included, so it
// never opens an empty list.
struct StartupAlerts {
    bool overdueLoans = false;
    bool belowMinimum = false;
    bool aboveMaximum = false;
};
StartupAlerts decideStartupAlerts(TfrmDM &dm, const AppContext &context);

// Makes a stock list window with the state button `state` chosen (which runs its
// search) and returns it for the main window to show; the stock list registers it with
// TfrmMain::setStockListOpener. Each stock alert gets a window of its own.
using StockListOpener = std::function<QWidget *(const QString &state)>;
