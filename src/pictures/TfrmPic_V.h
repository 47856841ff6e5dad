#pragma once

#include <QDialog>

class QLabel;

// The picture viewer: one item picture (JPEG bytes) at its natural size, scrollable;
// empty when the item has no picture or it cannot be read.
class TfrmPic_V : public QDialog {
    Q_OBJECT
public:
    TfrmPic_V(const QString &caption, const QByteArray &picture, QWidget *parent = nullptr);

    bool hasPicture() const;

private:
    QLabel *m_picture;
};
