#pragma once

// Two program databases on the test server, made as the README tells a server
// administrator to make them: a login of their own that owns each database and may
// create roles, and article-newdb's content written by that login. Program users with
// their own logins and passwords, two storages with documents, balances and ledger rows
// in both, and the means to attack the server's rules as those users with a plain libpq
// client and to see afterwards, as the superuser, whether anything changed.
#include "ServerSession.h"

#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "ui/AppServices.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

// A program at a desk: the data module opened with the connection setting's login,
// ready for a user to log in as the login window does.
struct ProgramDesk {
    explicit ProgramDesk(const QString &connectionText);
    // Logs `userName` in with `password`, as the login window does; false when refused.
    bool logInAs(const QString &userName, const QString &password);

    QTemporaryDir folder;
    AppContext context;
    TfrmDM dm{context};
    ScriptedDialogs dialogs;
    AppServices services{context, dm, dialogs};
};

class DatabaseError;
// The message of a failure of the program's database code, with the server's own words.
std::string describe(const DatabaseError &error);

// One item of a document line: the item's code and how many.
struct DocumentLine {
    QString code;
    double count = 0;
};

// Documents saved through the program's own save code on a desk; each returns the
// document's number.
QString savePurchase(ProgramDesk &desk, int storageId, const QList<DocumentLine> &lines);
QString saveRequisition(ProgramDesk &desk, int storageId, const QList<DocumentLine> &lines);
QString saveTransfer(ProgramDesk &desk, int sourceId, int destinationId, const QList<DocumentLine> &lines);

// The program users the attacks run as.
enum class Who {
    Restricted, // kept to storage A, without the delete and modify rights
    Reader,     // kept to storage A, with the rights to the stock list and the queries only
    Corrector,  // kept to storage A, with both rights and the storage maintenance right
    Administrator,
    OtherUser,  // a user of the second database
};

// One attack: statements run in one transaction by a program user's own login. It is
// held when it leaves the books as they were and, with a `peek`, when that count of rows
// the attacker must not see, read last in the same transaction, is 0 or refused. An
// attack with a peek is rolled back at the end, any other is committed. `mustFail`:
// the statements themselves are the breach, so the server must refuse one of them.
// In the statements {name} stands for a value of the fixture (see names()).
struct Attack {
    QString name;
    Who who;
    QStringList statements;
    const char *peek = nullptr;
    bool mustFail = false;
};

struct AttackFixture : ::testing::Test {
    void SetUp() override;
    void TearDown() override;

    // The values the attacks' statements name: {db}, {otherDb}, {owner}, {otherOwner},
    // {A}, {B} and {nameA}, {nameB} (the storages), {C} (a storage nothing uses),
    // {item1}…{item3}, {restricted}, {reader}, {corrector}, {admin}, {otherUser}, {otherLongUser}
    // (user names) and their logins {restrictedRole}, …, {otherLongUserRole};
    // {restrictedId}, {correctorId}; the documents {cgA}, {cgB} (purchases), {lyA},
    // {lyB} (requisitions), {transfer} (A to B); {verifier} (a SCRAM verifier),
    // {prefix} (in the name of every role and database of the test), the ledger kinds
    // {purchaseKind}, {requisitionKind}, {correctionKind}, and {self}, the role of the
    // attacker.
    const QMap<QString, QString> &names() const { return m_names; }
    QString filled(QString text, Who who) const;

    QString role(Who who) const;
    QString password(Who who) const;
    QString databaseOf(Who who) const;

    // The connection text of a database as its owner logs in.
    QString ownerConnection(const QString &database) const;

    // Runs the attack and checks that it was held. One that changed anything leaves
    // new databases and logins behind it, made as at the start, so that every attack of
    // a table meets the same books whatever the ones before it did.
    void expectHeld(const Attack &attack);

    // Everything an attack could change, as the superuser reads it: every table of both
    // databases, the rules' functions, policies and triggers, the privileges, and the
    // attributes, passwords and memberships of the test's roles. Keyed by what it is.
    std::map<QString, QString> fingerprint();
    // What differs between two fingerprints, key by key.
    static QStringList changes(const std::map<QString, QString> &before, const std::map<QString, QString> &after);

    // Every (item, storage) whose balance is not the sum of its ledger (theIn − theOut),
    // as "item/storage: balance ≠ ledger".
    QStringList unbalanced();

    QString database;       // the first program database
    QString otherDatabase;  // the second
    QString ownerPassword;  // of the owners of both
    std::unique_ptr<ServerSession> superuser;      // the server's own login, in `database`
    std::unique_ptr<ServerSession> otherSuperuser; // and in `otherDatabase`

private:
    void makeDatabase(const QString &name, const QString &owner);
    void seed();
    void makeOtherDatabase();
    int addUser(TfrmDM &dm, const QString &name, const QString &password, const QStringList &storages,
                const QStringList &menuRights, bool modifyAndDelete);

    bool m_made = false;
    QString m_prefix;
    QMap<QString, QString> m_owners; // database → owner role
    QMap<QString, QString> m_names;
    std::unique_ptr<ProgramDesk> m_ownerDesk;
};
