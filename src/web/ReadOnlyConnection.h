#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

// A web session's own server connection: made as the program user's own login, so that
// the server's storage rules apply to everything it reads, and read only, so that no
// page can write. Closed when the object goes.
class ReadOnlyConnection {
public:
    // Connects to the server named by `connectionText` as `role` with `password`.
    // nullptr when the server refuses the password (or knows no such login); any other
    // failure throws DatabaseError with a message for the user.
    static std::unique_ptr<ReadOnlyConnection> open(const QString &connectionText, const QString &role,
                                                    const QString &password);
    ~ReadOnlyConnection();
    ReadOnlyConnection(const ReadOnlyConnection &) = delete;
    ReadOnlyConnection &operator=(const ReadOnlyConnection &) = delete;

    QSqlDatabase database() const;

private:
    explicit ReadOnlyConnection(QString name) : m_name(std::move(name)) {}
    QString m_name;
};
