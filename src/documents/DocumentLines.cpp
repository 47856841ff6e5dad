/*
 * Reads and checks the shared line grid of document saves. itemLines finds the rows 1 to kLines
 * whose item ID cell is filled. checkFieldsAndLines chains the checks and returns the first
 * failure with the field to focus: required header fields, then at least one item line, then codes
 * without an item over every row, then quantities and prices over the item lines only.
 */
#include "documents/DocumentLines.h"

#include "store/Numbers.h"
#include "ui/LineGridModel.h"

namespace DocumentLines {

QList<int> itemLines(const LineGridModel &lines)
{
    QList<int> found;
    // Rows are numbered from 1 up to and including kLines.
    for (int line = 1; line <= LineGridModel::kLines; ++line) {
        if (!lines.cell(line, ItemId).isEmpty())
            found << line;
    }
    return found;
}

QString lineLabel(const LineGridModel &lines, int line)
{
    return lines.cell(line, Code) + QLatin1Char(' ') + lines.cell(line, Name);
}

std::optional<QString> unchosenItemRefusal(const LineGridModel &lines, int line)
{
    const QString code = lines.cell(line, Code);
    // No refusal when the code is empty, when an item is chosen, or when the name holds anything
    // but blanks.
    if (code.isEmpty() || !lines.cell(line, ItemId).isEmpty() || !lines.cell(line, Name).trimmed().isEmpty())
        return std::nullopt;
    return code + QStringLiteral(" 请按回车选择物品！");
}

std::optional<CheckFailure> checkQuantities(const LineGridModel &lines, const QList<int> &itemLines,
                                            bool codeOnly)
{
    for (int line : itemLines) {
        const QString label = codeOnly ? lines.cell(line, Code) : lineLabel(lines, line);
        const std::optional<double> quantity = parseNumber(lines.cell(line, Quantity));
        if (!quantity)
            return CheckFailure{label + QStringLiteral(" 数量不是有效的数字！"), kGrid};
        // The quantity is rounded as stored before the test, so a tiny positive value that
        // roundMoney takes to 0 is refused as well.
        if (roundMoney(*quantity) <= 0)
            return CheckFailure{label + QStringLiteral(" 数量不能小于或等于0！"), kGrid};
    }
    return std::nullopt;
}

std::optional<CheckFailure> checkPrices(const LineGridModel &lines, const QList<int> &itemLines)
{
    for (int line : itemLines) {
        const QString price = lines.cell(line, Price);
        // An empty price passes; only text that is present but not a number is refused.
        if (!price.isEmpty() && !parseNumber(price))
            return CheckFailure{lines.cell(line, Code) + QStringLiteral(" 单价不是有效的数字！"), kGrid};
    }
    return std::nullopt;
}

std::optional<CheckFailure> checkFieldsAndLines(const QList<RequiredField> &fields, const LineGridModel &lines,
                                                const QString &noLinesMessage)
{
    for (const RequiredField &field : fields) {
        if (field.value.isEmpty())
            return CheckFailure{field.message, field.focus};
    }
    const QList<int> filled = itemLines(lines);
    if (filled.isEmpty())
        return CheckFailure{noLinesMessage, kGrid};
    // Every row is scanned, not just filled: a line refused here has no item ID and so is never in
    // filled.
    for (int line = 1; line <= LineGridModel::kLines; ++line) {
        if (std::optional<QString> refusal = unchosenItemRefusal(lines, line))
            return CheckFailure{*refusal, kGrid};
    }
    if (std::optional<CheckFailure> failure = checkQuantities(lines, filled))
        return failure;
    return checkPrices(lines, filled);
}

double cellNumber(const LineGridModel &lines, int line, int column)
{
    // Text that is empty or not a number gives 0 alike.
    return roundMoney(parseNumber(lines.cell(line, column)).value_or(0));
}

} // namespace DocumentLines
