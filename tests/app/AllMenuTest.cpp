// The administrator clicks every item of the main menu and each opens its window.
#include "MenuWalk.h"
#include "ui/HelpWindow.h"
#include "store/AppContext.h"
#include "ui/LineGrid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>

namespace {

TEST(AllMenuItems, TheAdministratorOpensTheWindowOfEveryItem)
{
    TestDatabase db;
    openEveryMenuWindow(db);
}

// What a user types into a window of the menu, and whether that is work of their own.
struct Typing {
    const char *item;
    const char *text;        // typed into the first cell of the lines, else into the first box
    const char *firstButton; // clicked before typing, as "新增" starts a new row; or null
    bool entered;            // what was typed is entered content: no way out drops it unasked
};

// The windows that take a particular text or hold what was typed. Every other window takes
// "A001" into its first box and holds nothing: a box to search by, or none at all.
const Typing kTypings[] = {
    // The documents: an item code typed into the first line.
    {"N14", "A001", nullptr, true}, {"N11", "A001", nullptr, true}, {"N310", "A001", nullptr, true},
    {"N21", "A001", nullptr, true}, {"N22", "A001", nullptr, true}, {"O2", "A001", nullptr, true},
    {"N2", "A001", nullptr, true},  {"N41", "A001", nullptr, true}, {"N81", "A001", nullptr, true},
    // The maintenance windows: a new row. Esc does nothing in them; "退出" asks.
    {"U1", "李四", "新增", true},   {"N13", "办公室", "新增", true},   {"N15", "张三", "新增", true},
    {"O1", "二号库", "新增", true}, {"N60", "A-01", "新增", true},     {"T1", "文具", "新增", true},
    {"A1", "A001", "新增", true},   {"N61", "新人礼包", "新增", true}, {"N3", "文具店", "新增", true},
    // The settings: the organisation's name, the loan days.
    {"D1", "有限公司", nullptr, true}, {"M1", "30", nullptr, true},
    // The arguments of one step, not kept: those windows close at once.
    {"N5", "470953", nullptr, false}, {"J1", "/home/bj.jpg", nullptr, false},
};

Typing typingOf(const QString &item)
{
    for (const Typing &typing : kTypings) {
        if (item == QLatin1String(typing.item))
            return typing;
    }
    return {"", "A001", nullptr, false};
}

// Where keys typed into `window` go.
QWidget *focusOf(QWidget &window)
{
    QWidget *focus = window.focusWidget();
    return focus ? focus : &window;
}

void typeInto(QWidget &window, const QString &text)
{
    for (const QChar character : text) {
        if (character.unicode() < 0x80)
            QTest::keyClick(focusOf(window), char(character.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, focusOf(window), Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

QPushButton *buttonOf(QWidget &window, const QString &caption)
{
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text().startsWith(caption) && button->isVisible())
            return button;
    }
    return nullptr;
}

// The first place of a window a user types into: the first cell of its lines, else its
// first text box of its own (not the editor inside a date picker or a list).
class TypedPlace {
public:
    explicit TypedPlace(QWidget &window)
    {
        if (auto *grid = window.findChild<LineGrid *>()) {
            m_grid = grid;
            m_cell = grid->currentIndex();
            return;
        }
        for (QLineEdit *candidate : window.findChildren<QLineEdit *>()) {
            const bool ownBox = !qobject_cast<QAbstractSpinBox *>(candidate->parentWidget())
                                && !qobject_cast<QComboBox *>(candidate->parentWidget());
            if (ownBox && candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly()) {
                m_box = candidate;
                return;
            }
        }
    }

    bool found() const { return m_grid || m_box; }

    void type(QWidget &window, const QString &text)
    {
        if (m_grid)
            m_grid->setFocus();
        else if (m_box)
            m_box->setFocus();
        typeInto(window, text);
    }

    // Whether the place still holds `typed`, which was typed at its end; true when there was
    // no place to type into.
    bool holds(const QString &typed) const
    {
        if (m_grid)
            return m_cell.data().toString().endsWith(typed);
        return !m_box || m_box->text().endsWith(typed);
    }

private:
    QPointer<LineGrid> m_grid;
    QPersistentModelIndex m_cell;
    QPointer<QLineEdit> m_box;
};

// Lets a closed child window and then its frame (closed queued) be deleted.
void settle()
{
    for (int step = 0; step < 2; ++step) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Closes a window by its own "退出", or by its close box when it has none.
void quit(QWidget &window)
{
    if (QPushButton *button = buttonOf(window, QStringLiteral("退出")))
        button->click();
    else
        window.close();
    settle();
}

QList<ScriptedDialogs::Message> questions(const ScriptedDialogs &dialogs)
{
    QList<ScriptedDialogs::Message> asked;
    for (const ScriptedDialogs::Message &message : dialogs.messages) {
        if (message.kind == ScriptedDialogs::Kind::Question)
            asked << message;
    }
    return asked;
}

// Types into `window` as `typing` says and presses Esc twice, answering No: a window holding
// what was typed stays with it, and so does a child window. Its "退出" then asks, when it
// holds what was typed, and No keeps it; Yes closes it.
void typeEscAndQuit(QWidget &window, const Typing &typing, ScriptedDialogs &dialogs)
{
    QPointer<QWidget> open(&window);
    const auto isOpen = [&open] { return open && open->isVisible(); };
    if (typing.firstButton) {
        QPushButton *first = buttonOf(window, QString::fromUtf8(typing.firstButton));
        ASSERT_NE(first, nullptr) << typing.firstButton;
        first->click();
    }
    TypedPlace place(window);
    ASSERT_TRUE(place.found() || !typing.entered) << "nowhere to type";
    const QString text = QString::fromUtf8(typing.text);
    if (place.found())
        place.type(window, text);

    dialogs.clear();
    dialogs.answers = {false};
    QTest::keyClick(focusOf(window), Qt::Key_Escape);
    if (isOpen())
        QTest::keyClick(focusOf(window), Qt::Key_Escape);
    QApplication::processEvents();
    for (const ScriptedDialogs::Message &question : questions(dialogs))
        EXPECT_TRUE(question.defaultNo) << question.text.toStdString();
    if (!typing.entered) {
        EXPECT_TRUE(questions(dialogs).isEmpty());
    }
    if (typing.entered || !window.isWindow()) {
        ASSERT_TRUE(isOpen()) << "Esc closed it";
        EXPECT_TRUE(place.holds(text));
    }
    if (!isOpen())
        return; // it held nothing and closed at once
    if (!window.isWindow()) {
        EXPECT_NE(buttonOf(window, QStringLiteral("退出")), nullptr) << "no 退出 button";
    }

    if (typing.entered) {
        dialogs.clear();
        dialogs.answers = {false};
        quit(window);
        ASSERT_TRUE(isOpen()) << "退出 closed it without a question";
        EXPECT_TRUE(place.holds(text));
        ASSERT_EQ(questions(dialogs).size(), 1);
        EXPECT_TRUE(questions(dialogs).first().defaultNo);
    }
    dialogs.clear();
    dialogs.answers = {true};
    quit(window);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(questions(dialogs).size(), typing.entered ? 1 : 0);
    dialogs.answers.clear();
}

// Every window of the menu, typed into and Esc pressed twice, loses nothing typed without a
// question; its own "退出" then closes it with its frame, and the main caption names no
// closed window.
TEST(AllMenuItems, EveryWindowKeepsWhatWasTypedUntilAskedAndItsQuitLeavesNoFrame)
{
    TestDatabase db;
    TfrmMain window(db.services);
    showAsAdministrator(window, db);
    const QString caption = window.windowTitle();

    for (QAction *top : window.menuBar()->actions()) {
        for (QAction *item : top->menu()->actions()) {
            const QString name = item->objectName();
            if (item->isSeparator() || kItemsWithoutWindow.contains(name))
                continue;
            SCOPED_TRACE((name + QLatin1Char(' ') + item->text()).toStdString());
            const Typing typing = typingOf(name);
            bool modal = false;
            QPointer<QTimer> waiting = whenModalShown([&](QWidget &dialog) {
                modal = true;
                typeEscAndQuit(dialog, typing, db.dialogs);
                // A window a failed check left open is closed unasked, so the walk goes on.
                if (auto *open = qobject_cast<QDialog *>(&dialog); open && open->isVisible())
                    open->done(QDialog::Rejected);
            });
            item->trigger();
            delete waiting.data();
            if (!modal) {
                QMdiSubWindow *frame = window.backgroundArea()->currentSubWindow();
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(window.windowTitle().count(kProgramTitle), 1) << window.windowTitle().toStdString();
                typeEscAndQuit(*frame->widget(), typing, db.dialogs);
            }
            EXPECT_TRUE(window.backgroundArea()->subWindowList().isEmpty());
            EXPECT_EQ(window.windowTitle(), caption);
            for (QWidget *left : QApplication::topLevelWidgets())
                EXPECT_TRUE(left == &window || !left->isVisible()) << left->metaObject()->className();
            window.myfrmClose();
        }
    }
}

// The settings windows opened and left as they were close on Esc at once: only a change
// is worth a question.
TEST(AllMenuItems, SettingsLeftAsTheyWereCloseOnEscWithoutAQuestion)
{
    TestDatabase db;
    TfrmMain window(db.services);
    showAsAdministrator(window, db);
    for (const char *item : {"D1", "M1"}) {
        SCOPED_TRACE(item);
        bool closed = false;
        QPointer<QTimer> waiting = whenModalShown([&closed](QWidget &dialog) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            closed = !dialog.isVisible();
        });
        window.menuItem(QLatin1String(item))->trigger();
        delete waiting.data();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(db.dialogs.messages.isEmpty());
    }
}

// "帮助 &H" shows the manual installed beside the program in the help window, without a
// browser; "朔禾网站 &W" hands the home page to the desktop.
TEST(AllMenuItems, HelpShowsTheInstalledManualAndTheWebsiteItemOpensTheHomePage)
{
    TestDatabase db;
    db.context.ManualDir = QCoreApplication::applicationDirPath() + QStringLiteral("/manual/");
    TfrmMain window(db.services);
    window.menuItem(QStringLiteral("H2"))->trigger();
    ASSERT_NE(window.helpWindow(), nullptr);
    const QUrl manual = window.helpWindow()->page()->source();
    EXPECT_EQ(manual, TfrmMain::helpUrl(db.context.ManualDir));
    EXPECT_TRUE(QFileInfo::exists(manual.toLocalFile())) << manual.toString().toStdString();
    EXPECT_TRUE(db.dialogs.openedUrls.isEmpty());
    window.menuItem(QStringLiteral("N4"))->trigger();
    EXPECT_EQ(db.dialogs.openedUrls, QList<QUrl>{QUrl(kMakerHomePage)});
}

} // namespace
