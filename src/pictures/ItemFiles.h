#pragma once

#include <QString>

class ItemStorage;
class TfrmDM;

// What the picture and file dialogs do with an item's picture (a JPEG with a 200 × 200
// thumbnail) and its one attached file, wherever `storage` keeps them. Each function
// returns empty text on success, otherwise what went wrong for the user ("图片上传 失败！"
// and the reason); a failure leaves what was stored as it was.

// Stores the JPEG file `source` as the item's picture, with a new thumbnail.
QString uploadPicture(ItemStorage &storage, int articleId, const QString &source);

// Shrinks or enlarges the stored picture to `percent` of its current width and height
// (integer division); the thumbnail stays. 0 % is refused.
QString compressPicture(ItemStorage &storage, int articleId, int percent);

// Removes the picture and its thumbnail.
QString deletePicture(ItemStorage &storage, int articleId);

// Stores `source` as the attached file of item `articleId`: the UAFiles row gets the
// extension, the size in megabytes (two decimals) and the file's name, the content
// replaces any earlier file of the item, whatever its extension. Row and content change
// together.
QString uploadAttachedFile(TfrmDM &dm, ItemStorage &storage, int articleId, const QString &source);

// The name the item's attached file had when it was uploaded ("报价单.pdf"); for a file
// uploaded before names were kept, the name it is stored under ("12.pdf"). Empty when
// the item has no file.
QString attachedFileName(TfrmDM &dm, int articleId);

// Writes the item's stored file `storedName` into `folder` as `fileName`. An existing
// file of that name is replaced only when `replace` is set; otherwise the copy is refused.
QString downloadAttachedFile(ItemStorage &storage, int articleId, const QString &storedName,
                             const QString &fileName, const QString &folder, bool replace);
// Where the download puts the copy named `fileName` in `folder`.
QString downloadTarget(const QString &fileName, const QString &folder);
