#pragma once

#include "store/Schema.h"

#include <QString>

// The overdue rule of loan lines (UOut_JC_Bill joined with its UOut_JC header): more
// whole days have passed since the loan's date than its allowed days theGH, and it is
// not fully returned. Every list that marks overdue loans asks this one condition.
QString overdueLoanCondition(SqlEngine engine);
