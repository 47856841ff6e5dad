// article-newdb PATH | CONNECTION: writes a new database into a new SQLite file at PATH,
// or into an empty PostgreSQL database named in libpq's terms (a postgresql:// URI or
// key=value text).
#include "store/DatabaseError.h"
#include "store/NewDatabase.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "usage: article-newdb PATH\n"
               "       article-newdb postgresql://USER@HOST:PORT/DBNAME\n"
               "       article-newdb 'host=HOST port=PORT user=USER dbname=DBNAME'\n";
        return 2;
    }
    const DatabaseLocation location = DatabaseLocation::fromSetting(arguments.at(1));
    try {
        createDatabase(location);
    } catch (const DatabaseError &error) {
        err << error.text() << '\n';
        return 1;
    }
    QTextStream(stdout) << "created " << location.shownName() << '\n';
    return 0;
}
