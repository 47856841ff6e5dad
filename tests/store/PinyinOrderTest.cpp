// The manual's table of the characters the network edition sorts under another reading
// than the file: the server's ICU pinyin collation against the program's own order,
// over every character of GB2312.
#include "store/PinyinCode.h"
#include "store/PinyinCollation.h"
#include "store/SqlDialect.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The 6763 characters of GB2312: rows 0xB0–0xF7 of the double-byte codes.
QString gb2312Characters()
{
    QByteArray codes;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            codes.append(char(lead)).append(char(trail));
    }
    QStringDecoder gbk("GBK");
    const QString decoded = gbk.decode(codes);
    QString characters;
    for (const QChar character : decoded) {
        if (character.script() == QChar::Script_Han) // not the unassigned codes at the end of row 0xD7
            characters += character;
    }
    return characters;
}

// Each character's place among the program's syllables: 0 for the first syllable in its
// order, one more for each next; the characters without a reading come last, together.
QHash<QChar, int> programSyllableRanks(QString characters)
{
    std::sort(characters.begin(), characters.end(),
              [](QChar a, QChar b) { return comparePinyin(QString(a), QString(b)) < 0; });
    QHash<QChar, int> ranks;
    QString previous;
    int rank = -1;
    for (const QChar character : characters) {
        const QString syllable = PinyinCode(QString(character), PinyinWholeSyllables | PinyinMarkUnknown);
        if (syllable != previous)
            ++rank;
        ranks.insert(character, rank);
        previous = syllable;
    }
    return ranks;
}

// The characters `serverOrder` puts under another syllable than the program: the fewest
// that must move so that the program's syllables follow each other in order. The rest
// form the longest run of the server's order in which the syllable rank never falls.
QSet<QChar> charactersPlacedElsewhere(const QString &serverOrder, const QHash<QChar, int> &ranks)
{
    std::vector<int> rank;
    for (const QChar character : serverOrder)
        rank.push_back(ranks.value(character));
    std::vector<int> runEnds;                   // by length - 1: where the best run of that length ends
    std::vector<int> before(rank.size(), -1);   // the place before each place in its run
    for (int at = 0; at < int(rank.size()); ++at) {
        const auto longer = std::upper_bound(runEnds.begin(), runEnds.end(), rank[at],
                                             [&rank](int value, int end) { return value < rank[end]; });
        if (longer != runEnds.begin())
            before[at] = *(longer - 1);
        if (longer == runEnds.end())
            runEnds.push_back(at);
        else
            *longer = at;
    }
    QSet<QChar> placedElsewhere(serverOrder.begin(), serverOrder.end());
    for (int at = runEnds.empty() ? -1 : runEnds.back(); at >= 0; at = before[at])
        placedElsewhere.remove(serverOrder.at(at));
    return placedElsewhere;
}

// The characters of the first cells of the manual's table "pinyin-differences".
QSet<QChar> charactersTheManualLists()
{
    QFile manual(QStringLiteral(ARTICLE_MANUAL_DIR "/index.html"));
    if (!manual.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(manual.readAll());
    const qsizetype start = html.indexOf(QStringLiteral("<table id=\"pinyin-differences\">"));
    const QString table = start < 0 ? QString() : html.mid(start, html.indexOf(QStringLiteral("</table>"), start) - start);
    QSet<QChar> listed;
    const QRegularExpression firstCell(QStringLiteral("<tr><td>([^<]*)</td>"));
    for (const QRegularExpressionMatch &row : firstCell.globalMatch(table)) {
        for (const QChar character : row.captured(1)) {
            if (character.script() == QChar::Script_Han)
                listed.insert(character);
        }
    }
    return listed;
}

// The characters in the program's order, as text a failure shows.
std::string joined(const QSet<QChar> &characters)
{
    QString text;
    for (const QChar character : characters)
        text += character;
    std::sort(text.begin(), text.end(), [](QChar a, QChar b) { return comparePinyin(QString(a), QString(b)) < 0; });
    return text.toStdString();
}

TEST(PinyinOrder, TheManualListsEveryCharacterTheServerSortsUnderAnotherReading)
{
    if (!onTestServer())
        GTEST_SKIP() << "compares with the server's collation";
    TestDatabase db;
    const QString characters = gb2312Characters();
    ASSERT_EQ(characters.size(), 6763);
    const QString serverOrder = db.value(
        QStringLiteral("SELECT string_agg(c, '' ORDER BY c%1) FROM unnest(string_to_array(?, NULL)) AS c")
            .arg(pinyinCollation(SqlEngine::PostgreSQL)),
        {characters}).toString();
    ASSERT_EQ(serverOrder.size(), characters.size());

    const QSet<QChar> placedElsewhere = charactersPlacedElsewhere(serverOrder, programSyllableRanks(characters));
    const QSet<QChar> listed = charactersTheManualLists();
    EXPECT_EQ(joined(listed), joined(placedElsewhere));
    // The manual's example: 行 háng before 后 hòu in the file, xíng after it on the server.
    EXPECT_LT(comparePinyin(QStringLiteral("行政部"), QStringLiteral("后勤部")), 0);
    EXPECT_GT(serverOrder.indexOf(QChar(u'行')), serverOrder.indexOf(QChar(u'后')));
}

} // namespace
