// "默认项设置": what it shows, what a save writes, and what the next start reads.
#include "master/TfrmMRX.h"
#include "store/DefaultSettings.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/LookupComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The extra storage and two persons give the lists choices beyond the defaults. One name holds a
// quote, which a save must store as typed.
struct DefaultSettings : ::testing::Test {
    TestDatabase db;

    DefaultSettings()
    {
        db.dm.myESQL(QStringLiteral("insert into SStorage(SName, Remark, thePY) values('二号库', '', '')"));
        for (const char *name : {"张三", "O'Hara"})
            db.dm.myESQL(QStringLiteral("insert into SPerson(PName, DName, theNum) values(?, '', '')"), {QString::fromUtf8(name)});
    }
    template <class T> static T *child(TfrmMRX &window, const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }
    static void save(TfrmMRX &window) { child<QPushButton>(window, "saveButton")->click(); }
    // The text settings are joined by '|', then the eight flags follow with no separator as one
    // string of 0 and 1, in the order theFKC, theTX, YJMin, YJMax, Z_LY, Z_JY, Z_GH, Z_DB. The
    // defaults give "01000000", with only theTX set.
    QString settingsRow()
    {
        return db.value(QStringLiteral("select theCK||'|'||theJBR||'|'||theCGR||'|'||thePZR||'|'||theGH||'|'||ImgPath||'|'||"
                                       "theFKC||theTX||YJMin||YJMax||Z_LY||Z_JY||Z_GH||Z_DB from SMRX"))
            .toString();
    }
};

TEST_F(DefaultSettings, ASaveEndsTheProgramAndTheNextStartReadsIt)
{
    // An installed program's data folder, so that the picture shows the default image
    // folder as a user sees it.
    db.context.DataDir = QStringLiteral("/home/wang/.local/share/article/");
    TfrmMRX window(db.services);
    window.show();
    // A fresh database shows the storage 物品仓库, an image folder under DataDir, 7 loan days and
    // theTX checked.
    EXPECT_EQ(child<LookupComboBox>(window, "theCK")->currentText(), QStringLiteral("物品仓库"));
    EXPECT_EQ(child<QLineEdit>(window, "ImgPath")->text(), db.context.DataDir + QStringLiteral("Image"));
    EXPECT_EQ(child<QLineEdit>(window, "theGH")->text(), QStringLiteral("7"));
    EXPECT_TRUE(child<QCheckBox>(window, "theTX")->isChecked());
    saveScreenshot(window, QStringLiteral("frmMRX"));

    child<LookupComboBox>(window, "theCK")->setKeyValue(2);
    child<LookupComboBox>(window, "theJBR")->setKeyValue(QStringLiteral("O'Hara"));
    child<LookupComboBox>(window, "thePZR")->setKeyValue(QStringLiteral("张三"));
    // From the defaults, toggling these three flags gives "10000010": theFKC and Z_GH on, theTX
    // off.
    for (const char *flag : {"theFKC", "theTX", "Z_GH"})
        child<QCheckBox>(window, flag)->toggle();
    child<QLineEdit>(window, "theGH")->setText(QStringLiteral("30"));
    db.dialogs.fileNames = {QStringLiteral("/srv/O'Neil 图片")};
    // The click opens the folder picker, and the queued name answers it.
    child<QPushButton>(window, "choosePath")->click();
    save(window);
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("默认项设置 保存成功！请重新打开软件！"));
    EXPECT_EQ(db.dialogs.quitRequests, 1);
    // theCGR stays empty because no choice was made for it.
    EXPECT_EQ(settingsRow(), QStringLiteral("2|O'Hara||张三|30|/srv/O'Neil 图片|10000010"));

    // A new context, with only DataDir copied, reads the saved row as the next start would, so
    // nothing from the window's context reaches this check.
    AppContext next;
    next.DataDir = db.context.DataDir;
    loadDefaultSettings(db.dm, next);
    EXPECT_EQ(next.DefaultStorage, QStringLiteral("2"));
    EXPECT_EQ(next.DefaultHandler, QStringLiteral("O'Hara"));
    EXPECT_EQ(next.DefaultApprover, QStringLiteral("张三"));
    EXPECT_EQ(next.LoanDays, QStringLiteral("30"));
    EXPECT_TRUE(next.AllowNegativeStock && !next.RemindOverdueLoans && next.ZeroPriceGH && !next.ZeroPriceDB);
    EXPECT_EQ(next.ImageDir, QStringLiteral("/srv/O'Neil 图片"));

    // The reopened window shows the saved handler and the second storage by its name.
    TfrmMRX reopened(db.services);
    EXPECT_EQ(reopened.row().handler, QStringLiteral("O'Hara"));
    EXPECT_EQ(child<LookupComboBox>(reopened, "theCK")->currentText(), QStringLiteral("二号库"));
}

TEST_F(DefaultSettings, LoanDaysThatAreNotAWholeNumberAreRefusedAndNothingIsSaved)
{
    const QString before = settingsRow();
    // Each attempt also toggles theFKC, so a save that went through would change the flags. The
    // row stays as before and no quit is requested.
    for (const char *days : {"", "3.5"}) {
        TfrmMRX window(db.services);
        child<QLineEdit>(window, "theGH")->setText(QString::fromUtf8(days));
        child<QCheckBox>(window, "theFKC")->toggle();
        save(window);
        EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("归还天数 必须是整数！请重新录入！")) << days;
    }
    EXPECT_EQ(settingsRow(), before);
    EXPECT_EQ(db.dialogs.quitRequests, 0);
}

TEST_F(DefaultSettings, AStorageTheUserCannotSeeIsKeptAndNoneStoresZero)
{
    // The saved storage 2 is not among the user's storages, so the list shows no selection (index
    // -1), yet a save keeps 2 rather than clearing it.
    db.dm.myESQL(QStringLiteral("update SMRX set theCK=2"));
    db.context.UserStorages = {QStringLiteral("物品仓库")};
    {
        TfrmMRX window(db.services);
        EXPECT_EQ(child<LookupComboBox>(window, "theCK")->currentIndex(), -1);
        save(window);
        EXPECT_TRUE(settingsRow().startsWith("2|"));
    }
    {
        TfrmMRX window(db.services);
        // The "_None" boxes store 0 for the storage and an empty handler.
        child<QCheckBox>(window, "theCK_None")->setChecked(true);
        child<QCheckBox>(window, "theJBR_None")->setChecked(true);
        save(window);
        EXPECT_TRUE(settingsRow().startsWith("0||"));
    }
    {
        // "空" and then a choice: the choice is saved.
        TfrmMRX window(db.services);
        child<QCheckBox>(window, "theCK_None")->setChecked(true);
        child<LookupComboBox>(window, "theCK")->setKeyValue(1);
        save(window);
        EXPECT_TRUE(settingsRow().startsWith("1|"));
    }
}

TEST_F(DefaultSettings, ARemovedPersonIsSavedEmptyAndACancelledPickerEmptiesThePath)
{
    // '已离职' names no row of SPerson, so it is saved empty. The picker gets no file name, which
    // counts as cancelled.
    db.dm.myESQL(QStringLiteral("update SMRX set theCGR='已离职', ImgPath='/old'"));
    TfrmMRX window(db.services);
    child<QPushButton>(window, "choosePath")->click(); // cancelled
    save(window);
    // This is storage 1, three empty persons, 7 days, an empty path, and the default flags with
    // only theTX set.
    EXPECT_EQ(settingsRow(), QStringLiteral("1||||7||01000000"));
}

TEST_F(DefaultSettings, AFolderLongerThanTheSettingKeepsIsNeverCutShort)
{
    // A chosen folder of 51 characters is refused and the path stays as it was.
    db.dm.myESQL(QStringLiteral("update SMRX set ImgPath='/old'"));
    TfrmMRX window(db.services);
    // "/" and fifty letters make 51 characters, one over the limit of 50 in the message.
    db.dialogs.fileNames << QStringLiteral("/") + QString(50, QLatin1Char('a'));
    child<QPushButton>(window, "choosePath")->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("所选目录的路径超过50个字符，请选择路径较短的目录。"));
    EXPECT_EQ(child<QLineEdit>(window, "ImgPath")->text(), QStringLiteral("/old"));

    // A default folder too long for the box is shown as a hint and saved empty, which
    // means that same folder at the next start.
    db.dm.myESQL(QStringLiteral("update SMRX set ImgPath=''"));
    db.context.DataDir = QStringLiteral("/home/a.user.with.a.long.name/.local/share/朔禾物品管理软件/");
    TfrmMRX longDefault(db.services);
    QLineEdit *path = child<QLineEdit>(longDefault, "ImgPath");
    EXPECT_EQ(path->text(), QString());
    // The default folder under this DataDir is too long for the field, so it appears only as the
    // placeholder and the field itself stays empty.
    EXPECT_EQ(path->placeholderText(), db.context.DataDir + QStringLiteral("Image"));
    save(longDefault);
    EXPECT_EQ(db.value(QStringLiteral("select ImgPath from SMRX")).toString(), QString());
}

TEST_F(DefaultSettings, ASaveThatChangesNoRowIsReported)
{
    // Without the SMRX row the save changes no row. That is reported as a failure, and no quit is
    // requested.
    db.dm.myESQL(QStringLiteral("delete from SMRX"));
    TfrmMRX window(db.services);
    child<QLineEdit>(window, "theGH")->setText(QStringLiteral("7"));
    save(window);
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("默认项设置 保存失败！"));
    EXPECT_EQ(db.dialogs.quitRequests, 0);
}

// "标签二维码内容": 网址 needs an http:// or https:// address, which the next start hands
// to the labels; back on 物品编码 the address is kept but the labels hold the item's data.
TEST_F(DefaultSettings, LabelsLinkToTheServiceOnlyWithAWebAddress)
{
    // theQR is 0 for 物品编码 and 1 for 网址, as the saves below show; theURL is stored beside it.
    const auto labelSetting = [this] { return db.value(QStringLiteral("select theQR||'|'||theURL from SMRX")).toString(); };
    const auto linkAtNextStart = [this] {
        AppContext next;
        loadDefaultSettings(db.dm, next);
        // A fresh context shows what the labels would get at the next start.
        return next.LabelLinkAddress;
    };
    EXPECT_EQ(labelSetting(), QStringLiteral("0|"));
    {
        TfrmMRX window(db.services);
        window.show();
        auto *content = child<QComboBox>(window, "theQR");
        auto *address = child<QLineEdit>(window, "theURL");
        EXPECT_EQ(content->currentText(), QStringLiteral("物品编码"));
        // The address can be edited only while 网址 is chosen.
        EXPECT_FALSE(address->isEnabled());
        content->setCurrentText(QStringLiteral("网址"));
        EXPECT_TRUE(address->isEnabled());
        // Each of these lacks an http or https scheme or a host, or carries a query, fragment,
        // user info or space. Each is refused with focus returned to the address, nothing is
        // stored, and no quit is requested.
        for (const char *wrong : {"", "192.168.1.10:8080", "ftp://192.168.1.10/", "http://", "http://h/?x=1",
                                  "http://h/#top", "http://user:pw@h/", "javascript:alert(1)", "http://h a/"}) {
            address->setText(QString::fromUtf8(wrong));
            save(window);
            EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("服务地址 必须是以 http:// 或 https:// 开头的网址！请重新录入！"))
                << wrong;
            EXPECT_EQ(window.focusWidget(), address) << wrong;
        }
        EXPECT_EQ(db.dialogs.quitRequests, 0);
        EXPECT_EQ(labelSetting(), QStringLiteral("0|"));

        // The spaces around the address are dropped before it is saved, as the stored value shows.
        address->setText(QStringLiteral(" https://stock.example.com:8443/ "));
        saveScreenshot(window, QStringLiteral("frmMRX-label-qr"));
        save(window);
        EXPECT_EQ(db.dialogs.quitRequests, 1);
    }
    EXPECT_EQ(labelSetting(), QStringLiteral("1|https://stock.example.com:8443/"));
    EXPECT_EQ(linkAtNextStart(), QStringLiteral("https://stock.example.com:8443/"));

    TfrmMRX window(db.services);
    EXPECT_EQ(child<QComboBox>(window, "theQR")->currentText(), QStringLiteral("网址"));
    child<QComboBox>(window, "theQR")->setCurrentText(QStringLiteral("物品编码"));
    EXPECT_FALSE(child<QLineEdit>(window, "theURL")->isEnabled());
    save(window);
    // Back on 物品编码 the address stays stored with theQR 0, and the next start hands the labels no
    // link.
    EXPECT_EQ(labelSetting(), QStringLiteral("0|https://stock.example.com:8443/"));
    EXPECT_EQ(linkAtNextStart(), QString());
}

} // namespace
