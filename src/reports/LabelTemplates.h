#pragma once

#include "reports/ReportTemplate.h"

// The item labels. The barcode labels print every column of UArticle for the chosen
// items from the data sets frxDB_TM and frxDB_TMA4; the QR label prints one row of
// frxDB_ZDY with the columns Code, Type, Name, Standard, Unit, Price and Picture (the
// file of the QR symbol).

// One 60 × 30 mm label per page: name, category, unit, standard (model), price and the
// Code 39 symbol of the item code. With `itemPageSymbol`, beside the barcode a QR symbol
// of the data set's column ItemPage, the address of the item's page.
ReportTemplate frxR_TM(bool itemPageSymbol = false);
// The same labels on A4: ten rows of three, filled row by row.
ReportTemplate frxR_TMA4(bool itemPageSymbol = false);

// The column the label sheets' QR symbols print.
inline const QString kItemPageColumn = QStringLiteral("ItemPage");
// The 90 × 35 mm QR label: the symbol on the left, six lines of the item on the right.
ReportTemplate frxR_ZDY();

inline const QString kQrLabelSet = QStringLiteral("frxDB_ZDY");
