// Pictures, accessories and attached files of items: the rules and their dialogs, with
// the bytes kept in folders and in the database.
#include "pictures/Accessories.h"
#include "pictures/DatabaseStorage.h"
#include "pictures/FolderStorage.h"
#include "pictures/ItemActions.h"
#include "pictures/ItemFiles.h"
#include "pictures/PictureListModel.h"
#include "pictures/TfrmA_FJ.h"
#include "pictures/TfrmPic_List.h"
#include "pictures/TfrmPic_M.h"
#include "pictures/TfrmWJ_Do.h"
#include "pictures/TfrmWJ_Up.h"
#include "store/DatabaseError.h"
#include "store/SchemaUpgrade.h"
#include "store/Transaction.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/DataGrid.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The two places the bytes can be kept; every ItemFiles test runs once for each.
enum class Kept { InFolders, InDatabase };

// Google Test finds this overload beside Kept and uses it to print the parameter in failure
// messages.
void PrintTo(Kept kept, std::ostream *out)
{
    *out << (kept == Kept::InFolders ? "in folders" : "in the database");
}

// A fresh test database per test, a folder standing for the user's own files, and the storage
// chosen by the constructor, which every helper below reads through.
struct ItemFilesBase : ::testing::Test {
    TestDatabase db;
    QString source; // a folder for the user's files
    // Owned here; a FolderStorage or a DatabaseStorage depending on Kept.
    std::unique_ptr<ItemStorage> storage;

    explicit ItemFilesBase(Kept kept)
    {
        // ImageDir points inside the test database's folder, and nothing creates it here:
        // FolderLayout checks that the first upload makes it.
        db.context.ImageDir = db.folder.path() + QStringLiteral("/Image");
        // Ends in a slash, so the helpers append bare file names such as "big.jpg".
        source = db.folder.path() + QStringLiteral("/home/");
        QDir().mkpath(source);
        // Folder storage keeps pictures under ImageDir and attached files under a Files folder
        // beside it; database storage writes through the test database's own connection.
        if (kept == Kept::InFolders)
            storage = std::make_unique<FolderStorage>(db.context.ImageDir, db.folder.path() + QStringLiteral("/Files"));
        else
            storage = std::make_unique<DatabaseStorage>(db.dm);
    }
    // The item's theNum is "C-" plus the name, which is why the dialog titles below read "C-<name>
    // <name>"; the returned value is used as the item's ID.
    int addItem(const QString &name)
    {
        return db.dm.insertRow(QStringLiteral("insert into UArticle (theNum, AName, FJCount) values (?, ?, 0)"),
                               {QStringLiteral("C-") + name, name});
    }
    // A single flat colour lets a later check sample any pixel of the thumbnail to tell which
    // upload it came from. EXPECT rather than ASSERT, because ASSERT cannot be used in a function
    // that returns a value.
    QString writeJpeg(const QString &name, QSize size, QColor colour = Qt::darkCyan)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = source + name;
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // WriteOnly truncates, so writing the same name again replaces the earlier content, as the
    // re-upload test needs.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(source + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A missing file gives an empty array, so a download that wrote nothing never equals real
    // content.
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Decodes the stored bytes each time; nothing stored gives a null image, whose size matches
    // none of the sizes checked.
    QSize pictureSize(int id) { return QImage::fromData(storage->picture(id)).size(); }
    QImage thumbnail(int id) { return QImage::fromData(storage->thumbnail(id)); }
    int fjCount(int id) { return db.value(QStringLiteral("select FJCount from UArticle where ID=?"), {id}).toInt(); }
    // Presses a dialog button found by its object name; the template keyword is needed because
    // findChild is a member template called on a dependent type.
    template <typename Dialog>
    static void click(Dialog &dialog, const char *name)
    {
        dialog.template findChild<QPushButton *>(QLatin1String(name))->click();
    }
};

// Every byte value, NUL and backslash included, as an attached file must keep them.
QByteArray everyByte(int times)
{
    QByteArray content;
    // Byte i is i % 256, so times = 3 gives 768 bytes running 0 to 255 three times.
    for (int i = 0; i < 256 * times; ++i)
        content.append(char(i % 256));
    return content;
}

// Passes the test's parameter to the base, so each TEST_P below builds its storage for that Kept
// value.
struct ItemFiles : ItemFilesBase, ::testing::WithParamInterface<Kept> {
    ItemFiles() : ItemFilesBase(GetParam()) {}
};

// The name generator gives readable suffixes, ItemFiles.X/InFolders and ItemFiles.X/InDatabase, in
// place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Kept, ItemFiles, ::testing::Values(Kept::InFolders, Kept::InDatabase),
                         [](const auto &info) { return info.param == Kept::InFolders ? "InFolders" : "InDatabase"; });

TEST_P(ItemFiles, UploadMakesTheThumbnailAndCompressHalvesThePicture)
{
    // No UArticle row is added for 7 or 8: the picture functions work on the ID alone. An empty
    // QString is success; failure returns a message.
    EXPECT_EQ(uploadPicture(*storage, 7, writeJpeg("big.jpg", {800, 600}, Qt::red)), QString());
    EXPECT_EQ(storage->picture(7), bytes(source + "big.jpg")); // the chosen file itself
    EXPECT_EQ(pictureSize(7), QSize(800, 600));
    // The thumbnail is 200x200 whatever the picture's size: 800x600 here, 200x150 below.
    EXPECT_EQ(thumbnail(7).size(), QSize(200, 200));

    // The percent scales each side: 800x600 at 50 becomes 400x300, then 200x150 at the second 50.
    EXPECT_EQ(compressPicture(*storage, 7, 50), QString());
    EXPECT_EQ(pictureSize(7), QSize(400, 300));
    // Zero is refused with a message and the picture is left at 400x300.
    EXPECT_EQ(compressPicture(*storage, 7, 0), QStringLiteral("压缩比例 必须大于 0！"));
    EXPECT_EQ(pictureSize(7), QSize(400, 300));
    // The size is read from the stored picture each time, not remembered.
    EXPECT_EQ(compressPicture(*storage, 7, 50), QString());
    EXPECT_EQ(pictureSize(7), QSize(200, 150));
    EXPECT_EQ(thumbnail(7).size(), QSize(200, 200));

    // A new upload replaces the picture and its thumbnail; other items keep theirs.
    EXPECT_EQ(uploadPicture(*storage, 8, writeJpeg("other.jpg", {50, 50}, Qt::green)), QString());
    EXPECT_EQ(uploadPicture(*storage, 7, writeJpeg("blue.jpg", {300, 100}, Qt::blue)), QString());
    EXPECT_EQ(pictureSize(7), QSize(300, 100));
    // (100, 100) is the middle of the 200x200 thumbnail; a blue value there shows the thumbnail
    // was made again from the new picture and not kept from the red one.
    EXPECT_GT(thumbnail(7).pixelColor(100, 100).blue(), 200);
    EXPECT_GT(thumbnail(8).pixelColor(100, 100).green(), 200);

    EXPECT_EQ(deletePicture(*storage, 7), QString());
    EXPECT_TRUE(storage->picture(7).isEmpty());
    EXPECT_TRUE(storage->thumbnail(7).isEmpty());
    // Deleting a picture that is already gone still reports success.
    EXPECT_EQ(deletePicture(*storage, 7), QString()); // nothing left to delete
    // Item 8's picture survives item 7's delete.
    EXPECT_EQ(pictureSize(8), QSize(50, 50));
}

TEST_P(ItemFiles, AFileThatIsNotAPictureIsRefusedAndTheOldPictureStays)
{
    ASSERT_EQ(uploadPicture(*storage, 7, writeJpeg("old.jpg", {40, 30})), QString());
    // Two bad choices: a .jpg name over text content, and a path with no file behind it.
    for (const QString &chosen : {writeFile("fake.jpg", "text"), source + "missing.jpg"}) {
        EXPECT_TRUE(uploadPicture(*storage, 7, chosen).startsWith(QStringLiteral("图片上传 失败！"))) << chosen.toStdString();
        EXPECT_EQ(pictureSize(7), QSize(40, 30));
    }
    // Item 9 has no picture, so compressing it fails with a message rather than doing nothing.
    EXPECT_TRUE(compressPicture(*storage, 9, 50).startsWith(QStringLiteral("图片压缩 失败！")));
}

TEST_P(ItemFiles, PictureDialogUploadsCompressesAndDeletes)
{
    const int id = addItem("订书机");
    // Queued as the answer of the dialog's next file prompt.
    db.dialogs.fileNames << writeJpeg("photo.jpg", {800, 600});
    TfrmPic_M dialog(db.services, *storage, itemCaption(db.dm, id), id);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("C-订书机 订书机"));
    // Pressing upload or compress before any file is chosen must show no message at all.
    click(dialog, "BitBtn2"); // nothing chosen yet: nothing happens
    click(dialog, "BitBtn3"); // no picture yet: nothing to compress
    EXPECT_TRUE(db.dialogs.messages.isEmpty());
    // The chosen file is shown at full size, but storage stays empty until the upload button is
    // pressed.
    click(dialog, "BitBtn1");
    EXPECT_EQ(dialog.picture()->pixmap().size(), QSize(800, 600));
    EXPECT_TRUE(storage->picture(id).isEmpty()); // shown, not stored yet
    click(dialog, "BitBtn2");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("图片上传 成功！"));
    // Compress reads the percent from this field at the click, so 50 halves the shown 800x600 to
    // 400x300.
    dialog.percent()->setText("50");
    click(dialog, "BitBtn3");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("图片压缩 成功！"));
    EXPECT_EQ(dialog.picture()->pixmap().size(), QSize(400, 300));
    dialog.percent()->setText("0");
    click(dialog, "BitBtn3");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("压缩比例 必须大于 0！"));
    dialog.percent()->setText("100");
    saveScreenshot(dialog, "frmPic_M");

    // The dialog opened again shows the stored picture.
    TfrmPic_M again(db.services, *storage, itemCaption(db.dm, id), id);
    // A new dialog reads the stored picture, so it shows the compressed 400x300, not the file
    // first chosen.
    EXPECT_EQ(again.picture()->pixmap().size(), QSize(400, 300));
    // Answers Yes to the delete's confirmation.
    db.dialogs.answers << true;
    click(again, "BitBtn4");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("图片删除 成功！"));
    EXPECT_TRUE(storage->picture(id).isEmpty());
    // After the delete the dialog clears its shown picture as well.
    EXPECT_TRUE(again.picture()->pixmap().isNull());
}

TEST_P(ItemFiles, ReUploadReplacesTheFileAndDownloadWritesItsBytes)
{
    const int id = addItem("图纸");
    const QString target = source + "download/";
    QDir().mkpath(target);
    // The second upload for the same item replaces the first; everyByte checks that NUL and
    // backslash bytes come back unchanged.
    EXPECT_EQ(uploadAttachedFile(db.dm, *storage, id, writeFile("plan.pdf", "first")), QString());
    EXPECT_EQ(uploadAttachedFile(db.dm, *storage, id, writeFile("plan.pdf", everyByte(3))), QString());
    // Passed the stored name (myRetAF) and the name to write under (attachedFileName); with the
    // last argument false, a file of that name already in the target makes the download fail, as
    // checked below.
    EXPECT_EQ(downloadAttachedFile(*storage, id, db.dm.myRetAF(id), attachedFileName(db.dm, id), target, false), QString());
    EXPECT_EQ(bytes(target + "plan.pdf"), everyByte(3)); // under the name it was uploaded with

    // A 3 MiB text file replaces the PDF, and the count check below shows the item still has one
    // row.
    EXPECT_EQ(uploadAttachedFile(db.dm, *storage, id, writeFile("plan.txt", QByteArray(3 * 1024 * 1024, 'x'))),
              QString());
    EXPECT_EQ(db.value("select count(*) from UAFiles where AID=?", {id}).toInt(), 1);
    EXPECT_EQ(db.value("select FType from UAFiles where AID=?", {id}).toString(), "txt");
    // FSize is in megabytes: 3 * 1024 * 1024 = 3145728 bytes is 3.0.
    EXPECT_EQ(db.value("select FSize from UAFiles where AID=?", {id}).toDouble(), 3.0);
    // The stored name is the item ID plus the new extension.
    EXPECT_EQ(db.dm.myRetAF(id), QString::number(id) + ".txt");
    // On disk only ID.txt remains, so the replaced ID.pdf was removed rather than left beside it.
    if (GetParam() == Kept::InFolders) {
        EXPECT_EQ(QDir(db.folder.path() + "/Files").entryList({QString::number(id) + ".*"}, QDir::Files),
                  QStringList{QString::number(id) + ".txt"});
    }

    EXPECT_EQ(downloadAttachedFile(*storage, id, db.dm.myRetAF(id), attachedFileName(db.dm, id), target, false), QString());
    EXPECT_EQ(bytes(target + "plan.txt"), QByteArray(3 * 1024 * 1024, 'x'));
    // plan.txt is now in the target, so a second download with false fails.
    EXPECT_TRUE(downloadAttachedFile(*storage, id, db.dm.myRetAF(id), attachedFileName(db.dm, id), target, false)
                    .startsWith(QStringLiteral("文件下载 失败！")));
    // A target folder that does not exist also fails.
    EXPECT_TRUE(downloadAttachedFile(*storage, id, db.dm.myRetAF(id), attachedFileName(db.dm, id), source + "missing/", false)
                    .startsWith(QStringLiteral("文件下载 失败！")));
    // Hidden files are listed too, so any leftover partial or temporary file would show here.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList({"plan.pdf", "plan.txt"}));

    // A file uploaded before names were kept comes back under its stored name.
    db.dm.myESQL("UPDATE UAFiles SET FName = NULL WHERE AID = ?", {id});
    // With FName cleared, the name falls back to the stored name ID.txt.
    EXPECT_EQ(attachedFileName(db.dm, id), QString::number(id) + ".txt");
}

TEST_P(ItemFiles, FileDialogsReportEveryOutcome)
{
    const int id = addItem("图纸");
    // Called for an item with no file uploaded yet, with no parent widget; it only reports that
    // there is none.
    showFileDownload(db.services, nullptr, id);
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("C-图纸 图纸 没有上传文件！"));

    TfrmWJ_Up upload(db.services, *storage, id);
    EXPECT_EQ(upload.windowTitle(), QStringLiteral("C-图纸 图纸 文件上传"));
    // Saving before a file is chosen only reports that the file is missing.
    click(upload, "BitBtn1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("上传文件 不能为空，请单击 打开文件！"));
    db.dialogs.fileNames << writeFile("plan.pdf", "plan");
    // The open-file button takes the queued path.
    click(upload, "BitBtn3");
    saveScreenshot(upload, "frmWJ_Up");
    click(upload, "BitBtn1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("C-图纸 图纸 文件上传 保存成功！"));
    // A successful save also accepts the dialog.
    EXPECT_EQ(upload.result(), QDialog::Accepted);

    TfrmWJ_Do download(db.services, *storage, id);
    click(download, "BitBtn1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("下载路径 不能为空，请单击 选择路径！"));
    // A folder that does not exist: the copy fails and is reported, never as success.
    db.dialogs.fileNames << source + "missing";
    click(download, "BitBtn3");
    click(download, "BitBtn1");
    EXPECT_TRUE(db.dialogs.lastText().startsWith(QStringLiteral("文件下载 失败！")));
    const QString folder = source + "download/";
    QDir().mkpath(folder);
    db.dialogs.fileNames << folder;
    click(download, "BitBtn3");
    saveScreenshot(download, "frmWJ_Do");
    click(download, "BitBtn1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("C-图纸 图纸 文件下载 下载成功！"));
    EXPECT_EQ(bytes(folder + "plan.pdf"), "plan"); // under the name it was uploaded with

    // Onto an existing file: the question defaults to No, "No" keeps the file and claims
    // nothing, "Yes" replaces it.
    writeFile("download/plan.pdf", "mine");
    // Cleared so that messages holds only what the next click shows.
    db.dialogs.clear();
    // Answers No to the overwrite question.
    db.dialogs.answers << false;
    click(download, "BitBtn1");
    ASSERT_EQ(db.dialogs.messages.size(), 1);
    EXPECT_EQ(db.dialogs.messages[0].kind, ScriptedDialogs::Kind::Question);
    // defaultNo: pressing Enter on the question keeps the user's file.
    EXPECT_TRUE(db.dialogs.messages[0].defaultNo);
    EXPECT_EQ(bytes(folder + "plan.pdf"), "mine");
    db.dialogs.answers << true;
    click(download, "BitBtn1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("C-图纸 图纸 文件下载 下载成功！"));
    EXPECT_EQ(bytes(folder + "plan.pdf"), "plan");
}

TEST_P(ItemFiles, PictureListShowsFourFramesARowAndReadsOnlyVisibleThumbnails)
{
    QList<int> ids;
    // Ten items, four frames to a row, give three rows: 4 + 4 + 2.
    for (int i = 0; i < 10; ++i)
        ids << addItem(QStringLiteral("物品%1").arg(i));
    uploadPicture(*storage, ids[0], writeJpeg("red.jpg", {300, 200}, Qt::red));
    uploadPicture(*storage, ids[5], writeJpeg("blue.jpg", {300, 200}, Qt::blue));

    // A filter clause with its bound value; the LIKE pattern matches the ten items.
    TfrmPic_List list(db.services, *storage, {QStringLiteral(" AND (AName like ?)"), {QStringLiteral("物品%")}});
    EXPECT_EQ(list.model()->rowCount(), 3);
    // Row 2, column 1 is frame 2 * 4 + 1 = 9, the tenth item; column 2 of that row is past the end
    // and holds no item.
    EXPECT_EQ(list.model()->item(list.model()->index(2, 1))->name, QStringLiteral("物品9"));
    EXPECT_EQ(list.model()->item(list.model()->index(2, 2)), nullptr);
    // Row 1, column 1 is frame 5, ids[5], which has the blue picture.
    const QImage blue = list.model()->index(1, 1).data(Qt::DecorationRole).value<QImage>();
    EXPECT_GT(blue.pixelColor(100, 100).blue(), 200);
    // Frame 1, ids[1], has no picture, so its decoration is a null image.
    EXPECT_TRUE(list.model()->index(0, 1).data(Qt::DecorationRole).value<QImage>().isNull());
    list.show();
    // Grabbing paints the view, which is when the model reads the thumbnails of painted frames.
    list.view()->grab();
    saveScreenshot(list, "frmPic_List");

    {
        // One transaction around the 390 inserts.
        Transaction transaction(db.dm.database());
        for (int i = 10; i < 400; ++i)
            addItem(QStringLiteral("物品%1").arg(i));
        transaction.commit();
    }
    // No filter: all 400 items, four to a row, make 100 rows.
    TfrmPic_List large(db.services, *storage, {});
    large.show();
    large.view()->grab();
    EXPECT_EQ(large.model()->rowCount(), 100);
    EXPECT_GT(large.model()->thumbnailsRead(), 0);
    // Only painted frames read their thumbnails: at most twenty, though 400 items exist.
    EXPECT_LE(large.model()->thumbnailsRead(), 4 * 5);
}

// Folder storage only, to check where the files land on disk.
struct FolderLayout : ItemFilesBase {
    FolderLayout() : ItemFilesBase(Kept::InFolders) {}
};

TEST_F(FolderLayout, PicturesAreImageDirIdJpgWithTheThumbnailBesideAndFilesAreFilesIdExtension)
{
    // Folder, ID and ".jpg" joined, with no check that the folder exists.
    EXPECT_EQ(itemPictureFile("/srv/图片", "12"), "/srv/图片/12.jpg");
    // The image folder does not exist yet; the upload must make it.
    ASSERT_FALSE(QDir(db.context.ImageDir).exists());
    ASSERT_EQ(uploadPicture(*storage, 7, writeJpeg("big.jpg", {80, 60})), QString());
    const QString picture = db.context.ImageDir + "/7.jpg";
    EXPECT_EQ(QImage(picture).size(), QSize(80, 60));
    // The thumbnail's name is the full picture's name with "_YS.jpg" appended.
    EXPECT_EQ(thumbnailFile(picture), db.context.ImageDir + "/7.jpg_YS.jpg");
    EXPECT_EQ(QImage(thumbnailFile(picture)).size(), QSize(200, 200));

    const int id = addItem("图纸");
    ASSERT_EQ(uploadAttachedFile(db.dm, *storage, id, writeFile("plan.pdf", "plan")), QString());
    // The attached file lies under Files as the item ID with the uploaded file's extension.
    EXPECT_EQ(bytes(db.folder.path() + "/Files/" + QString::number(id) + ".pdf"), "plan");
}

TEST_F(FolderLayout, AFolderThatCannotBeMadeIsReported)
{
    writeFile("blocker", "x"); // a file has the folder's name
    // Both folders are the path of a plain file, so neither can be created.
    FolderStorage blocked(source + "blocker", source + "blocker");
    EXPECT_TRUE(uploadPicture(blocked, 7, writeJpeg("a.jpg", {10, 10})).startsWith(QStringLiteral("图片上传 失败！")));
    const int id = addItem("图纸");
    EXPECT_TRUE(uploadAttachedFile(db.dm, blocked, id, writeFile("plan.pdf", "plan"))
                    .startsWith(QStringLiteral("文件上传 失败！")));
    // A failed upload adds no UAFiles row.
    EXPECT_EQ(db.value("select count(*) from UAFiles").toInt(), 0);
}

// Database storage only, to check what another connection sees.
struct DatabaseKept : ItemFilesBase {
    DatabaseKept() : ItemFilesBase(Kept::InDatabase) {}
};

TEST_F(DatabaseKept, EveryConnectionSeesTheSamePictureAndFile)
{
    const int id = addItem("图纸");
    ASSERT_EQ(uploadPicture(*storage, id, writeJpeg("photo.jpg", {64, 48})), QString());
    ASSERT_EQ(uploadAttachedFile(db.dm, *storage, id, writeFile("plan.bin", everyByte(2))), QString());

    // Another desk: a connection of its own, and no folder shared with this one.
    AppContext otherContext;
    // A second data module with its own AppContext, whose ImageDir is never set, opened on the
    // same database.
    TfrmDM otherDesk(otherContext);
    otherDesk.open(db.location());
    DatabaseStorage seen(otherDesk);
    // The picture comes back as exactly the bytes of the uploaded file, and the download below
    // gives the file's bytes, through the other connection.
    EXPECT_EQ(seen.picture(id), bytes(source + "photo.jpg"));
    EXPECT_EQ(QImage::fromData(seen.thumbnail(id)).size(), QSize(200, 200));
    const QString target = db.folder.path() + "/other-desk";
    QDir().mkpath(target);
    EXPECT_EQ(downloadAttachedFile(seen, id, otherDesk.myRetAF(id), attachedFileName(otherDesk, id), target, false), QString());
    EXPECT_EQ(bytes(target + "/plan.bin"), everyByte(2));
    // Neither folder was ever made: database storage writes nothing to disk.
    EXPECT_FALSE(QDir(db.context.ImageDir).exists());
    EXPECT_FALSE(QDir(db.folder.path() + "/Files").exists());
}

TEST_F(DatabaseKept, AContentThatCannotBeWrittenKeepsTheFileRowAsItWas)
{
    const int id = addItem("图纸");
    ASSERT_EQ(uploadAttachedFile(db.dm, *storage, id, writeFile("plan.pdf", "first")), QString());
    // From here on, inserts into UAFileData fail, so the second upload's content cannot be
    // written.
    db.refuseWrites(QStringLiteral("UAFileData"), QStringLiteral("INSERT"));
    const QString failure = uploadAttachedFile(db.dm, *storage, id, writeFile("plan.txt", "second"));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("文件上传 失败！"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains("refused")); // no driver text for the user
    // The file row still names the PDF, and the download below still gives its first content.
    EXPECT_EQ(db.dm.myRetAF(id), QString::number(id) + ".pdf");
    const QString target = db.folder.path() + "/download";
    QDir().mkpath(target);
    EXPECT_EQ(downloadAttachedFile(*storage, id, db.dm.myRetAF(id), attachedFileName(db.dm, id), target, false), QString());
    EXPECT_EQ(bytes(target + "/plan.pdf"), "first");
}

TEST_F(DatabaseKept, ADatabaseOfVersion2GetsThePictureTablesWhenUpgraded)
{
    // Turns the test database into a version 2 one; reopening makes the connection read it as
    // such.
    db.makeSchemaVersion(2);
    db.dm.close();
    db.dm.open(db.location());
    ASSERT_EQ(storedSchemaVersion(db.dm.database()), 2);

    // Upgrading to kSchemaVersion adds the picture tables.
    upgradeSchema(db.dm.database());
    EXPECT_EQ(storedSchemaVersion(db.dm.database()), kSchemaVersion);
    // A second picture for the same item replaces the first: the key on AID is there.
    EXPECT_EQ(uploadPicture(*storage, 7, writeJpeg("a.jpg", {10, 10})), QString());
    EXPECT_EQ(uploadPicture(*storage, 7, writeJpeg("b.jpg", {20, 10})), QString());
    EXPECT_EQ(pictureSize(7), QSize(20, 10));
    // Two uploads for item 7 leave one UAPicture row.
    EXPECT_EQ(db.value("select count(*) from UAPicture").toInt(), 1);
}

TEST(ItemStorageChoice, TheServerKeepsTheBytesInTheDatabaseAFileInFolders)
{
    TestDatabase db;
    const std::unique_ptr<ItemStorage> storage = itemStorageFor(db.services);
    // A database on a server gets DatabaseStorage; any other gets FolderStorage.
    if (db.onServer())
        EXPECT_NE(dynamic_cast<DatabaseStorage *>(storage.get()), nullptr);
    else
        EXPECT_NE(dynamic_cast<FolderStorage *>(storage.get()), nullptr);
}

TEST(Accessories, TheCountFollowsEveryChangeEvenAFailedOne)
{
    TestDatabase db;
    const int id = db.dm.insertRow(QStringLiteral("insert into UArticle (theNum, AName, FJCount) values (?, ?, 0)"),
                                   {QStringLiteral("C-电钻"), QStringLiteral("电钻")});
    // A lambda in place of the fixture's fjCount, because this test has no fixture.
    const auto fjCount = [&db, id] {
        return db.value(QStringLiteral("select FJCount from UArticle where ID=?"), {id}).toInt();
    };
    TfrmA_FJ dialog(db.services, id);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("C-电钻 电钻 附件管理"));
    auto *name = dialog.findChild<QLineEdit *>("Edit1");
    auto *count = dialog.findChild<QLineEdit *>("Edit2");
    // The count field starts at 1.
    EXPECT_EQ(count->text(), "1");
    ItemFilesBase::click(dialog, "BitBtn1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("附件名称 不能为空！"));
    // A name with an apostrophe is saved like any other, as the success message shows.
    name->setText("钻头's");
    count->setText("3");
    ItemFilesBase::click(dialog, "BitBtn1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("C-电钻 电钻 附件管理 附件保存成功！"));
    // After a save the count field is set back to 1.
    EXPECT_EQ(count->text(), "1");
    name->setText("电池");
    ItemFilesBase::click(dialog, "BitBtn1");
    // FJCount is the sum of the accessories' counts: 3 + 1 = 4.
    EXPECT_EQ(fjCount(), 4);
    EXPECT_EQ(dialog.grid()->rows()->rowCount(), 2);
    saveScreenshot(dialog, "frmA_FJ");

    db.dialogs.answers << true;
    dialog.grid()->setCurrentIndex(dialog.grid()->rows()->index(0, 0));
    // Row 0 is the accessory with count 3, deleted after the Yes above: 4 - 3 = 1.
    dialog.deleteCurrent();
    EXPECT_EQ(fjCount(), 1);
    EXPECT_EQ(dialog.grid()->rows()->rowCount(), 1);

    // A failing insert takes the count change with it.
    db.refuseWrites(QStringLiteral("UAccessory"), QStringLiteral("INSERT"));
    // The count is passed as text; the insert throws DatabaseError and FJCount stays 1.
    EXPECT_THROW(addAccessory(db.dm, id, "电源线", "2", ""), DatabaseError);
    EXPECT_EQ(fjCount(), 1);
    db.refuseWrites(QStringLiteral("UAccessory"), QStringLiteral("DELETE"));
    // A refused delete of the remaining accessory leaves FJCount at 1, not 0.
    EXPECT_THROW(deleteAccessory(db.dm, dialog.grid()->rows()->value(0, "ID").toInt()), DatabaseError);
    EXPECT_EQ(fjCount(), 1);
}

} // namespace
