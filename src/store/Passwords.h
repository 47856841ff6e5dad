#pragma once

#include <QString>

// Passwords of the single-desk edition are kept as salted slow hashes (Argon2id), never
// as typed. A value written before hashing was introduced is still the plain password;
// it is recognised, checked once and replaced at the next successful login.

// The password a new or modified user gets, in a file and on a server alike.
inline const QString kDefaultPassword = QStringLiteral("470953");

// A new hash of `password`, salted afresh each time.
QString hashPassword(const QString &password);

// Whether the stored value is a hash of this program's kind, not a plain password.
bool isPasswordHash(const QString &stored);

// Whether `password` matches the stored value, a hash or an old plain password.
bool passwordMatches(const QString &stored, const QString &password);

// Whether the stored value should be written again as a fresh hash: a plain password, or a
// hash made with weaker settings than today's.
bool passwordNeedsRehash(const QString &stored);
