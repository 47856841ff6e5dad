#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// Reading what a visitor sends: percent-encoded path segments, query strings and form
// bodies. Text that is not valid UTF-8, or holds control characters (a NUL the server
// would refuse), is no text at all: nullopt, and the page says so.

// The longest code or search text taken; longer input gets a page that says so.
inline constexpr int kLongestInput = 100;

// One percent-encoded part as text; with `plusIsSpace` a "+" is a space, as forms send it.
std::optional<QString> decodeText(const QByteArray &encoded, bool plusIsSpace = false);

// The fields of "a=1&b=2" (a query string or a form body); a field named twice keeps its
// last value. nullopt when any name or value is not valid text.
std::optional<QHash<QString, QString>> decodeFields(const QByteArray &encoded);

// The value of the cookie `name` in a Cookie header; empty when it is not there.
QByteArray cookieValue(const QByteArray &cookieHeader, const QByteArray &name);
