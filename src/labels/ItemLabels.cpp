/*
 * Prints item labels in two ways: Code 39 barcode sheets for the items that match an article
 * condition, and a QR label for one item. For barcodes, labelTemplate picks the small or A4
 * template, choosing the variant with an item-page symbol when a link address is set.
 * barcodeLabelData then reads the matching UArticle rows into the template's master data set, and
 * unencodable lists the items whose theNum Code 39 cannot hold. For a QR label, qrLabelText
 * decides what the symbol holds, my2wm writes it as a BMP named by qrPictureFile, and drawQrLabel
 * renders a one-row data set that points at that file, so the picture must be written before the
 * label is drawn.
 */
#include "labels/ItemLabels.h"

#include "labels/QRCode.h"
#include "reports/Code39.h"
#include "reports/LabelTemplates.h"
#include "reports/ReportRenderer.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/AppServices.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStringEncoder>
#include <QUrl>

namespace {

// The same level goes to the capacity lookup in qrVersionFor and to the symbol in my2wm, so the
// version chosen is sized for the level that is actually written.
const int kLevelQ = 2;
// The first version qrVersionFor tries; no symbol is made smaller than this.
const int kLabelVersion = 10;

ReportTemplate labelTemplate(LabelSheet sheet, const QString &linkAddress)
{
    // The same emptiness test is made in barcodeLabelData, which adds the page column only in that
    // case, so the template variant and the data stay paired.
    const bool itemPageSymbol = !linkAddress.isEmpty();
    return sheet == LabelSheet::Small ? frxR_TM(itemPageSymbol) : frxR_TMA4(itemPageSymbol);
}

// The items of the condition; with a link address each row also holds its item's page.
ReportData barcodeLabelData(TfrmDM &dm, const ArticleCondition &condition, const QString &setName,
                            const QString &linkAddress)
{
    // The condition's clauses each begin with " AND", so they follow the fixed (ID>0). Its values
    // bind to the '?' placeholders in order.
    QSqlQuery query = dm.select(QStringLiteral("select * from  UArticle Where (ID>0) ") + condition.clauses
                                    + QStringLiteral(" order by ID"),
                                condition.values);
    DataSet items = DataSet::fromQuery(query);
    if (!linkAddress.isEmpty()) {
        // The column name is added once and one value is appended to each row, so every row stays
        // as wide as the column list.
        items.columns << kItemPageColumn;
        for (qsizetype row = 0; row < items.rows.size(); ++row)
            items.rows[row] << itemPageAddress(linkAddress, items.value(row, QStringLiteral("theNum")).toString());
    }
    ReportData data;
    data.sets.insert(setName, items);
    return data;
}

QStringList unencodable(const DataSet &items)
{
    QStringList names;
    for (qsizetype row = 0; row < items.rows.size(); ++row) {
        if (!code39CanEncode(items.value(row, QStringLiteral("theNum")).toString()))
            names << items.value(row, QStringLiteral("AName")).toString();
    }
    return names;
}

void printBarcodeLabels(AppServices &services, QWidget *parent, const ArticleCondition &condition, LabelSheet sheet)
{
    const QString &linkAddress = services.context.LabelLinkAddress;
    const ReportTemplate report = labelTemplate(sheet, linkAddress);
    const ReportData data = barcodeLabelData(services.dm, condition, report.masterDataSet, linkAddress);
    // The check runs on the same data set that is printed, so the listed names are exactly the
    // labels that print without a barcode.
    const QStringList refused = unencodable(data.sets.value(report.masterDataSet));
    if (!refused.isEmpty())
        services.dialogs.information(parent,
                                     QStringLiteral("以下物品的编码含有条码不能表示的字符（只能用数字、大写字母和 -. $/+%），"
                                                    "标签上不打印条码：\n")
                                         + refused.join(QLatin1Char('\n')),
                                     kProgramTitle);
    // The template and data are captured by reference, so the preview may call the callback only
    // while this function is still running.
    services.dialogs.printPreview(parent, QStringLiteral("物品条码"), [&report, &data](QPrinter *printer) {
        ReportRenderer(report, data).print(*printer);
    });
}

// The smallest version from 10 on whose level Q holds `bytes` bytes; 0 when none does.
int qrVersionFor(qsizetype bytes)
{
    // The loop returns the first version, from 10 upward, whose Q-level byte capacity reaches the
    // byte count. For example, a text that overflows version 10 but fits version 11 gets 11. If no
    // version up to MaxVersion is large enough, the result is 0.
    for (int version = kLabelVersion; version <= QrEncoder::MaxVersion; ++version) {
        if (QrEncoder::characterCapacity(version, kLevelQ, QrEncoder::Byte) >= bytes)
            return version;
    }
    return 0;
}

} // namespace

QString itemPageAddress(const QString &serviceAddress, const QString &code)
{
    QString address = serviceAddress;
    // Every trailing slash is removed, so exactly one slash comes before "i". For example, "S//"
    // with code "A/1 B" gives "S/i/A%2F1%20B". An empty service address gives "/i/…".
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address + QStringLiteral("/i/") + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

QStringList renderBarcodeLabels(TfrmDM &dm, const ArticleCondition &condition, LabelSheet sheet,
                                QPagedPaintDevice &device, const QString &linkAddress)
{
    // This does the same work as printBarcodeLabels, but onto a caller's device, and it returns
    // the refused names instead of showing them; the labels are drawn first.
    const ReportTemplate report = labelTemplate(sheet, linkAddress);
    const ReportData data = barcodeLabelData(dm, condition, report.masterDataSet, linkAddress);
    ReportRenderer(report, data).print(device);
    return unencodable(data.sets.value(report.masterDataSet));
}

void PrintWPTM(AppServices &services, QWidget *parent, const ArticleCondition &condition)
{
    printBarcodeLabels(services, parent, condition, LabelSheet::Small);
}

void PrintWPTMA4(AppServices &services, QWidget *parent, const ArticleCondition &condition)
{
    printBarcodeLabels(services, parent, condition, LabelSheet::A4);
}

QString qrText(const QrLabelValues &values)
{
    // The fixed order of these six parts is the order of the lines in the symbol.
    return QStringList{QStringLiteral("编码：") + values.code,     QStringLiteral("分类：") + values.category,
                       QStringLiteral("名称：") + values.name,     QStringLiteral("规格：") + values.standard,
                       QStringLiteral("单位：") + values.unit,     QStringLiteral("单价：") + values.price}
        .join(QStringLiteral("\r\n"));
}

QString qrLabelText(const QString &linkAddress, const QrLabelValues &values)
{
    // With a link address the symbol holds only the item's page address, not the six values.
    return linkAddress.isEmpty() ? qrText(values) : itemPageAddress(linkAddress, values.code);
}

QString qrPictureFile(const QString &folder, const QString &code)
{
    QString name = code;
    // Forward slashes, backslashes and NUL characters become '_'; for example, code "A/B\C" gives
    // "A_B_C.bmp". The folder is joined without a separator, so it must end with one.
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull())
            c = QLatin1Char('_');
    }
    return folder + QStringLiteral("Image/") + name + QStringLiteral(".bmp");
}

QString my2wm(const QString &text, const QString &fileName)
{
    // The text is encoded only once. The same bytes both choose the version and are passed to
    // setCode, so the capacity check applies to exactly what gets encoded.
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(text);
    const int version = qrVersionFor(bytes.size());
    // No file is written when the text does not fit.
    if (version == 0)
        return QStringLiteral("二维码 内容太长，无法生成！");
    // The Image subfolder may not exist yet; if it cannot be made, the reason is returned and
    // nothing is encoded.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return QStringLiteral("无法创建文件夹：") + QFileInfo(fileName).absolutePath();
    // The symbol repaints on every property change. Because the level, magnification and version
    // are set before the code, the code is encoded with them; a magnification of 1 gives one pixel
    // per module.
    TQRCode symbol;
    symbol.setEclevel(kLevelQ);
    symbol.setPxmag(1);
    symbol.setVersion(version);
    symbol.setSymbolPicture(TQRCode::picBMP);
    symbol.setMatch(true);
    symbol.setUsejis(false);
    symbol.setCode(bytes);
    symbol.setBackColor(Qt::white);
    symbol.setSymbolColor(Qt::black);
    symbol.setAngle(0);
    if (!symbol.saveBitmap(fileName))
        return QStringLiteral("无法写入文件：") + fileName;
    // An empty string means success; callers test for it with isEmpty.
    return {};
}

namespace {

void drawQrLabel(const QString &picture, const QrLabelValues &values, QPagedPaintDevice &device)
{
    // The Picture column holds the BMP's path rather than image data, so the file from my2wm must
    // exist when the label renders.
    DataSet row;
    row.columns = {QStringLiteral("Code"), QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Standard"),
                   QStringLiteral("Unit"), QStringLiteral("Price"), QStringLiteral("Picture")};
    row.rows = {{values.code, values.category, values.name, values.standard, values.unit, values.price, picture}};
    ReportData data;
    data.sets.insert(kQrLabelSet, row);
    ReportRenderer(frxR_ZDY(), data).print(device);
}

} // namespace

QString renderQrLabel(const QString &folder, const QrLabelValues &values, QPagedPaintDevice &device,
                      const QString &linkAddress)
{
    const QString picture = qrPictureFile(folder, values.code);
    // If my2wm fails, nothing is drawn on the device and its message is passed back.
    if (const QString failure = my2wm(qrLabelText(linkAddress, values), picture); !failure.isEmpty())
        return failure;
    drawQrLabel(picture, values, device);
    return {};
}

void printQrLabel(AppServices &services, QWidget *parent, const QrLabelValues &values)
{
    // The picture goes into the context's cache folder; on failure a warning is shown and no
    // preview opens.
    const QString picture = qrPictureFile(services.context.CacheDir, values.code);
    if (const QString failure = my2wm(qrLabelText(services.context.LabelLinkAddress, values), picture);
        !failure.isEmpty()) {
        services.dialogs.warning(parent, failure, kProgramTitle);
        return;
    }
    services.dialogs.printPreview(parent, QStringLiteral("二维码"), [&picture, &values](QPrinter *printer) {
        drawQrLabel(picture, values, *printer);
    });
}
