/*
 * Manages one item's picture: it previews a JPEG file, uploads it, compresses or deletes the
 * stored picture, and reports each result. m_chosenFile holds the last file opened, which upload
 * needs. m_pictureStored is refreshed by showStoredPicture once at construction and after every
 * action, and it gates compress and delete. The label shows the chosen file's preview after an
 * open, and what storage now holds after an action.
 */
#include "pictures/TfrmPic_M.h"

#include "pictures/ItemFiles.h"
#include "pictures/ItemStorage.h"
#include "store/AppContext.h"
#include "store/Numbers.h"
#include "ui/Dialogs.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmPic_M::TfrmPic_M(AppServices services, ItemStorage &storage, const QString &caption, int articleId,
                     QWidget *parent)
    : QDialog(parent), m_services(services), m_storage(storage), m_articleId(articleId), m_picture(new QLabel),
      m_percent(new QLineEdit(QStringLiteral("100")))
{
    setObjectName(QStringLiteral("frmPic_M"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("图片管理") : caption);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_percent->setObjectName(QStringLiteral("Edit1"));
    // Allows at most four characters, digits only, so the percent is 0 to 9999 or empty; compress
    // ignores an empty field.
    m_percent->setMaxLength(4);
    m_percent->setFixedWidth(60);
    m_percent->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_percent));
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_picture);
    scroll->setAlignment(Qt::AlignCenter);

    auto *bar = new QHBoxLayout;
    // Each row gives a button's caption, object name and slot; the three buttons are added in this
    // order, before the percent field.
    const struct {
        const char *caption, *name;
        void (TfrmPic_M::*slot)();
    } buttons[] = {{"打开", "BitBtn1", &TfrmPic_M::openPicture},
                   {"上传", "BitBtn2", &TfrmPic_M::upload},
                   {"压缩", "BitBtn3", &TfrmPic_M::compress}};
    for (const auto &def : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(def.caption));
        button->setObjectName(QLatin1String(def.name));
        connect(button, &QPushButton::clicked, this, def.slot);
        bar->addWidget(button);
    }
    bar->addWidget(new QLabel(QStringLiteral("压缩比例：")));
    bar->addWidget(m_percent);
    bar->addWidget(new QLabel(QStringLiteral("%")));
    auto *remove = new QPushButton(QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("BitBtn4"));
    connect(remove, &QPushButton::clicked, this, &TfrmPic_M::deletePicture);
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("BitBtn5"));
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(remove);
    bar->addStretch();
    bar->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(bar);
    resize(800, 600);
    // Loads the stored picture now, so m_pictureStored is right before any button is pressed.
    showStoredPicture();
}

void TfrmPic_M::showPicture(const QByteArray &jpeg)
{
    QPixmap pixmap;
    // Bytes that do not load leave the pixmap null, which clears the label.
    pixmap.loadFromData(jpeg);
    m_picture->setPixmap(pixmap);
    // The scroll area does not resize its widget, so the label is sized to the picture for the
    // scroll bars to fit it.
    m_picture->resize(pixmap.size());
}

void TfrmPic_M::showStoredPicture()
{
    const QByteArray stored = m_storage.picture(m_articleId);
    m_pictureStored = !stored.isEmpty();
    showPicture(stored);
}

void TfrmPic_M::report(const QString &failure, const QString &success)
{
    if (failure.isEmpty())
        m_services.dialogs.information(this, success, kProgramTitle);
    else
        m_services.dialogs.warning(this, failure, kProgramTitle);
}

void TfrmPic_M::openPicture()
{
    const QString file = m_services.dialogs.openFileName(this, QStringLiteral("打开"), QString(),
                                                         QStringLiteral("*.jpg (*.jpg)"));
    if (file.isEmpty())
        return;
    m_chosenFile = file;
    QFile chosen(file);
    // This only previews the file; nothing is stored until upload. A file that cannot be opened
    // shows an empty picture but stays chosen.
    showPicture(chosen.open(QIODevice::ReadOnly) ? chosen.readAll() : QByteArray());
}

void TfrmPic_M::upload()
{
    if (m_chosenFile.isEmpty())
        return;
    report(uploadPicture(m_storage, m_articleId, m_chosenFile), QStringLiteral("图片上传 成功！"));
    // Reloads from storage whether or not the upload succeeded, so the label and m_pictureStored
    // follow what is really stored.
    showStoredPicture();
}

void TfrmPic_M::compress()
{
    if (m_percent->text().isEmpty() || !m_pictureStored)
        return;
    // Text that does not parse as a whole number becomes 0; "50" passes 50.
    report(compressPicture(m_storage, m_articleId, int(parseWholeNumber(m_percent->text()).value_or(0))),
           QStringLiteral("图片压缩 成功！"));
    showStoredPicture();
}

void TfrmPic_M::deletePicture()
{
    // Does nothing without the delete right or with no picture stored; otherwise the user confirms
    // before anything is removed.
    if (!rightAllows(m_services.context.RightDelete) || !m_pictureStored)
        return;
    if (!confirmDeletion(m_services.dialogs, this))
        return;
    report(::deletePicture(m_storage, m_articleId), QStringLiteral("图片删除 成功！"));
    showStoredPicture();
}
