// The item windows at scale: the picture list of 10 000 items, and 1 000 barcode
// labels drawn into a PDF file.
#include "labels/ItemLabels.h"
#include "pictures/FolderStorage.h"
#include "pictures/ItemFiles.h"
#include "pictures/PictureListModel.h"
#include "pictures/TfrmPic_List.h"
#include "pictures/TfrmPic_V.h"
#include "store/AppContext.h"
#include "store/NewDatabase.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/AppServices.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Widgets need a QApplication; it is made first, offscreen, and lives until the end.
bool ensureWidgetApplication()
{
    // If a QApplication already exists, it is reused.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    // A non-widget application object blocks making a QApplication, so the caller skips the
    // benchmark.
    if (QCoreApplication::instance())
        return false;
    // The offscreen platform is used only when none is set, so the benchmark runs without a
    // display and a chosen platform is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QApplication keeps references to argc and argv for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "article_bench";
    static char *argv[] = {name, nullptr};
    // It is never deleted and lasts until the process exits.
    new QApplication(argc, argv);
    return true;
}

// A new database of `items` items with codes 2603150001 … and, when asked, a thumbnail
// for each.
struct ItemDatabase {
    QTemporaryDir folder;
    AppContext context;
    TfrmDM dm{context};
    QtDialogs dialogs;
    AppServices services{context, dm, dialogs};

    ItemDatabase(int items, bool thumbnails)
    {
        context.LoginDate = QStringLiteral("2026-03-15");
        context.DataDir = folder.path() + QLatin1Char('/');
        context.ImageDir = folder.path() + QStringLiteral("/Image");
        createDatabaseFile(folder.filePath(QStringLiteral("db.edb")));
        dm.open(folder.filePath(QStringLiteral("db.edb")));
        // One 200 × 200 JPEG is encoded once and then copied for each item, so each thumbnail
        // costs a file copy rather than an encode.
        QImage thumbnail(200, 200, QImage::Format_RGB32);
        thumbnail.fill(Qt::darkCyan);
        const QString sample = folder.filePath(QStringLiteral("sample.jpg"));
        thumbnail.save(sample, "JPG");
        QDir().mkpath(context.ImageDir);
        // All inserts share one transaction and commit together.
        Transaction transaction(dm.database());
        for (int i = 1; i <= items; ++i) {
            const int id = dm.insertRow(
                QStringLiteral("insert into UArticle (theNum, AName, AType, AUnit, AStandard, APrice) "
                               "values (?, ?, '五金', '个', 'M6', 12.5)"),
                {QStringLiteral("26031%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("物品%1").arg(i)});
            if (thumbnails)
                QFile::copy(sample, thumbnailFile(itemPictureFile(context.ImageDir, QString::number(id))));
        }
        transaction.commit();
    }
};

void BM_PictureListOf10000Items(benchmark::State &state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("another application object exists");
        return;
    }
    // The database and its thumbnails are built once, outside the timed loop.
    ItemDatabase db(10000, true);
    int held = 0;
    for (auto _ : state) {
        // The storage and window are rebuilt on every iteration, so each timing includes loading
        // the list; grab() forces the view to paint.
        FolderStorage storage(db.context.ImageDir, db.folder.filePath(QStringLiteral("Files")));
        TfrmPic_List list(db.services, storage, {});
        list.show();
        benchmark::DoNotOptimize(list.view()->grab());
        held = list.model()->thumbnailsHeld();
    }
    // This counter reports the value from the last iteration only.
    state.counters["thumbnails_held"] = held;
}
BENCHMARK(BM_PictureListOf10000Items)->Unit(benchmark::kMillisecond);

void BM_ThousandLabelsToPdf(benchmark::State &state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("another application object exists");
        return;
    }
    ItemDatabase db(1000, false);
    // The first range picks the sheet layout, and the second decides whether a link address is
    // passed to the labels.
    const auto sheet = LabelSheet(state.range(0));
    const QString linkAddress = state.range(1) ? QStringLiteral("http://192.168.1.10:8080") : QString();
    for (auto _ : state) {
        // Every iteration rewrites the same file, so the size measured after the loop is the last
        // run's.
        QPdfWriter writer(db.folder.filePath(QStringLiteral("labels.pdf")));
        benchmark::DoNotOptimize(renderBarcodeLabels(db.dm, {}, sheet, writer, linkAddress));
    }
    // The size in bytes is divided by 1024 to give KiB.
    state.counters["pdf_kib"] = double(QFileInfo(db.folder.filePath(QStringLiteral("labels.pdf"))).size()) / 1024;
}
// First argument 0: one 60 × 30 mm page per label; 1: three columns on A4. Second
// argument 1: every label also carries the QR symbol of its item's page.
BENCHMARK(BM_ThousandLabelsToPdf)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
