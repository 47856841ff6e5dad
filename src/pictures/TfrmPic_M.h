#pragma once

#include "ui/AppServices.h"

#include <QDialog>

class ItemStorage;
class QLabel;
class QLineEdit;

// "图片管理" of one item's picture: "打开" (BitBtn1) chooses a JPEG, "上传" (BitBtn2)
// stores it as the item's picture with a new thumbnail, "压缩" (BitBtn3) scales the
// stored picture to "压缩比例：" (Edit1) percent, "删除" (BitBtn4) removes the picture and
// its thumbnail, "退出" (BitBtn5).
class TfrmPic_M : public QDialog {
    Q_OBJECT
public:
    TfrmPic_M(AppServices services, ItemStorage &storage, const QString &caption, int articleId,
              QWidget *parent = nullptr);

    QLabel *picture() const { return m_picture; }
    QLineEdit *percent() const { return m_percent; }

public Q_SLOTS:
    void openPicture();
    void upload();
    void compress();
    void deletePicture();

private:
    void showPicture(const QByteArray &jpeg);
    // Shows the stored picture and remembers whether there is one.
    void showStoredPicture();
    // Reports a failure, or the success message when `failure` is empty.
    void report(const QString &failure, const QString &success);

    AppServices m_services;
    ItemStorage &m_storage;
    int m_articleId;
    bool m_pictureStored = false;
    QString m_chosenFile;
    QLabel *m_picture;
    QLineEdit *m_percent;
};
