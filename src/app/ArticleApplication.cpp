#include "app/ArticleApplication.h"

#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "ui/ChineseQtTexts.h"
#include "ui/Dialogs.h"

#include <QDebug>
#include <QIcon>

namespace {

// The program's icon compiled into it, for desktops whose icon theme lacks it.
QIcon builtInIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

ArticleApplication::ArticleApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(kProgramTitle);
    setApplicationDisplayName(kProgramTitle);
    // ARTICLE_VERSION and ARTICLE_APP_ID come from the build: the project's version, and
    // the name shared by the desktop file, the icon and the AppStream metadata.
    setApplicationVersion(QStringLiteral(ARTICLE_VERSION));
    setDesktopFileName(QStringLiteral(ARTICLE_APP_ID));
    setWindowIcon(QIcon::fromTheme(QStringLiteral(ARTICLE_APP_ID), builtInIcon()));
    if (!useChineseQtTexts(*this))
        qWarning("Qt's Chinese translations are not installed; Qt's own texts stay in English");
}

bool ArticleApplication::notify(QObject *receiver, QEvent *event)
{
    QString failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (const EngineError &error) {
        qWarning().noquote() << error.technical();
        failure = error.text();
    } catch (const DatabaseError &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (m_dialogs)
        m_dialogs->error(activeWindow(), failure, kProgramTitle);
    return false;
}
