// Runs every GoogleTest case inside one QApplication, offscreen unless told otherwise,
// with a home folder of its own so that nothing a test writes lands in the real one, and
// with Qt's own texts in Chinese as in the program.
// Screenshots and sample printouts go to ARTICLE_SCREENSHOT_DIR (build/screenshots).
#include "support/TestDatabase.h"
#include "ui/ChineseQtTexts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The server run of a test is skipped when no test server is named.
class TestServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (onTestServer() && qEnvironmentVariableIsEmpty("ARTICLE_TEST_DATABASE"))
            GTEST_SKIP() << "no PostgreSQL test server (ARTICLE_TEST_DATABASE)";
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ARTICLE_SCREENSHOT_DIR"))
        qputenv("ARTICLE_SCREENSHOT_DIR", ARTICLE_SCREENSHOT_DEFAULT);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    QApplication app(argc, argv);
    useChineseQtTexts(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestServerEnvironment);
    return RUN_ALL_TESTS();
}
