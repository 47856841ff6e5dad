/*
 * Hashes passwords with libsodium's crypto_pwhash_str at the interactive limits and checks them. A
 * stored value without the hash prefix counts as a plain password: it is compared as it stands and
 * always reported as needing a hash. Every call that uses libsodium first initialises it, which
 * happens only once.
 */
#include "store/Passwords.h"

#include "store/DatabaseError.h"

#include <sodium.h>

namespace {

// The "interactive" limits: about a tenth of a second and 64 MiB per check.
const unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void initialiseSodium()
{
    // sodium_init runs only on the first call. If it fails, every later call throws as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DatabaseError(QStringLiteral("密码模块无法初始化。"));
}

} // namespace

QString hashPassword(const QString &password)
{
    initialiseSodium();
    const QByteArray plain = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, plain.constData(), plain.size(), kOpsLimit, kMemLimit) != 0)
        throw DatabaseError(QStringLiteral("内存不足，无法保存密码。"));
    // The hash string is NUL-terminated ASCII, so reading it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(hash);
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool passwordMatches(const QString &stored, const QString &password)
{
    if (!isPasswordHash(stored))
        return stored == password;
    initialiseSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray plain = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(), plain.size()) == 0;
}

bool passwordNeedsRehash(const QString &stored)
{
    if (!isPasswordHash(stored))
        return true;
    initialiseSodium();
    // This is true when the stored hash was made with limits other than kOpsLimit and kMemLimit.
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(), kOpsLimit, kMemLimit) != 0;
}
