/*
 * Shows picture bytes in a scroll area inside a dialog sized to the picture; hasPicture tells
 * whether the bytes loaded.
 */
#include "pictures/TfrmPic_V.h"

#include "ui/ScreenFit.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmPic_V::TfrmPic_V(const QString &caption, const QByteArray &picture, QWidget *parent)
    : QDialog(parent), m_picture(new QLabel)
{
    setObjectName(QStringLiteral("frmPic_V"));
    setWindowTitle(caption);
    m_picture->setObjectName(QStringLiteral("Image1"));
    QPixmap pixmap;
    if (pixmap.loadFromData(picture))
        m_picture->setPixmap(pixmap);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_picture);
    scroll->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    // The picture's own size with a margin, within bounds and the screen's free area.
    const QSize natural(qBound(320, pixmap.width() + 40, 1200), qBound(240, pixmap.height() + 40, 900));
    resize(fittedToScreen(this, natural));
}

bool TfrmPic_V::hasPicture() const
{
    return !m_picture->pixmap().isNull();
}
