#pragma once

// A small stock on the test server for the pages: two storages, a few items with
// balances, ledger rows and loans in both, and two program users with their own logins,
// one of them kept to the first storage. The service answers requests directly, on a
// clock the test moves.
#include "support/TestDatabase.h"
#include "web/WebService.h"

#include <gtest/gtest.h>
#include <memory>

struct WebFixture : ::testing::Test {
    void SetUp() override;

    // Logs in through the login form and returns the session's cookie ("article_session=…");
    // empty when the login was refused.
    QByteArray logIn(const QString &name, const QString &password);
    // A GET of `path` (with its query, percent-encoded as a browser sends it).
    WebReply get(const QByteArray &path, const QByteArray &cookie);
    // The page's text as UTF-8 text.
    static QString text(const WebReply &reply) { return QString::fromUtf8(reply.body); }
    WebService::Settings settings(bool secure = false) const;

    std::unique_ptr<TestDatabase> db;
    qint64 now = 0; // the service's clock, in milliseconds
    std::unique_ptr<WebService> service;

    int storageA = 1, storageB = 0; // 物品仓库 and 二号库
    int pen = 0, paper = 0;         // items

    static inline const QString kStorageB = QStringLiteral("二号库");
    static inline const QString kKeeper = QStringLiteral("库管甲");   // kept to 物品仓库
    static inline const QString kAdmin = QStringLiteral("系统管理员"); // sees every storage
    static inline const QString kPassword = QStringLiteral("pass'word%1");
};
