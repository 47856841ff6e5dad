#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

// Quantities, prices and keys typed by users or stored as text go through these, so a
// number is read and shown the same way everywhere.

// The number in `text` (blanks around it allowed), or nothing when it is not a finite
// decimal number. Empty text is not a number.
std::optional<double> parseNumber(const QString &text);

// A whole number, or nothing.
std::optional<qlonglong> parseWholeNumber(const QString &text);

// A stored money or quantity value: rounded to four decimals.
double roundMoney(double value);

// A figure of four decimals rounded to whole cents, half away from zero as a decimal
// figure rounds (0.015 gives 0.02, where the binary 0.015 lies just below the half), for
// showing it with two decimals.
double roundToCents(double value);

// The number as a person writes it: up to 15 significant digits, no trailing zeros,
// no exponent ("2.5", "-5", "0.1", "1234567.89").
QString numberText(double value);

// Adds figures of at most four decimals exactly, the way exactSum (SqlStatement.h) adds
// them in a statement: each as a whole number of ten-thousandths.
class FigureSum {
public:
    void add(double value);
    void addTenThousandths(qint64 tenThousandths) { m_tenThousandths += tenThousandths; }
    double value() const;

private:
    qint64 m_tenThousandths = 0;
};

// A sum of whole ten-thousandths as SQL's SUM gives it: NULL until a value is added, and a
// NULL value (none) left out.
class TenThousandthsSum {
public:
    void add(const std::optional<qint64> &tenThousandths)
    {
        if (tenThousandths)
            add(*tenThousandths);
    }
    void add(const TenThousandthsSum &other)
    {
        if (other.m_summed)
            add(other.m_sum);
    }
    void add(qint64 tenThousandths)
    {
        m_sum += tenThousandths;
        m_summed = true;
    }
    QVariant value() const { return m_summed ? QVariant(double(m_sum) / 10000.0) : QVariant(); }

private:
    qint64 m_sum = 0;
    bool m_summed = false;
};

// price × count of a line, both in ten-thousandths, in ten-thousandths rounded half away
// from zero: the exact decimal product, as the server's NUMERIC gives it. The count is
// split into whole units and the rest so that no product overflows.
qint64 amountOf(qint64 price, qint64 count);
