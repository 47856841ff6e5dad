// Password hashes of the single-desk edition: salted, checked, and old plain values
// recognised.
#include "store/Passwords.h"

#include <gtest/gtest.h>

namespace {

TEST(Passwords, AHashMatchesOnlyItsPasswordAndIsSaltedAfresh)
{
    // Each `other` differs from its password by one character, one letter's case, a trailing
    // character, or a lone blank against the empty password.
    const struct { const char *password; const char *other; } cases[] = {
        {"", " "}, {"470953", "470954"}, {"王小明123456", "王小明12345"}, {"O'k-12", "o'k-12"},
    };
    for (const auto &c : cases) {
        const QString password = QString::fromUtf8(c.password);
        const QString hash = hashPassword(password);
        EXPECT_TRUE(isPasswordHash(hash)) << hash.toStdString();
        // The empty password is excluded because every text contains an empty string.
        EXPECT_FALSE(hash.contains(password) && !password.isEmpty());
        EXPECT_TRUE(passwordMatches(hash, password)) << c.password;
        EXPECT_FALSE(passwordMatches(hash, QString::fromUtf8(c.other))) << c.password;
        EXPECT_FALSE(passwordNeedsRehash(hash));
        // Hashing the same password again must give different text, which shows that a fresh salt
        // is drawn each time.
        EXPECT_NE(hashPassword(password), hash) << "the same password must not give the same hash";
    }
}

TEST(Passwords, APlainValueFromBeforeIsComparedExactlyAndAskedToBeHashed)
{
    // Values that are not hashes are treated as plain passwords: compared exactly, including case
    // and trailing blanks, and always reported as needing a rehash.
    const struct { const char *stored; const char *typed; bool matches; } cases[] = {
        {"", "", true},
        {"secret", "secret", true},
        {"secret", "Secret", false},
        {"secret", "secret ", false},
        {"$argon2", "$argon2", true}, // too short to be a hash: a plain password like any other
    };
    for (const auto &c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_FALSE(isPasswordHash(stored)) << c.stored;
        EXPECT_EQ(passwordMatches(stored, QString::fromUtf8(c.typed)), c.matches) << c.stored << c.typed;
        EXPECT_TRUE(passwordNeedsRehash(stored));
    }
}

} // namespace
