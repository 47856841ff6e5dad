// Deletes on one desk while another desk books stock. The window checks before it asks
// whether to delete; stock booked on the other desk while the question is open is found
// by the check the delete makes again, and nothing is deleted.
#include "master/ArticleFixture.h"
#include "master/ArticleMembers.h"
#include "master/ReferenceMembers.h"
#include "master/TfrmArticle_Q.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/MaintenanceWindow.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The user's dialogs; `meanwhile` is what the other desk does while the question is open.
struct DialogsWhileAnotherDeskWorks : ScriptedDialogs {
    // Runs inside the question, after the window's first check and before the answer is returned,
    // so the other desk's work happens exactly while the user is being asked.
    std::function<void()> meanwhile;

    bool questionDefaultNo(QWidget *parent, const QString &text, const QString &caption) override
    {
        if (meanwhile)
            meanwhile();
        return ScriptedDialogs::questionDefaultNo(parent, text, caption);
    }
};

// Members are built in declaration order: `item` needs db, and services needs dialogs, so each
// must stay declared after what it uses. otherDesk is a second connection, opened on the same
// database in the constructor.
struct DeleteWhileBooked : ::testing::Test {
    TestDatabase db;
    AppContext otherContext;
    TfrmDM otherDesk{otherContext};
    DialogsWhileAnotherDeskWorks dialogs;
    AppServices services{db.context, db.dm, dialogs};
    int item = addArticle(db, {QStringLiteral("1"), QStringLiteral("订书机")});

    DeleteWhileBooked()
    {
        otherDesk.open(db.location());
        db.dm.myESQL(QStringLiteral("insert into SStorage (SName) values ('二号库')"));
        // One yes is queued, so the question is answered and the window goes on to its second
        // check.
        dialogs.answers << true;
    }
    QString storageId(const QString &name)
    {
        return db.value(QStringLiteral("select ID from SStorage where SName=?"), {name}).toString();
    }
    // The other desk books three of the item into the storage.
    void bookMeanwhile(const QString &storageName)
    {
        // The storage ID is looked up now, when the booking is set up, and not when the question
        // is asked. Each question books three more of the item.
        dialogs.meanwhile = [this, storage = storageId(storageName)] {
            otherDesk.SaveWare(QString::number(item), QStringLiteral("3"), storage);
        };
    }
    static void choose(DataGrid *grid, const QString &title, const QString &value)
    {
        const RowsModel *rows = grid->rows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->value(row, title).toString() == value)
                grid->setCurrentIndex(rows->index(row, 0));
        }
    }
    // The question was asked, then the refusal shown.
    void expectAskedThenRefused(const QString &refusal)
    {
        // The question coming first shows that the first check passed with no stock. The refusal
        // after it shows that the second check found the stock booked meanwhile.
        EXPECT_EQ(dialogs.texts(), (QStringList{kDeleteQuestion, refusal}));
    }
    void expectTheStockKept(const QString &storageName)
    {
        EXPECT_EQ(db.value(QStringLiteral("select count(*) from UArticle where ID=?"), {item}).toInt(), 1);
        // The balance read back is the 3 booked by the other desk, untouched by the refused
        // delete.
        EXPECT_EQ(db.dm.myRetKCCount(storageId(storageName), QString::number(item)), QStringLiteral("3"));
    }
};

TEST_F(DeleteWhileBooked, AnItemOfTheItemQueryIsRefusedAndKeepsItsStock)
{
    bookMeanwhile(QStringLiteral("二号库"));
    TfrmArticle_Q window(services);
    window.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    choose(window.grid(), QStringLiteral("物品名称"), QStringLiteral("订书机"));
    window.popupMenu()->findChild<QAction *>(QStringLiteral("D1"))->trigger();

    expectAskedThenRefused(QStringLiteral("订书机 有库存，不能删除！"));
    expectTheStockKept(QStringLiteral("二号库"));
}

TEST_F(DeleteWhileBooked, TheMaintenanceWindowRefusesTheRowAndDeletesNothing)
{
    const struct {
        MaintenanceMember member;
        QString title, name, refusal;
    } cases[] = {
        {articleMember(), QStringLiteral("物品名称"), QStringLiteral("订书机"), QStringLiteral("订书机 有库存，不能删除！")},
        {storageMember(), QStringLiteral("仓库名称"), QStringLiteral("二号库"),
         QStringLiteral("二号库 有物品库存信息，不能删除！")},
    };
    bookMeanwhile(QStringLiteral("二号库"));
    // Each case clears the dialogs, queues a new yes and empties UWare. Both cases therefore start
    // with no stock, and the booking made during the question is the only stock there is.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.member.caption.toStdString());
        dialogs.clear();
        dialogs.answers = {true};
        db.dm.myESQL(QStringLiteral("delete from UWare"));
        MaintenanceWindow window(services, c.member);
        window.show();
        choose(window.grid(), c.title, c.name);
        window.findChild<QPushButton *>(QStringLiteral("ButDel"))->click();

        expectAskedThenRefused(c.refusal);
        expectTheStockKept(QStringLiteral("二号库"));
        EXPECT_EQ(db.value(QStringLiteral("select count(*) from SStorage where SName='二号库'")).toInt(), 1);
        // The grid still shows every row of the member's table, so the refused row was not removed
        // from the view either.
        EXPECT_EQ(window.grid()->rows()->rowCount(),
                  db.value(QStringLiteral("select count(*) from ") + c.member.table).toInt());
    }
}

} // namespace
