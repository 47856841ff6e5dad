#pragma once

#include "store/ArticleCondition.h"

#include <QString>

class QPagedPaintDevice;
class QWidget;
class TfrmDM;
struct AppServices;

// Item labels: the Code 39 labels of the items of a condition, one per 60 × 30 mm page
// or three across on A4, and the QR label of one item.

enum class LabelSheet { Small, A4 }; // frxR_TM, frxR_TMA4

// The address of an item's page on the web service at `serviceAddress`: that address
// without a trailing "/", "/i/", and the code percent-encoded as one path segment, so
// that a code with "/", "?", "#", spaces or Chinese opens its own page.
QString itemPageAddress(const QString &serviceAddress, const QString &code);

// Draws the barcode labels of every item of the condition, in the table's order, onto
// `device`. Returns the names of the items whose code Code 39 cannot hold: their labels
// carry no barcode. With a `linkAddress` (AppContext::LabelLinkAddress), every label also
// carries a QR symbol of its item's page on the service at that address.
QStringList renderBarcodeLabels(TfrmDM &dm, const ArticleCondition &condition, LabelSheet sheet,
                                QPagedPaintDevice &device, const QString &linkAddress = {});

// PrintWPTM and PrintWPTMA4: say which items get no barcode, then show the preview; the
// labels link to the items' pages as the settings say.
void PrintWPTM(AppServices &services, QWidget *parent, const ArticleCondition &condition);
void PrintWPTMA4(AppServices &services, QWidget *parent, const ArticleCondition &condition);

// The six values of the QR label, as the item query shows them.
struct QrLabelValues {
    QString code, category, name, standard, unit, price;
};

// The six lines "编码：…" to "单价：…" joined by CR LF.
QString qrText(const QrLabelValues &values);

// What the QR label's symbol holds: the item's page on the service at `linkAddress`, or
// without one the six lines of qrText.
QString qrLabelText(const QString &linkAddress, const QrLabelValues &values);

// folder/Image/<code>.bmp (folder: the cache folder), with any path separator of the code replaced, so the file
// stays in the Image folder.
QString qrPictureFile(const QString &folder, const QString &code);

// Writes the QR symbol of `text` (GBK bytes, level Q) as a 32-bit BMP: version 10, or
// the smallest larger version that holds the text. Creates the folder. Returns empty
// text on success, else what went wrong.
QString my2wm(const QString &text, const QString &fileName);

// Writes the QR picture of qrLabelText and draws the QR label onto `device`; returns
// my2wm's failure.
QString renderQrLabel(const QString &folder, const QrLabelValues &values, QPagedPaintDevice &device,
                      const QString &linkAddress = {});

// "二维码": writes the QR picture and shows the label's preview, or the failure; the
// symbol links to the item's page as the settings say.
void printQrLabel(AppServices &services, QWidget *parent, const QrLabelValues &values);
