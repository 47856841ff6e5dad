/*
 * Evaluates report expressions and puts their values into text. ExpressionReader parses and
 * evaluates in one left-to-right pass. An expression is a product of terms joined by '*', and each
 * term is a number literal, PrintTime, SUM(...) or set.field. A field of the master set is read at
 * the scope's current row, and a field of any other set at row 0. expandText replaces each
 * bracketed expression with its formatted value. Syntax errors and unknown sets or fields throw
 * ReportError.
 */
#include "reports/ReportExpression.h"

#include "reports/ReportError.h"
#include "store/Numbers.h"

#include <QLocale>

namespace {

// Reads an expression left to right and evaluates it as it goes.
class ExpressionReader {
public:
    ExpressionReader(const QString &text, const ExpressionScope &scope)
        : m_text(text), m_scope(scope) {}

    // The whole text must be consumed, so trailing input such as "a.b c" fails.
    QVariant read()
    {
        const QVariant value = product();
        skipBlanks();
        if (m_position != m_text.size())
            fail();
        return value;
    }

private:
    QVariant product()
    {
        QVariant value = term();
        skipBlanks();
        // '*' is the only operator. A single term keeps its own type, such as a string or a date,
        // while any product becomes a double: "2 * 3" gives 6.0.
        while (accept(QLatin1Char('*'))) {
            const double factor = term().toDouble();
            value = value.toDouble() * factor;
            skipBlanks();
        }
        return value;
    }

    QVariant term()
    {
        skipBlanks();
        // A token that starts with a digit is a literal, even though names may contain digits
        // later on.
        if (m_position < m_text.size() && m_text[m_position].isDigit())
            return numberLiteral();
        const QString first = name();
        if (first == QLatin1String("PrintTime"))
            return m_scope.data.printTime;
        // SUM is matched case-insensitively and only before '('. Otherwise, "sum.x" reads the
        // field x of a set named sum.
        if (first.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0 && accept(QLatin1Char('(')))
            return sum();
        if (!accept(QLatin1Char('.')))
            fail();
        return field(first, name());
    }

    QVariant numberLiteral()
    {
        const qsizetype start = m_position;
        // The whole run of digits and dots goes to parseNumber, and the expression fails when no
        // number comes back.
        while (m_position < m_text.size()
               && (m_text[m_position].isDigit() || m_text[m_position] == QLatin1Char('.')))
            ++m_position;
        const std::optional<double> number = parseNumber(m_text.mid(start, m_position - start));
        if (!number)
            fail();
        return *number;
    }

    // SUM(...): the inner expression, read again for every master row.
    QVariant sum()
    {
        // m_position is just past the '(' here. The inner text is kept as a copy, and this reader
        // jumps past the matching ')'.
        const qsizetype start = m_position;
        const qsizetype close = closingParenthesis(start);
        const QString inner = m_text.mid(start, close - start);
        m_position = close + 1;

        const DataSet &master = dataSet(m_scope.masterSet);
        // With no master rows the sum is a null value, which formatValue renders as empty text
        // rather than 0.
        if (master.rows.isEmpty())
            return {};
        FigureSum total;
        for (qsizetype row = 0; row < master.rows.size(); ++row) {
            // A fresh reader per row, with that row in its scope, makes master fields inside SUM
            // read row after row.
            const ExpressionScope rowScope{m_scope.data, m_scope.masterSet, row};
            total.add(ExpressionReader(inner, rowScope).read().toDouble());
        }
        return total.value();
    }

    // The position of the ")" that closes the "(" just before `start`.
    qsizetype closingParenthesis(qsizetype start) const
    {
        // Depth starts at 1 for the '(' already accepted. For the inner text "x(y))", depth goes
        // 1→2→1→0, ending at the last ')'.
        int depth = 1;
        for (qsizetype i = start; i < m_text.size(); ++i) {
            if (m_text[i] == QLatin1Char('('))
                ++depth;
            else if (m_text[i] == QLatin1Char(')') && --depth == 0)
                return i;
        }
        fail();
    }

    QVariant field(const QString &setName, const QString &column) const
    {
        const qsizetype row = setName == m_scope.masterSet ? m_scope.masterRow : 0;
        return dataSet(setName).value(row, column);
    }

    const DataSet &dataSet(const QString &setName) const
    {
        const auto found = m_scope.data.sets.constFind(setName);
        if (found == m_scope.data.sets.constEnd())
            throw ReportError(QStringLiteral("The report has no data set %1.").arg(setName));
        return *found;
    }

    QString name()
    {
        skipBlanks();
        const qsizetype start = m_position;
        while (m_position < m_text.size()
               && (m_text[m_position].isLetterOrNumber() || m_text[m_position] == QLatin1Char('_')))
            ++m_position;
        if (m_position == start)
            fail();
        return m_text.mid(start, m_position - start);
    }

    bool accept(QChar wanted)
    {
        skipBlanks();
        if (m_position < m_text.size() && m_text[m_position] == wanted) {
            ++m_position;
            return true;
        }
        return false;
    }

    void skipBlanks()
    {
        while (m_position < m_text.size() && m_text[m_position].isSpace())
            ++m_position;
    }

    [[noreturn]] void fail() const
    {
        throw ReportError(QStringLiteral("Cannot read the expression \"%1\".").arg(m_text));
    }

    // These are references: the reader must not outlive the text or the scope it was given.
    const QString &m_text;
    const ExpressionScope &m_scope;
    qsizetype m_position = 0;
};

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

std::optional<double> numberIn(const QVariant &value)
{
    if (isNumber(value))
        return value.toDouble();
    // Strings count as numbers only when parseNumber accepts them.
    if (value.typeId() == QMetaType::QString)
        return parseNumber(value.toString());
    return std::nullopt;
}

} // namespace

QVariant evaluate(const QString &expression, const ExpressionScope &scope)
{
    return ExpressionReader(expression, scope).read();
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    const std::optional<double> number = numberIn(value);
    // With "%2.2n" the value is rounded to cents and written with two decimals in US-English form.
    if (number && format == QLatin1String("%2.2n"))
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(roundToCents(*number), 'f', 2);
    // "%g" also formats numeric strings as numbers. Real numeric types use numberText whatever the
    // format, except "%2.2n".
    if (number && (format == QLatin1String("%g") || isNumber(value)))
        return numberText(*number);
    return value.toString();
}

QString expandText(const QString &text, const QString &format, const ExpressionScope &scope)
{
    QString result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), position);
        if (open < 0)
            break;
        // The first ']' after '[' closes the expression, so brackets cannot nest. Text with no '['
        // comes back unchanged.
        const qsizetype close = text.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            throw ReportError(QStringLiteral("Unclosed \"[\" in \"%1\".").arg(text));
        result += text.mid(position, open - position);
        result += formatValue(evaluate(text.mid(open + 1, close - open - 1), scope), format);
        position = close + 1;
    }
    return result + text.mid(position);
}
