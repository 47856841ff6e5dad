/*
 * Stores table rows as tagged byte runs packed into large shared blocks and decodes them back into
 * QVariants when they are read. Each value is a one-byte tag followed by a fixed 8-byte number or
 * a length-prefixed byte run. m_rows holds one packed position per row pointing into m_blocks, so
 * removing, reordering or replacing a row only touches the position list. Bytes already written to
 * a block are never moved or freed until clear(). A replaced value therefore writes the whole row
 * again at the end and points its position there.
 */
#include "store/CompactRows.h"

#include <QDataStream>
#include <QIODevice>
#include <QSqlQuery>

#include <algorithm>
#include <cstring>

namespace {

// The tag is the first byte of every value. decode() and skip() switch on it, so a new tag needs a
// case in encode(), decode() and skip().
enum Tag : char { Null, Integer, Figure, Text, Bytes, Other };

// A new block is started when a row would not fit the last one.
constexpr qsizetype kBlockBytes = 256 * 1024;

// Writes the length 7 bits per byte, lowest group first, with the high bit set on every byte but
// the last. For example, 300 becomes 0xAC 0x02, and any length below 128 takes one byte.
void putLength(QByteArray &out, quint64 length)
{
    while (length >= 0x80) {
        out.append(char((length & 0x7f) | 0x80));
        length >>= 7;
    }
    out.append(char(length));
}

// Reverses putLength() and leaves `in` just past the last length byte. It reads until it finds a
// byte without the high bit, so it assumes a length that putLength() wrote.
quint64 takeLength(const char *&in)
{
    quint64 length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*in++);
        length |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return length;
    }
}

// Copies the value's bytes as they lie in memory (the machine's byte order). The rows are only
// read back in the same process, so the byte order never has to be converted.
template <typename T> void putFixed(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Uses memcpy because a value inside a block can start at any offset, not only at one aligned for
// T.
template <typename T> T takeFixed(const char *&in)
{
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

// Appends one value's tag and payload to `out`, choosing the tag by the QVariant's type. A null
// QVariant of any type becomes Null.
void encode(QByteArray &out, const QVariant &value)
{
    if (value.isNull()) {
        out.append(Null);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // Bools are stored as Integer, so they come back as the qlonglong 0 or 1.
    case QMetaType::Bool:
        out.append(Integer);
        putFixed(out, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        out.append(Figure);
        putFixed(out, value.toDouble());
        return;
    case QMetaType::QString: {
        const QByteArray text = value.toString().toUtf8();
        out.append(Text);
        putLength(out, quint64(text.size()));
        out.append(text);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        out.append(Bytes);
        putLength(out, quint64(bytes.size()));
        out.append(bytes);
        return;
    }
    // Any other type, such as a date, is stored through QDataStream as a whole QVariant,
    // length-prefixed, and comes back with its own type.
    default: {
        QByteArray streamed;
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        stream << value;
        out.append(Other);
        putLength(out, quint64(streamed.size()));
        out.append(streamed);
        return;
    }
    }
}

// Decodes the value at `in` and advances `in` past it. This keeps a pointer walking a row column
// by column.
QVariant decode(const char *&in)
{
    switch (Tag(*in++)) {
    case Null:
        return {};
    case Integer:
        return takeFixed<qlonglong>(in);
    case Figure:
        return takeFixed<double>(in);
    case Text: {
        const auto length = qsizetype(takeLength(in));
        const QString text = QString::fromUtf8(in, length);
        in += length;
        return text;
    }
    case Bytes: {
        const auto length = qsizetype(takeLength(in));
        const QByteArray bytes(in, length);
        in += length;
        return bytes;
    }
    case Other: {
        const auto length = qsizetype(takeLength(in));
        QDataStream stream(QByteArray::fromRawData(in, length));
        QVariant value;
        stream >> value;
        in += length;
        return value;
    }
    }
    // Reached only for a tag byte outside the enum, and gives an invalid QVariant.
    return {};
}

// Advances past one value without building it. value() uses it to reach column N by stepping over
// the N values before it.
void skip(const char *&in)
{
    switch (Tag(*in++)) {
    case Null:
        return;
    // Both fixed-size kinds take 8 bytes, the size of a qlonglong and of a double.
    case Integer:
    case Figure:
        in += 8;
        return;
    // Text, Bytes and Other all store a length and then that many bytes.
    default:
        in += takeLength(in);
        return;
    }
}

} // namespace

void CompactRows::encodeValue(QByteArray &row, const QVariant &value)
{
    encode(row, value);
}

// Starts a new block only when the row would overflow the current block's capacity. A row is
// therefore never split across blocks, which is what lets rowStart() return one contiguous
// pointer.
void CompactRows::appendEncodedRow(QByteArrayView encoded)
{
    // Comparing with capacity() rather than size() keeps appending into memory the block already
    // owns, so the block's data never reallocates and existing row offsets stay valid.
    if (m_blocks.empty() || m_blocks.back().size() + encoded.size() > m_blocks.back().capacity()) {
        m_blocks.emplace_back();
        // A row larger than 256 KiB gets a block of exactly its own size.
        m_blocks.back().reserve(qMax(kBlockBytes, encoded.size()));
    }
    QByteArray &block = m_blocks.back();
    // Packs the block index into the high 32 bits and the byte offset into the low 32 bits. For
    // example, row data at offset 100 of block 2 is stored as 0x0000000200000064.
    m_rows.push_back(quint64(m_blocks.size() - 1) << 32 | quint64(block.size()));
    block.append(encoded.data(), encoded.size());
}

void CompactRows::append(const QVariantList &row)
{
    QByteArray encoded;
    // Pads missing columns with NULL and ignores extra entries, so every stored row holds exactly
    // m_columns values.
    for (int column = 0; column < m_columns; ++column)
        encode(encoded, column < row.size() ? row.at(column) : QVariant());
    appendEncodedRow(encoded);
}

void CompactRows::appendRecord(const QSqlQuery &query)
{
    QByteArray encoded;
    for (int column = 0; column < m_columns; ++column)
        encode(encoded, query.value(column));
    appendEncodedRow(encoded);
}

// Copies the encoded bytes as they are, without decoding. `other` must have the same column count,
// or the skipping below measures the wrong length.
void CompactRows::appendRows(const CompactRows &other)
{
    for (qsizetype row = 0; row < other.size(); ++row) {
        const char *start = other.rowStart(row);
        const char *end = start;
        // skip() is used only to find where the row ends, so that exactly its bytes are copied.
        for (int column = 0; column < m_columns; ++column)
            skip(end);
        appendEncodedRow(QByteArrayView(start, end - start));
    }
}

// The caller must pass a row in range. The public readers check the range before calling it.
const char *CompactRows::rowStart(qsizetype row) const
{
    const quint64 position = m_rows[size_t(row)];
    return m_blocks[size_t(position >> 32)].constData() + (position & 0xffffffffu);
}

QVariant CompactRows::value(qsizetype row, int column) const
{
    if (row < 0 || row >= size() || column < 0 || column >= m_columns)
        return {};
    const char *in = rowStart(row);
    // Reading column N walks over the N values before it, so the cost grows with the column index.
    for (int skipped = 0; skipped < column; ++skipped)
        skip(in);
    return decode(in);
}

QVariantList CompactRows::row(qsizetype row) const
{
    QVariantList values;
    if (row < 0 || row >= size())
        return values;
    const char *in = rowStart(row);
    for (int column = 0; column < m_columns; ++column)
        values << decode(in);
    return values;
}

// Re-encodes the whole row because a new value can differ in length from the old one. The old
// bytes stay in their block and are still counted by bytesHeld().
void CompactRows::setValue(qsizetype row, int column, const QVariant &value)
{
    if (row < 0 || row >= size() || column < 0 || column >= m_columns)
        return;
    QVariantList values = this->row(row);
    values[column] = value;
    // append() adds the rewritten row as a new last position, which is then moved into the old
    // row's slot.
    append(values);
    // Moves the new position into the old slot and drops the temporary last entry, so the row
    // count and the row order stay the same.
    m_rows[size_t(row)] = m_rows.back();
    m_rows.pop_back();
}

// Erases only the position. The row's bytes stay in the blocks until clear().
void CompactRows::remove(qsizetype row)
{
    if (row >= 0 && row < size())
        m_rows.erase(m_rows.begin() + row);
}

void CompactRows::clear()
{
    m_blocks.clear();
    m_rows.clear();
}

// lessThan receives row numbers in the order before sorting. It can compare them with value(),
// because the positions are only reassigned after the sort.
void CompactRows::sort(const std::function<bool(qsizetype, qsizetype)> &lessThan)
{
    std::vector<qsizetype> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // stable_sort keeps rows that compare equal in their previous relative order.
    std::stable_sort(order.begin(), order.end(), lessThan);
    std::vector<quint64> sorted;
    sorted.reserve(m_rows.size());
    for (const qsizetype row : order)
        sorted.push_back(m_rows[size_t(row)]);
    m_rows = std::move(sorted);
}

// Counts reserved capacity, not used size, so bytes of removed or rewritten rows are included.
qsizetype CompactRows::bytesHeld() const
{
    qsizetype bytes = qsizetype(m_rows.capacity() * sizeof(quint64));
    for (const QByteArray &block : m_blocks)
        bytes += block.capacity();
    return bytes;
}
