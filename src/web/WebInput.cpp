/*
 * Decodes what a visitor sends: percent-encoded text, form fields and cookie values.
 */
#include "web/WebInput.h"

#include <QStringDecoder>
#include <algorithm>

std::optional<QString> decodeText(const QByteArray &encoded, bool plusIsSpace)
{
    QByteArray bytes = encoded;
    // "+" becomes a space before percent-decoding, so an encoded "%2B" stays a plus: "a+b%2B"
    // reads "a b+".
    if (plusIsSpace)
        bytes.replace('+', ' ');
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArray::fromPercentEncoding(bytes));
    if (utf8.hasError())
        return std::nullopt;
    // A tab, a newline, any other character below 0x20, or DEL rejects the whole text.
    const bool control = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
    if (control)
        return std::nullopt;
    return text;
}

std::optional<QHash<QString, QString>> decodeFields(const QByteArray &encoded)
{
    QHash<QString, QString> fields;
    for (const QByteArray &pair : encoded.split('&')) {
        // Empty pairs, as in "a=1&&b=2", are skipped. A pair without "=" is a name with an empty
        // value.
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const std::optional<QString> name = decodeText(equals < 0 ? pair : pair.left(equals), true);
        const std::optional<QString> value = decodeText(equals < 0 ? QByteArray() : pair.mid(equals + 1), true);
        if (!name || !value)
            return std::nullopt;
        fields.insert(*name, *value);
    }
    return fields;
}

QByteArray cookieValue(const QByteArray &cookieHeader, const QByteArray &name)
{
    for (const QByteArray &cookie : cookieHeader.split(';')) {
        const QByteArray trimmed = cookie.trimmed();
        // Matching the name plus "=" keeps "id" from matching "idx=…". The first matching cookie
        // wins.
        if (trimmed.startsWith(name + '='))
            return trimmed.mid(name.size() + 1);
    }
    return {};
}
