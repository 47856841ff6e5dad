// One soak client: opens the database named on its command line and runs random
// operations on the soak master data until its operations or its seconds are used up.
// It prints its tallies as one line (see tallyLine) and exits with 1 when any
// operation failed, 2 when it could not start.
//
//   soak_client --database TEXT [--seed N] [--operations N] [--seconds S] [--saves-only]
//
// TEXT is an SQLite file path or a libpq connection text; on a server the client signs in
// as the soak user's own login.
#include "SilentDialogs.h"
#include "SoakRunner.h"
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/DatabaseLocation.h"
#include "store/ServerLogins.h"
#include "store/TfrmDM.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

struct ClientOptions {
    QString database;
    quint32 seed = 1;
    int operations = 100;
    int seconds = 0; // 0: no time limit
    SoakMode mode = SoakMode::Mixed;
};

ClientOptions readOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("SQLite file or connection text"),
                                      QStringLiteral("text"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption operations(QStringLiteral("operations"), QStringLiteral("operations to run"),
                                        QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("stop after this many seconds"),
                                     QStringLiteral("s"), QStringLiteral("0"));
    const QCommandLineOption savesOnly(QStringLiteral("saves-only"), QStringLiteral("one-unit document saves only"));
    parser.addOptions({database, seed, operations, seconds, savesOnly});
    parser.process(app);
    ClientOptions options;
    options.database = parser.value(database);
    options.seed = parser.value(seed).toUInt();
    options.operations = parser.value(operations).toInt();
    options.seconds = parser.value(seconds).toInt();
    options.mode = parser.isSet(savesOnly) ? SoakMode::SavesOnly : SoakMode::Mixed;
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const ClientOptions options = readOptions(app);
    if (options.database.isEmpty()) {
        std::fprintf(stderr, "soak_client: --database is required\n");
        return 2;
    }

    AppContext context;
    context.LoginDate = kSoakLoginDate;
    context.CurUserName = kSoakUser;
    context.CurUserID = QStringLiteral("1");
    context.AllowNegativeStock = false;
    TfrmDM dm(context);
    SilentDialogs dialogs;
    AppServices services{context, dm, dialogs};
    try {
        dm.open(DatabaseLocation::fromSetting(options.database));
        // On a server the client works as the soak user's own login, under the rules the
        // server keeps for every program user.
        if (dm.engine() == SqlEngine::PostgreSQL
            && !dm.signIn(userRoleName(dm.database(), kSoakUser), firstAdministratorPassword(SqlEngine::PostgreSQL)))
            throw DatabaseError(QStringLiteral("the soak user's login was refused"));
        SoakRunner runner(services, options.mode, options.seed);
        QElapsedTimer clock;
        clock.start();
        for (int done = 0; done < options.operations; ++done) {
            if (options.seconds > 0 && clock.elapsed() >= options.seconds * 1000LL)
                break;
            runner.runOne();
        }
        std::printf("%s\n", qPrintable(tallyLine(runner.tallies())));
        return runner.tallies().failures > 0 ? 1 : 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "soak_client: cannot start: %s\n", error.what());
        return 2;
    }
}
