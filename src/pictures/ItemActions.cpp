/*
 * Implements the item menu commands. Each one builds its dialog on the stack and runs it modally
 * with exec(), so the call returns only after the dialog closes. The commands that need pictures
 * or files create an ItemStorage through itemStorageFor for that one call. The dialog receives a
 * reference to that storage, which stays alive until the function returns.
 */
#include "pictures/ItemActions.h"

#include "pictures/ItemStorage.h"
#include "pictures/TfrmA_FJ.h"
#include "pictures/TfrmPic_List.h"
#include "pictures/TfrmPic_M.h"
#include "pictures/TfrmPic_V.h"
#include "pictures/TfrmWJ_Do.h"
#include "pictures/TfrmWJ_Up.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"

QString itemCaption(TfrmDM &dm, int articleId)
{
    QSqlQuery row = dm.select(QStringLiteral("select theNum, AName from UArticle where (ID = ?)"), {articleId});
    // For example, the code "A01" and the name "Bolt" give "A01 Bolt". A missing item gives empty
    // text.
    return row.next() ? row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString() : QString();
}

void showAccessories(AppServices &services, QWidget *parent, int articleId)
{
    TfrmA_FJ(services, articleId, parent).exec();
}

void showPictureManager(AppServices &services, QWidget *parent, int articleId)
{
    // The storage is owned here and destroyed when the function returns. This is safe only because
    // exec() blocks until the dialog using it has closed.
    const std::unique_ptr<ItemStorage> storage = itemStorageFor(services);
    TfrmPic_M(services, *storage, itemCaption(services.dm, articleId), articleId, parent).exec();
}

void showPictureViewer(AppServices &services, QWidget *parent, int articleId, const QString &caption)
{
    const std::unique_ptr<ItemStorage> storage = itemStorageFor(services);
    // The picture bytes are read once, before the viewer opens.
    TfrmPic_V(caption.isEmpty() ? itemCaption(services.dm, articleId) : caption, storage->picture(articleId), parent)
        .exec();
}

void showPictureList(AppServices &services, QWidget *parent, const ArticleCondition &condition)
{
    const std::unique_ptr<ItemStorage> storage = itemStorageFor(services);
    TfrmPic_List(services, *storage, condition, parent).exec();
}

void showFileUpload(AppServices &services, QWidget *parent, int articleId)
{
    const std::unique_ptr<ItemStorage> storage = itemStorageFor(services);
    TfrmWJ_Up(services, *storage, articleId, parent).exec();
}

void showFileDownload(AppServices &services, QWidget *parent, int articleId)
{
    // This check runs before any storage is created, so an item without an uploaded file never
    // opens the download dialog.
    if (services.dm.myRetAF(articleId).isEmpty()) {
        services.dialogs.information(parent, itemCaption(services.dm, articleId) + QStringLiteral(" 没有上传文件！"),
                                     kProgramTitle);
        return;
    }
    const std::unique_ptr<ItemStorage> storage = itemStorageFor(services);
    TfrmWJ_Do(services, *storage, articleId, parent).exec();
}
