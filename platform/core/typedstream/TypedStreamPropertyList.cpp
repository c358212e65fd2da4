/*
 * Converts a string to and from one length-prefixed binary record. Writing yields little-endian
 * UTF-16 behind a byte-order mark, while reading also takes Latin-1, big-endian and unmarked text,
 * and answers nothing when type or length does not fit.
 */
#include "platform/core/typedstream/TypedStreamPropertyList.h"

#include <QtEndian>

namespace platform::typedstream {

namespace {

constexpr quint32 EightBitString = 5;
constexpr quint32 UnicodeString = 6;

void appendWord(QByteArray& out, quint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    out.append(bytes, 4);
}

}  // namespace

QByteArray TypedStreamPropertyList::dataWithString(const QString& string)
{
    QByteArray text("\xFF\xFE", 2);
    for (QChar c : string) {
        text.append(static_cast<char>(c.unicode() & 0xFF));
        text.append(static_cast<char>(c.unicode() >> 8));
    }
    QByteArray out;
    appendWord(out, UnicodeString);
    // The length counts the mark but not the padding: "AB" gives 2 + 4 = 6, and the 14 bytes
    // written are then padded to 16.
    appendWord(out, static_cast<quint32>(text.size()));
    out.append(text);
    while (out.size() % 4)
        out.append('\0');
    return out;
}

std::optional<QString> TypedStreamPropertyList::stringFromData(const QByteArray& data)
{
    if (data.size() < 8)
        return std::nullopt;
    const quint32 type = qFromLittleEndian<quint32>(data.constData());
    const quint32 length = qFromLittleEndian<quint32>(data.constData() + 4);
    // At least 8 bytes are present here, so the subtraction cannot go negative; bytes past the
    // length, such as padding, are ignored.
    if (length > static_cast<quint32>(data.size() - 8))
        return std::nullopt;
    const QByteArray bytes = data.mid(8, static_cast<qsizetype>(length));
    if (type == EightBitString)
        return QString::fromLatin1(bytes);
    if (type != UnicodeString || bytes.size() % 2)
        return std::nullopt;
    // Text without a mark is read as little-endian from its first byte.
    bool bigEndian = false;
    qsizetype start = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        start = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        bigEndian = true;
        start = 2;
    }
    QString s;
    s.reserve((bytes.size() - start) / 2);
    for (qsizetype i = start; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<uchar>(bytes[bigEndian ? i + 1 : i]);
        const auto hi = static_cast<uchar>(bytes[bigEndian ? i : i + 1]);
        s.append(QChar(static_cast<char16_t>(lo | (hi << 8))));
    }
    return s;
}

}  // namespace platform::typedstream
