#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

// The rows of one statement read through the engine's own client library (SQLite's, or
// libpq on a server) instead of the Qt driver, which makes a QVariant of every value: for
// passes over hundreds of thousands of lines, where that costs more than the statement.
// Figures of money and quantity are read as whole ten-thousandths, exactly as
// tenThousandths() makes them in SQL, without asking the engine to compute them.
//
// The values bind to the statement's "?" in order as runStatement binds them (a null text
// as ''). The rows are read once from top to bottom. On SQLite the statement stays open
// while it is read, so other statements run meanwhile read the same snapshot; on a server
// the whole result is fetched at once and the connection is free for other statements.
// A statement the engine refuses throws EngineError.
class DirectRows {
public:
    DirectRows(const QSqlDatabase &database, const QString &statement, const QVariantList &values = {});
    ~DirectRows();
    DirectRows(const DirectRows &) = delete;
    DirectRows &operator=(const DirectRows &) = delete;

    // Moves to the next row; false after the last.
    bool next();

    bool isNull(int column) const;
    // A whole number, such as an ID; 0 for NULL.
    qint64 integer(int column) const;
    // A figure in whole ten-thousandths, rounded half away from zero; none for NULL.
    std::optional<qint64> tenThousandths(int column) const;
    // A figure both as value() gives it and in whole ten-thousandths, from one reading;
    // none for NULL.
    struct Figure {
        double value = 0;
        qint64 tenThousandths = 0;
    };
    std::optional<Figure> figure(int column) const;
    // The value's text in UTF-8 as the engine holds it, valid until next(); empty for NULL.
    QByteArrayView text(int column) const;
    // The value as the Qt driver gives it: a whole number, a double (a server's NUMERIC
    // too), a text, or a null QVariant.
    QVariant value(int column) const;

    // The engine's side of the reading: one for SQLite, one for a server.
    class Source;

private:
    std::unique_ptr<Source> m_source;
};
