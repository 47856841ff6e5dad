#pragma once

#include "store/DatabaseLocation.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Moves a database between the editions: a file's database onto an empty server
// database, or a server database into a new file, with its whole history. Every table
// of the schema is copied row by row with its IDs, the ID counters continue past the
// highest ID, the document number counters (SNumber) come along, and the item pictures
// and attached files go from the file edition's folders into the server's tables
// (UAPicture, UAFileData) or back. Passwords cannot come along (a file keeps Argon2id
// hashes, a server SCRAM verifiers): every user gets the default password 470953; on a
// server each user becomes a server login.
//
// The source is never written: a file is first copied and the copy brought to the
// current schema version; a server is read in one read-only snapshot by a login that
// sees every row (the database's owner or a superuser). The target is written in one
// transaction that is kept only when, table by table, the row counts and the sums of the
// numeric columns of both sides agree: a failure or a difference leaves an empty server
// database, or no new file.

// The folders of a file edition's item pictures (ID.jpg and ID.jpg_YS.jpg) and attached
// files (ID.extension).
struct ItemFolders {
    QString pictures;
    QString files;
};

// The folders of the database file `fileName` as the program finds them when the file
// is its Data/db.edb: Image/ and Files/ beside the folder Data/ (or beside the file when
// it lies in a folder of another name). A picture folder set in "默认项设置" (SMRX.ImgPath)
// takes the place of Image/ where the move reads or writes the settings.
ItemFolders itemFoldersOf(const QString &fileName);

// One table's figures on both sides: rows, and per numeric column (ID included) the sum,
// money in ten-thousandths.
struct TableFigures {
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
    QStringList columns;
    QStringList sourceSums;
    QStringList targetSums;
    bool agrees() const { return sourceRows == targetRows && sourceSums == targetSums; }
};

struct MoveReport {
    bool success = false;
    QString failure;   // why nothing was moved, in words for the user
    QString technical; // what the engine said, for a log
    std::vector<TableFigures> tables; // also the pictures ("物品图片") and files ("物品附件")
    ItemFolders folders;              // the file side's folders used
    QStringList missingFiles;         // attached files the file's UAFiles names but its folder lacks
};

// The comparison, table by table, as lines of text: the rows of both sides and whether
// the sums agree, with each column whose sums differ. Empty when nothing was compared.
QString moveFiguresText(const MoveReport &report);

// Called with the table being copied, the rows done and its rows in all. It may throw
// to stop the move (a cancel button): nothing is kept then.
using MoveProgress = std::function<void(const QString &table, qint64 done, qint64 total)>;

// Moves the database at `from` to `to`: one must be a file and the other a server. A
// file target must not exist yet; a server target must be an empty database (see
// createServerDatabase) — one that holds any row of the program's tables is refused.
// The file side's folders are `folders`, or itemFoldersOf() the file when none is given.
MoveReport moveDatabase(const DatabaseLocation &from, const DatabaseLocation &to,
                        const MoveProgress &progress = {}, const ItemFolders &folders = {});
