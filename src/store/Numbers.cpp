/*
 * Helpers that read numbers from text and round them. Money and quantity values are handled as
 * whole ten-thousandths, so sums and products stay exact decimals.
 */
#include "store/Numbers.h"

#include <QLocale>
#include <cmath>

std::optional<double> parseNumber(const QString &text)
{
    bool ok = false;
    // The C locale makes a point the decimal separator whatever the user's locale. The isfinite
    // check rejects infinity and NaN.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qlonglong> parseWholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

double roundMoney(double value)
{
    // For example, 1.23456 becomes 1.2346, and -0.00001 rounds to -0, which is then returned as 0.
    const double rounded = std::round(value * 10000.0) / 10000.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0"
}

double roundToCents(double value)
{
    const qint64 tenThousandths = std::llround(value * 10000.0);
    // Integer division truncates toward zero, so adding ±50 first rounds halves away from zero.
    // For example, 0.015 gives 150 ten-thousandths, then (150 + 50) / 100 = 2 cents, which is
    // 0.02. For -0.015 it gives -2 cents.
    const qint64 cents = (tenThousandths + (tenThousandths < 0 ? -50 : 50)) / 100;
    return cents == 0 ? 0.0 : double(cents) / 100.0;
}

QString numberText(double value)
{
    // Round to 15 significant digits to drop binary noise (0.1 + 0.2 gives "0.3"), then
    // write it without exponent and without the zeros behind the decimal point.
    const double significant = QString::number(value, 'g', 15).toDouble();
    if (significant == 0.0)
        return QStringLiteral("0");
    return QString::number(significant, 'f', QLocale::FloatingPointShortest);
}

void FigureSum::add(double value)
{
    m_tenThousandths += std::llround(value * 10000.0);
}

double FigureSum::value() const
{
    return double(m_tenThousandths) / 10000.0;
}

qint64 amountOf(qint64 price, qint64 count)
{
    // For example, price 2.5 (25000) times count 1.5 (15000): whole is 1, fraction is 25000 ×
    // 5000, rounded is 12500, and the result is 37500, which is 3.75.
    const qint64 whole = count / 10000;
    const qint64 fraction = price * (count % 10000); // in hundred-millionths
    qint64 rounded = fraction / 10000;
    const qint64 rest = fraction % 10000;
    if (rest >= 5000)
        ++rounded;
    else if (rest <= -5000)
        --rounded;
    return price * whole + rounded;
}
