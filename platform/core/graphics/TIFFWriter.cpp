/*
 * Turns a QImage into the bytes of a little-endian TIFF held in memory. write() builds the whole
 * pixel strip first, passing each row through packBits() when asked to, because the directory that
 * precedes the strip has to state its byte count. The layout is fixed as header, directory, four
 * sample depths and pixels, with offsets computed before anything is appended.
 */
#include "platform/core/graphics/TIFFWriter.h"

#include <QtEndian>
#include <vector>

namespace platform {

QByteArray TIFFWriter::packBits(const uchar* data, int length)
{
    QByteArray out;
    int i = 0;
    while (i < length) {
        // A run of at least two equal bytes becomes (1 - n, byte).
        int run = 1;
        // The cap of 128 keeps the control byte between -1 and -127: five equal bytes become -4
        // and the byte.
        while (i + run < length && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 2) {
            out.append(char(1 - run));
            out.append(char(data[i]));
            i += run;
            continue;
        }
        // Otherwise copy literally up to the next run of two.
        int start = i;
        int count = 0;
        while (i < length && count < 128) {
            // The run test above has just failed at this position, so the first pass does not
            // break and count is at least 1; three literal bytes are led by a 2.
            if (i + 1 < length && data[i + 1] == data[i])
                break;
            ++i;
            ++count;
        }
        out.append(char(count - 1));
        out.append(reinterpret_cast<const char*>(data + start), count);
    }
    return out;
}

namespace {

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

struct Entry {
    quint16 tag;
    quint16 type;  // 3 SHORT, 4 LONG
    quint32 count;
    quint32 value;  // inline value or offset
};

}  // namespace

QByteArray TIFFWriter::write(const QImage& bitmap, Compression compression)
{
    if (bitmap.isNull())
        return {};
    // Gives unpremultiplied R, G, B, A bytes, as tags 262 and 338 below declare.
    const QImage rgba = bitmap.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();
    const int rowBytes = width * 4;

    QByteArray strip;
    strip.reserve(compression == Compression::None ? rowBytes * height : rowBytes * height / 2);
    for (int y = 0; y < height; ++y) {
        const uchar* row = rgba.constScanLine(y);
        if (compression == Compression::PackBits)
            strip.append(packBits(row, rowBytes));
        else
            strip.append(reinterpret_cast<const char*>(row), rowBytes);
    }

    const quint32 entryCount = 11;
    const quint32 ifdOffset = 8;
    // Eleven entries make 2 + 132 + 4 = 138 bytes, so the depths start at 146 and the pixels at
    // 154. entryCount must match the list below, or these offsets are wrong.
    const quint32 ifdSize = 2 + entryCount * 12 + 4;
    const quint32 bitsOffset = ifdOffset + ifdSize;
    const quint32 stripOffset = bitsOffset + 8;

    const std::vector<Entry> entries = {
        {256, 4, 1, quint32(width)},
        {257, 4, 1, quint32(height)},
        {258, 3, 4, bitsOffset},
        {259, 3, 1, quint32(compression)},
        {262, 3, 1, 2},  // RGB
        {273, 4, 1, stripOffset},
        {277, 3, 1, 4},
        {278, 4, 1, quint32(height)},
        {279, 4, 1, quint32(strip.size())},
        {284, 3, 1, 1},  // chunky
        {338, 3, 1, 2},  // unassociated alpha
    };

    QByteArray out;
    out.append("II*\0", 4);
    put32(out, ifdOffset);
    put16(out, quint16(entries.size()));
    for (const Entry& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        // A single SHORT occupies the first two bytes of the four-byte value field; zeros fill the
        // rest.
        if (e.type == 3 && e.count == 1) {
            put16(out, quint16(e.value));
            put16(out, 0);
        } else {
            put32(out, e.value);
        }
    }
    put32(out, 0);
    for (int i = 0; i < 4; ++i)
        put16(out, 8);
    out.append(strip);
    return out;
}

}  // namespace platform
