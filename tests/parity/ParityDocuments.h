#pragma once

#include "support/TestDatabase.h"

// The documents the engine comparison runs on: master data, then documents of all nine
// kinds saved by the documents' own checks and saves, one line and one document deleted
// by the query windows' deletes. Amounts whose binary sums are not exact (0.1 + 0.2,
// 48890431.40 in three lines, 99999.99), names that sort one way by code point and
// another by pinyin, Latin names in both letter cases, dates across a year's end.
// Run on two databases it writes the same rows in the same order.
void saveParityDocuments(TestDatabase &db);

// The storages the user of the comparison may see: all of them.
QStringList parityStorages();
