// Compact rows: every kind of value comes back as it went in, across blocks, after
// changes, removals and sorts.
#include "store/CompactRows.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

TEST(CompactRows, ValuesComeBackAsTheyWentIn)
{
    const QVariantList row = {QVariant(qlonglong(-42)), QVariant(48890431.4), QStringLiteral("中性笔 0.5mm"),
                              QVariant(), QStringLiteral(""), QVariant(QByteArray("\0\1\2", 3)),
                              QVariant(QDate(2026, 12, 13)), QVariant(int(7)), QVariant(0.1 + 0.2)};
    CompactRows rows(int(row.size()));
    rows.append(row);
    ASSERT_EQ(rows.size(), 1);
    for (int column = 0; column < row.size(); ++column)
        EXPECT_EQ(rows.value(0, column), row.at(column)) << column;
    EXPECT_TRUE(rows.value(0, 3).isNull());
    EXPECT_EQ(rows.value(0, 4).typeId(), QMetaType::QString);
    EXPECT_FALSE(rows.value(0, 4).isNull());
    EXPECT_EQ(rows.value(0, 1).typeId(), QMetaType::Double);
    // Out of range: invalid, never a crash.
    EXPECT_FALSE(rows.value(1, 0).isValid());
    EXPECT_FALSE(rows.value(0, int(row.size())).isValid());
}

TEST(CompactRows, ManyRowsSpanBlocksAndStaySmall)
{
    CompactRows rows(4);
    const QString longText(300 * 1024, QLatin1Char('x')); // larger than a block
    constexpr int kRows = 100000;
    for (int i = 0; i < kRows; ++i) {
        rows.append({qlonglong(i), QStringLiteral("领用%1").arg(i), i * 0.25,
                     i == 500 ? QVariant(longText) : QVariant()});
    }
    for (int i : {0, 1, 499, 500, 501, kRows - 1}) {
        EXPECT_EQ(rows.value(i, 0).toLongLong(), i);
        EXPECT_EQ(rows.value(i, 1).toString(), QStringLiteral("领用%1").arg(i));
        EXPECT_EQ(rows.value(i, 2).toDouble(), i * 0.25);
    }
    EXPECT_EQ(rows.value(500, 3).toString(), longText);
    EXPECT_LT(rows.bytesHeld() - longText.size(), qsizetype(kRows) * 48);
}

TEST(CompactRows, ChangesRemovalsAndSortsKeepTheOtherRows)
{
    CompactRows rows(2);
    for (int i = 0; i < 5; ++i)
        rows.append({qlonglong(i), QStringLiteral("r%1").arg(i)});
    rows.setValue(1, 1, QStringLiteral("一个更长的新值"));
    rows.remove(3);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.row(1), (QVariantList{qlonglong(1), QStringLiteral("一个更长的新值")}));
    EXPECT_EQ(rows.value(3, 0).toLongLong(), 4);

    // Stable: equal keys keep their order.
    rows.sort([&](qsizetype a, qsizetype b) { return rows.value(a, 0).toLongLong() % 2 < rows.value(b, 0).toLongLong() % 2; });
    QList<qlonglong> order;
    for (qsizetype row = 0; row < rows.size(); ++row)
        order << rows.value(row, 0).toLongLong();
    EXPECT_EQ(order, (QList<qlonglong>{0, 2, 4, 1}));
}

} // namespace
