/*
 * Packs run lengths and dictionary indexes into a compact byte table and reads them back, refusing
 * the whole table when one number is damaged.
 */
#include "platform/core/keyed/AttributeRunTable.h"

namespace platform {

namespace {

// 300 is written as 0xAC 0x02: its low seven bits, 0x2C, with the high bit set, then the remaining
// 2. Zero still takes one byte.
void appendNumber(QByteArray& out, quint64 v)
{
    while (v >= 0x80) {
        out.append(char(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    out.append(char(v));
}

bool readNumber(const QByteArray& bytes, qsizetype& pos, quint64& v)
{
    v = 0;
    for (int shift = 0; pos < bytes.size(); shift += 7) {
        const uchar b = uchar(bytes[pos++]);
        // The tenth byte sits at shift 63, where only its lowest bit still fits.
        if (shift == 63 && (b & 0x7E) != 0)
            return false;  // more than 64 bits
        v |= quint64(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
            return true;
        if (shift == 63)
            return false;
    }
    // The bytes ran out before one with a clear high bit.
    return false;
}

}  // namespace

QByteArray AttributeRunTable::encode(const std::vector<Run>& runs)
{
    QByteArray out;
    out.reserve(qsizetype(runs.size()) * 2);
    for (const Run& r : runs) {
        appendNumber(out, r.length);
        appendNumber(out, r.dictionary);
    }
    return out;
}

std::optional<std::vector<AttributeRunTable::Run>> AttributeRunTable::decode(const QByteArray& bytes, QString* error)
{
    std::vector<Run> runs;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        Run r;
        if (!readNumber(bytes, pos, r.length) || !readNumber(bytes, pos, r.dictionary)) {
            if (error)
                *error = QStringLiteral("The attributed string's run table is damaged");
            return std::nullopt;
        }
        runs.push_back(r);
    }
    return runs;
}

}  // namespace platform
