// Item labels rendered to PDF and read back by outside readers: pdftoppm rasterises the
// pages at 300 dpi and zbarimg decodes the Code 39 and QR symbols.
#include "labels/ItemLabels.h"
#include "support/TestDatabase.h"
#include "store/Transaction.h"

#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QPrinter>
#include <QStringDecoder>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Fixture for label rendering: a test writes a PDF into the test database's folder and reads it
// back with command-line tools.
struct ItemLabels : ::testing::Test {
    TestDatabase db;
    QString pdf = db.folder.filePath("labels.pdf");

    // Each code is the prefix plus a two-digit index, so item 7 gets 2603150007 and the name 物品7;
    // all inserts commit in one transaction.
    void addItems(int count, const QString &prefix = QStringLiteral("26031500"))
    {
        Transaction transaction(db.dm.database());
        for (int i = 1; i <= count; ++i)
            addItem(prefix + QString::number(i).rightJustified(2, '0'), QStringLiteral("物品%1").arg(i));
        transaction.commit();
    }
    void addItem(const QString &code, const QString &name, const QString &type = QStringLiteral("五金"))
    {
        // Every item gets unit 个, standard M6 and price 1234.5, which the small label shows as
        // 1,234.50.
        db.dm.myESQL("insert into UArticle (theNum, AName, AType, AUnit, AStandard, APrice) values (?, ?, ?, '个', 'M6', 1234.5)",
                     {code, name, type});
    }
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // Waits up to 60 seconds and returns only standard output, so a tool that fails yields
        // empty or partial text and the comparisons fail.
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Rasterises every page at 300 dpi; the page images, first page first. The first page's
    // image and the PDF are kept in ARTICLE_SCREENSHOT_DIR, when set, for a person to look at.
    QStringList pages(const QString &name)
    {
        const QString prefix = db.folder.filePath(name);
        // pdftoppm writes one PNG per page, named after the prefix and the page number; listing
        // them by name gives page order.
        run("pdftoppm", {"-r", "300", "-png", pdf, prefix});
        QStringList files = QDir(db.folder.path()).entryList({name + "-*.png"}, QDir::Files, QDir::Name);
        for (QString &file : files)
            file = db.folder.filePath(file);
        const QString shots = qEnvironmentVariable("ARTICLE_SCREENSHOT_DIR");
        if (!shots.isEmpty() && !files.isEmpty()) {
            QDir().mkpath(shots);
            const auto keep = [&shots, &name](const QString &file, const char *suffix) {
                const QString kept = shots + "/" + name + suffix;
                // QFile::copy does not overwrite an existing file, so any earlier copy is removed
                // first.
                QFile::remove(kept);
                QFile::copy(file, kept);
            };
            keep(files.first(), ".png");
            keep(pdf, ".pdf");
        }
        return files;
    }
    static QStringList codes(const QString &page)
    {
        // With --quiet, zbarimg prints one line per symbol as type:data; sorting makes the result
        // independent of the order of detection.
        QStringList found = run("zbarimg", {"--quiet", "--nodbus", page}).split('\n', Qt::SkipEmptyParts);
        found.sort();
        return found;
    }
    // The page-size line of pdfinfo with runs of spaces collapsed, for example "170 x 85 pts".
    QString pageSize() { return run("pdfinfo", {pdf}).section("Page size:", 1).section('\n', 0, 0).simplified(); }
};

TEST_F(ItemLabels, ThreeItemsMakeThreeSmallPagesWithTheirCodesInOrder)
{
    addItem("2603150003", "扳手", "工具");
    addItem("2603150001", "订书机", "办公");
    addItem("2603150002", "回形针", "办公");
    {
        QPdfWriter writer(pdf);
        // An empty list means no item was refused.
        EXPECT_TRUE(renderBarcodeLabels(db.dm, {}, LabelSheet::Small, writer).isEmpty());
    }
    const QStringList files = pages("label-tm");
    ASSERT_EQ(files.size(), 3);
    // 170 × 85 points is the small label; there is one label per page.
    EXPECT_EQ(pageSize(), "170 x 85 pts");
    // The table's order, not the query's; no check character.
    EXPECT_EQ(codes(files[0]), QStringList{"CODE-39:2603150003"});
    EXPECT_EQ(codes(files[1]), QStringList{"CODE-39:2603150001"});
    EXPECT_EQ(codes(files[2]), QStringList{"CODE-39:2603150002"});
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("名称：扳手"))) << text.toStdString();
    // The price is printed with a thousands separator and two decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("单价：1,234.50"))) << text.toStdString();
}

TEST_F(ItemLabels, ThirtyOneItemsFillTwoA4Pages)
{
    addItems(31);
    {
        QPdfWriter writer(pdf);
        // The condition is an SQL fragment with its bound values; all 31 items have type 五金, so
        // all of them print: 30 on the first sheet and 1 on the second.
        renderBarcodeLabels(db.dm, {" AND (AType=?)", {QStringLiteral("五金")}}, LabelSheet::A4, writer);
    }
    const QStringList files = pages("label-tma4");
    ASSERT_EQ(files.size(), 2);
    QStringList expected;
    for (int i = 1; i <= 30; ++i)
        expected << "CODE-39:26031500" + QString::number(i).rightJustified(2, '0');
    EXPECT_EQ(codes(files[0]), expected);
    EXPECT_EQ(codes(files[1]), QStringList{"CODE-39:2603150031"});
}

// The A4 sheet is 3 × 10 labels of 69.33 × 29.7 mm.
const double kLabelWidth = 69.33;
const double kLabelHeight = 29.7;
// Millimetres per pixel at 300 dpi, about 0.0847, so a label is about 819 × 351 pixels.
const double kMillimetresPerPixel = 25.4 / 300;

// The label of the A4 sheet a point lies on, counted row by row from 0; in millimetres.
int labelAt(const QPointF &mm)
{
    // For example, the point (100, 40) mm lies in row int(40 / 29.7) = 1 and column int(100 /
    // 69.33) = 1, so it is label 1 × 3 + 1 = 4.
    return int(mm.y() / kLabelHeight) * 3 + int(mm.x() / kLabelWidth);
}

// The words of a PDF page with their boxes in millimetres from the page's top left.
QList<std::pair<QString, QRectF>> placedWords(const QString &pdf)
{
    QProcess pdftotext;
    // With -bbox, pdftotext writes an HTML page in which each word carries its box in points.
    pdftotext.start("pdftotext", {"-bbox", pdf, "-"});
    pdftotext.waitForFinished(60000);
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    // There are 72 points and 25.4 mm to the inch.
    const double mmPerPoint = 25.4 / 72;
    QList<std::pair<QString, QRectF>> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(html)) {
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.append({match.captured(5), QRectF(topLeft * mmPerPoint, bottomRight * mmPerPoint)});
    }
    return words;
}

// Thirty items fill one sheet row by row, three to a row: each label's symbol decodes to
// the code of its item, whose name is on the same label, every text ends inside its label,
// and the last half millimetre of each label row is blank, so nothing reaches the next
// label or runs past the bottom of the page.
TEST_F(ItemLabels, ThirtyItemsFillOneA4SheetRowByRowEveryLabelWhole)
{
    addItems(30);
    {
        QPdfWriter writer(pdf);
        renderBarcodeLabels(db.dm, {}, LabelSheet::A4, writer);
    }
    const QStringList files = pages("label-tma4-rows");
    ASSERT_EQ(files.size(), 1);

    const QImage page(files[0]);
    const QString cut = db.folder.filePath("label.png");
    for (int label = 0; label < 30; ++label) {
        const QRectF mm((label % 3) * kLabelWidth, (label / 3) * kLabelHeight, kLabelWidth, kLabelHeight);
        // Dividing by the millimetres per pixel converts the rectangle; label 4 starts at (69.33,
        // 29.7) mm, about pixel (819, 351).
        const QRect pixels(QRectF(mm.topLeft() / kMillimetresPerPixel, mm.size() / kMillimetresPerPixel).toRect());
        ASSERT_TRUE(page.copy(pixels).save(cut));
        // A label cut out alone must hold exactly its own item's code, so a symbol straying into a
        // neighbour fails here.
        EXPECT_EQ(codes(cut), QStringList{"CODE-39:26031500" + QString::number(label + 1).rightJustified(2, '0')})
            << "label " << label;
    }

    int names = 0;
    for (const auto &[text, box] : placedWords(pdf)) {
        // Each word is assigned to the label that holds its box's centre.
        const int label = labelAt(box.center());
        SCOPED_TRACE(text.toStdString());
        EXPECT_LE(box.right(), (label % 3 + 1) * kLabelWidth);
        // The word must end strictly above its label's last half millimetre.
        EXPECT_LT(box.bottom(), (label / 3 + 1) * kLabelHeight - 0.5);
        if (text.startsWith(QStringLiteral("名称：物品"))) {
            // "名称：物品" is five characters, so mid(5) is the item's number, and item N belongs on
            // label N − 1.
            EXPECT_EQ(label, text.mid(5).toInt() - 1);
            ++names;
        } else if (text.startsWith("26031500")) {
            // For a code, the two digits after the eight-character prefix give the number in the
            // same way.
            EXPECT_EQ(label, text.mid(8).toInt() - 1);
        }
    }
    // Thirty names were counted.
    EXPECT_EQ(names, 30);

    const auto blankRow = [&page](int y) {
        for (int x = 0; x < page.width(); ++x) {
            // A pixel darker than mid grey counts as ink.
            if (qGray(page.pixel(x, y)) < 128)
                return false;
        }
        return true;
    };
    for (int row = 1; row <= 10; ++row) {
        // The last pixel row of label row r; for row 10, 297 mm gives 3507, clamped to the page's
        // height.
        const int bottom = std::min(page.height(), int(row * kLabelHeight / kMillimetresPerPixel));
        // Half a millimetre is about 5.9 pixels, truncated to 5.
        for (int y = bottom - int(0.5 / kMillimetresPerPixel); y < bottom; ++y)
            ASSERT_TRUE(blankRow(y)) << "row " << row << " drawn at pixel " << y;
    }
}

TEST_F(ItemLabels, ACodeCode39CannotHoldNamesTheItemAndPrintsNoSymbol)
{
    // Lowercase letters and Chinese characters are outside Code 39; AB-1 is within it.
    addItem("ab-1", "小写", "五金");
    addItem("编码1", "中文", "五金");
    addItem("AB-1", "大写", "五金");
    {
        QPdfWriter writer(pdf);
        EXPECT_EQ(renderBarcodeLabels(db.dm, {}, LabelSheet::Small, writer), (QStringList{"小写", "中文"}));
    }
    const QStringList files = pages("label-refused");
    ASSERT_EQ(files.size(), 3);
    // Refused items still get a page, without a symbol.
    EXPECT_TRUE(codes(files[0]).isEmpty());
    EXPECT_TRUE(codes(files[1]).isEmpty());
    EXPECT_EQ(codes(files[2]), QStringList{"CODE-39:AB-1"});

    ArticleCondition everything;
    // Previews are counted but print nothing.
    db.dialogs.onPreview = [](const std::function<void(QPrinter *)> &) {};
    PrintWPTM(db.services, nullptr, everything);
    // PrintWPTM tells the user the refused items' names, one per line.
    EXPECT_TRUE(db.dialogs.texts().join('\n').contains(QStringLiteral("小写\n中文"))) << db.dialogs.lastText().toStdString();
    EXPECT_EQ(db.dialogs.previews, 1);
}

QString decodeQrPage(const QString &page)
{
    QProcess zbar;
    // --raw prints only the data, and -Sbinary keeps the symbol's bytes as they are, so they can
    // be decoded as GBK here.
    zbar.start("zbarimg", {"--quiet", "--raw", "--nodbus", "-Sbinary", "-Sqrcode.enable", page});
    zbar.waitForFinished(60000);
    QByteArray bytes = zbar.readAllStandardOutput();
    // zbarimg ends the data with a newline, which is not part of the text.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return QStringDecoder("GBK").decode(bytes);
}

TEST_F(ItemLabels, QrLabelHoldsTheSixLinesInGbk)
{
    // Code, type, name, standard, unit and price, in the order qrText prints them.
    const QrLabelValues item{"2603150001", "五金配件", "不锈钢内六角螺钉", "M6×20", "盒", "1234.5"};
    {
        QPdfWriter writer(pdf);
        EXPECT_EQ(renderQrLabel(db.context.CacheDir, item, writer), QString());
    }
    // The symbol is also kept as a bitmap named after the code in the cache's Image folder; it is
    // 65 × 65 pixels for this text.
    EXPECT_TRUE(QFile::exists(db.context.CacheDir + "Image/2603150001.bmp"));
    EXPECT_EQ(QImage(db.context.CacheDir + "Image/2603150001.bmp").size(), QSize(65, 65));
    const QStringList files = pages("label-qr");
    ASSERT_EQ(files.size(), 1);
    // 255 × 99 points is the QR label's page.
    EXPECT_EQ(pageSize(), "255 x 99 pts");
    EXPECT_EQ(decodeQrPage(files[0]), qrText(item));
    // Six labelled lines joined by CR LF.
    EXPECT_EQ(qrText(item), QStringLiteral("编码：2603150001\r\n分类：五金配件\r\n名称：不锈钢内六角螺钉\r\n"
                                           "规格：M6×20\r\n单位：盒\r\n单价：1234.5"));
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("单价：1234.5"))) << text.toStdString();
}

TEST_F(ItemLabels, ALongQrTextTakesALargerVersionInTheSameArea)
{
    // Sixty copies of one character make the text too long for the 65-pixel symbol.
    const QrLabelValues item{"2603150001", "五金配件", QString(60, QChar(0x87BA)), "M6×20 不锈钢 加长型", "盒", "12.5"};
    {
        QPdfWriter writer(pdf);
        EXPECT_EQ(renderQrLabel(db.context.CacheDir, item, writer), QString());
    }
    const QImage symbol(db.context.CacheDir + "Image/2603150001.bmp");
    // A larger version has more modules, so the bitmap grows, yet the page still decodes to the
    // full text.
    EXPECT_GT(symbol.width(), 65);
    const QStringList files = pages("label-qr-long");
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(decodeQrPage(files[0]), qrText(item));
}

TEST_F(ItemLabels, QrPictureNamesStayInTheImageFolder)
{
    const QString image = db.context.CacheDir + "Image/";
    // Even an empty code gets a file in the folder.
    EXPECT_EQ(qrPictureFile(db.context.CacheDir, "A-1"), image + "A-1.bmp");
    EXPECT_EQ(qrPictureFile(db.context.CacheDir, ""), image + ".bmp");
    for (const char *code : {"../../etc/x", "..\\evil", "/abs/path"}) {
        const QFileInfo file(qrPictureFile(db.context.CacheDir, code));
        // Codes holding path separators or .. still resolve to a file directly in the Image
        // folder.
        EXPECT_EQ(file.absolutePath() + "/", QFileInfo(image).absoluteFilePath()) << code;
    }
    EXPECT_EQ(my2wm("编码：../x", qrPictureFile(db.context.CacheDir, "../x")), QString());
    // The slash of ../x became an underscore, so the file lands at .._x.bmp inside the folder.
    EXPECT_TRUE(QFile::exists(image + ".._x.bmp"));
}

// The address a label links to opens the page of its own item: whatever the code holds,
// the path after "/i/" is one segment that decodes to the code.
TEST(ItemPageAddress, HoldsTheCodeAsOnePathSegmentAfterTheServiceAddress)
{
    // Trailing slashes of the service address collapse to one before /i/; slash, ?, = and # in the
    // code are percent-encoded; a space and % become %20 and %25, and Chinese characters their
    // UTF-8 bytes; ../ stays inside the segment as ..%2F.
    const struct { const char *service, *code, *address; } cases[] = {
        {"http://192.168.1.10:8080", "2603150001", "http://192.168.1.10:8080/i/2603150001"},
        {"https://stock.example.com/", "2603150001", "https://stock.example.com/i/2603150001"},
        {"https://example.com/article//", "A-1", "https://example.com/article/i/A-1"},
        {"http://h", "A/1?x=2#3", "http://h/i/A%2F1%3Fx%3D2%233"},
        {"http://h", "螺 钉%", "http://h/i/%E8%9E%BA%20%E9%92%89%25"},
        {"http://h", "../etc", "http://h/i/..%2Fetc"},
    };
    for (const auto &c : cases) {
        const QString address = itemPageAddress(c.service, QString::fromUtf8(c.code));
        EXPECT_EQ(address, c.address) << c.code;
        // StrictMode rejects anything that is not valid URL syntax.
        const QUrl url(address, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << c.code;
        const QString path = url.path(QUrl::FullyEncoded);
        // Adding 3 skips "/i/" itself.
        const QString segment = path.mid(path.lastIndexOf("/i/") + 3);
        EXPECT_FALSE(segment.contains('/')) << c.code;
        EXPECT_EQ(QUrl::fromPercentEncoding(segment.toLatin1()), QString::fromUtf8(c.code));
        // An encoded ? or # must not start a query or a fragment.
        EXPECT_FALSE(url.hasQuery() || url.hasFragment()) << c.code;
    }
}

const QString kService = QStringLiteral("http://192.168.1.10:8080/");

// True when no pixel is darker than mid grey.
bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return false;
        }
    }
    return true;
}

// With "网址" every label of the small sheet carries, beside its barcode, a QR symbol of
// its own item's page; a code Code 39 cannot hold still gets its page's symbol.
TEST_F(ItemLabels, SmallLabelsWithTheServiceLinkToTheirItemsPages)
{
    addItem("2603150001", "订书机", "办公");
    // This code holds a slash, a space and a #, so Code 39 refuses it, but its QR address encodes
    // them.
    addItem("A/1 #螺钉", "螺钉", "五金");
    {
        QPdfWriter writer(pdf);
        EXPECT_EQ(renderBarcodeLabels(db.dm, {}, LabelSheet::Small, writer, kService), QStringList{"螺钉"});
    }
    const QStringList files = pages("label-tm-link");
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(pageSize(), "170 x 85 pts");
    EXPECT_EQ(codes(files[0]),
              (QStringList{"CODE-39:2603150001", "QR-Code:http://192.168.1.10:8080/i/2603150001"}));
    // The second label carries only the QR symbol.
    EXPECT_EQ(codes(files[1]), QStringList{"QR-Code:http://192.168.1.10:8080/i/A%2F1%20%23%E8%9E%BA%E9%92%89"});
}

// Thirty linked labels on one A4 sheet: each label, cut out alone, holds the barcode and
// the page of its own item, and the labels' last half millimetre stays blank.
TEST_F(ItemLabels, ThirtyLinkedLabelsOnA4EachLinkToTheirOwnItem)
{
    addItems(30);
    {
        QPdfWriter writer(pdf);
        renderBarcodeLabels(db.dm, {}, LabelSheet::A4, writer, kService);
    }
    const QStringList files = pages("label-tma4-link");
    ASSERT_EQ(files.size(), 1);
    const QImage page(files[0]);
    const QString cut = db.folder.filePath("label.png");
    for (int label = 0; label < 30; ++label) {
        const QString code = "26031500" + QString::number(label + 1).rightJustified(2, '0');
        // Each cut stops 0.5 mm short of the label's bottom; the strip below it is checked for
        // blankness separately.
        const QRectF mm((label % 3) * kLabelWidth, (label / 3) * kLabelHeight, kLabelWidth, kLabelHeight - 0.5);
        const QRect pixels(QRectF(mm.topLeft() / kMillimetresPerPixel, mm.size() / kMillimetresPerPixel).toRect());
        // Half a millimetre is 5 pixels after truncation.
        const QRect bottom(pixels.left(), pixels.bottom() + 1, pixels.width(), int(0.5 / kMillimetresPerPixel));
        ASSERT_TRUE(page.copy(pixels).save(cut));
        EXPECT_EQ(codes(cut), (QStringList{"CODE-39:" + code, "QR-Code:http://192.168.1.10:8080/i/" + code}))
            << "label " << label;
        EXPECT_TRUE(isBlank(page.copy(bottom))) << "label " << label;
    }
}

TEST_F(ItemLabels, QrLabelWithTheServiceHoldsTheItemsPageAndStillShowsItsData)
{
    const QrLabelValues item{"2603/15 螺钉", "五金配件", "不锈钢内六角螺钉", "M6×20", "盒", "1234.5"};
    // With no service, the QR text is the same six lines as before.
    EXPECT_EQ(qrLabelText({}, item), qrText(item)) << "物品编码";
    {
        QPdfWriter writer(pdf);
        EXPECT_EQ(renderQrLabel(db.context.CacheDir, item, writer, kService), QString());
    }
    const QStringList files = pages("label-qr-link");
    ASSERT_EQ(files.size(), 1);
    // With the service, the symbol holds only the address of the item's page.
    EXPECT_EQ(decodeQrPage(files[0]), "http://192.168.1.10:8080/i/2603%2F15%20%E8%9E%BA%E9%92%89");
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    // The label's printed text still shows the item's data.
    EXPECT_TRUE(text.contains(QStringLiteral("名称：不锈钢内六角螺钉"))) << text.toStdString();
}

// "条码", "A4 条码" and "二维码" print what the settings loaded at start say.
TEST_F(ItemLabels, ThePrintedLabelsFollowTheLoadedSetting)
{
    addItem("2603150001", "订书机", "办公");
    // The link address is set in the context, as if loaded from the settings; no address is passed
    // to the print functions.
    db.context.LabelLinkAddress = kService;
    int page = 0;
    // Each preview prints into the PDF and checks its page; an ASSERT in here returns from the
    // lambda only.
    db.dialogs.onPreview = [this, &page](const std::function<void(QPrinter *)> &print) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The print callback runs against a high-resolution PDF printer.
        print(&printer);
        const QStringList files = pages(QStringLiteral("label-printed-%1").arg(++page));
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(codes(files[0]).contains("QR-Code:http://192.168.1.10:8080/i/2603150001")) << page;
    };
    PrintWPTM(db.services, nullptr, {});
    PrintWPTMA4(db.services, nullptr, {});
    printQrLabel(db.services, nullptr, {"2603150001", "办公", "订书机", "M6", "个", "1234.5"});
    // Each of the three print functions opened exactly one preview.
    EXPECT_EQ(page, 3);
}

} // namespace
