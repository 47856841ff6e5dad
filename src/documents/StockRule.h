#pragma once

#include "ui/AppServices.h"

#include <QString>

// The stock rule of the saves, applied to a change of a saved line (a count change, a
// line delete): with negative stock not allowed, no change may take the balance of an
// item in a storage below zero. Call it inside the transaction that makes the change.
bool stockAllows(AppServices &services, const QString &storageId, const QString &itemId, double change);
