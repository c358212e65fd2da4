/*
 * Builds the object table in two stages: scalars are turned into bytes as they are added, while
 * containers stay lists of object indexes until finish(), since the width of a reference depends
 * on the final object count. The index an add call answers is what callers pass back as a member,
 * key or value, and sharing tables may answer an index given out earlier. finish() walks the
 * entries in index order, first to measure and then to write, so an entry's index is also its
 * position in the offset table.
 */
#include "platform/core/keyed/BinaryPropertyListWriter.h"

#include <cstring>
#include <limits>

namespace platform {

namespace {

// Answers the position just past the written bytes, so calls can be chained; the caller provides
// the room. 0x0102 in two bytes shifts by 8 for 01, then by 0 for 02.
char* putBigEndian(char* p, quint64 v, int width)
{
    for (int i = 0; i < width; ++i)
        p[i] = char((v >> (8 * (width - 1 - i))) & 0xFF);
    return p + width;
}

void appendBigEndian(QByteArray& out, quint64 v, int width)
{
    const qsizetype at = out.size();
    out.resize(at + width);
    putBigEndian(out.data() + at, v, width);
}

// Rounds up to 1, 2, 4 or 8 bytes, the widths integerMarker() can express: 256 takes two bytes and
// 65536 takes four, not three.
int widthFor(quint64 v)
{
    if (v <= 0xFF)
        return 1;
    if (v <= 0xFFFF)
        return 2;
    if (v <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

// The low nibble is the power of two of the width: 0x10 for one byte, 0x11 for two, 0x12 for four,
// 0x13 for eight.
uchar integerMarker(int width)
{
    return uchar(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3));
}

// A marker with its count: in the low nibble, or 0xF and an integer object.
void appendMarker(QByteArray& out, uchar high, quint64 count)
{
    // A low nibble of 15 announces a separate count, so 14 is the largest that fits inline. Data
    // of 20 bytes starts 4F 10 14.
    if (count < 15) {
        out.append(char((high << 4) | count));
        return;
    }
    out.append(char((high << 4) | 0x0F));
    const int width = widthFor(count);
    out.append(char(integerMarker(width)));
    appendBigEndian(out, count, width);
}

// Has to agree with the markers finish() writes, because the output buffer is sized from it. A
// count of 300 takes four bytes: marker, integer marker and two count bytes.
int markerSize(quint64 count)
{
    return count < 15 ? 1 : 2 + widthFor(count);
}

}  // namespace

// Records an offset, not a pointer, since scalars_ may move as it grows. The length stays 0 until
// endScalar(), and no other scalar may be started in between.
quint32 BinaryPropertyListWriter::beginScalar()
{
    entries_.push_back(Entry{quint64(scalars_.size()), 0, 0});
    return quint32(entries_.size() - 1);
}

void BinaryPropertyListWriter::endScalar(quint32 index)
{
    Entry& e = entries_[index];
    e.length = quint32(quint64(scalars_.size()) - e.begin);
}

// The caller chooses the table, so equal bit patterns of different kinds, such as a double and a
// date, remain separate objects.
quint32 BinaryPropertyListWriter::addNumber(std::unordered_map<quint64, quint32>& shared, quint64 key, uchar marker,
                                            quint64 bits, int width)
{
    const auto it = shared.find(key);
    if (it != shared.end())
        return it->second;
    const quint32 index = beginScalar();
    scalars_.append(char(marker));
    appendBigEndian(scalars_, bits, width);
    endScalar(index);
    shared.emplace(key, index);
    return index;
}

quint32 BinaryPropertyListWriter::addBoolean(bool v)
{
    // The slot holds index + 1, because 0 is a valid index and has to differ from "not written
    // yet".
    quint32& slot = booleans_[v ? 1 : 0];
    if (slot == 0) {
        const quint32 index = beginScalar();
        scalars_.append(v ? char(0x09) : char(0x08));
        endScalar(index);
        slot = index + 1;
    }
    return slot - 1;
}

quint32 BinaryPropertyListWriter::addInteger(qint64 v)
{
    // -1 becomes the key 0xFFFFFFFFFFFFFFFF. It cannot collide with a positive value in integers_,
    // as addUnsignedInteger() keeps keys above the signed maximum in largeIntegers_.
    if (v < 0)
        return addNumber(integers_, quint64(v), 0x13, quint64(v), 8);
    return addUnsignedInteger(quint64(v));
}

quint32 BinaryPropertyListWriter::addUnsignedInteger(quint64 v)
{
    // In eight bytes such a value would read back as negative, since readers take that width as
    // signed.
    if (v > quint64(std::numeric_limits<qint64>::max())) {
        // 16 bytes: the high half is zero.
        const auto it = largeIntegers_.find(v);
        if (it != largeIntegers_.end())
            return it->second;
        const quint32 index = beginScalar();
        scalars_.append(char(0x14));
        appendBigEndian(scalars_, 0, 8);
        appendBigEndian(scalars_, v, 8);
        endScalar(index);
        largeIntegers_.emplace(v, index);
        return index;
    }
    const int width = widthFor(v);
    return addNumber(integers_, v, integerMarker(width), v, width);
}

// Compared by bit pattern, so 0.0 and -0.0 stay distinct and a NaN finds its own earlier copy.
quint32 BinaryPropertyListWriter::addFloat32(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    return addNumber(floats_, bits, 0x22, bits, 4);
}

quint32 BinaryPropertyListWriter::addDouble(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    return addNumber(doubles_, bits, 0x23, bits, 8);
}

quint32 BinaryPropertyListWriter::addDate(double secondsSinceReferenceDate)
{
    quint64 bits;
    std::memcpy(&bits, &secondsSinceReferenceDate, 8);
    return addNumber(dates_, bits, 0x33, bits, 8);
}

quint32 BinaryPropertyListWriter::addData(const QByteArray& bytes)
{
    // The same test guards lookup and insertion: 32 bytes are shared, 33 get a new object each
    // time.
    const bool shared = bytes.size() <= MaximumSharedLength;
    if (shared)
        if (const auto it = data_.constFind(bytes); it != data_.constEnd())
            return it.value();
    const quint32 index = beginScalar();
    appendMarker(scalars_, 0x4, quint64(bytes.size()));
    scalars_.append(bytes);
    endScalar(index);
    if (shared)
        data_.insert(bytes, index);
    return index;
}

quint32 BinaryPropertyListWriter::addString(const QString& s)
{
    const bool shared = s.size() <= MaximumSharedLength;
    if (shared)
        if (const auto it = strings_.constFind(s); it != strings_.constEnd())
            return it.value();
    // The limit is 0x80, not 0x100, so "é" goes out as UTF-16 (61 00 E9) and toLatin1() below
    // loses nothing.
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    const quint32 index = beginScalar();
    // The count is in UTF-16 units, not bytes or code points: a surrogate pair counts as two.
    appendMarker(scalars_, ascii ? 0x5 : 0x6, quint64(s.size()));
    if (ascii) {
        scalars_.append(s.toLatin1());
    } else {
        const qsizetype at = scalars_.size();
        scalars_.resize(at + 2 * s.size());
        char* p = scalars_.data() + at;
        for (QChar c : s) {
            *p++ = char(c.unicode() >> 8);
            *p++ = char(c.unicode() & 0xFF);
        }
    }
    endScalar(index);
    if (shared)
        strings_.insert(s, index);
    return index;
}

quint32 BinaryPropertyListWriter::addUid(quint64 v)
{
    // Small UIDs index a vector directly; larger ones go to a hash map, so that one huge value
    // does not force a table of that length.
    const bool dense = v < (quint64(1) << 28);
    if (dense && v < uids_.size() && uids_[size_t(v)] != 0)
        return uids_[size_t(v)] - 1;
    if (!dense) {
        const auto it = largeUids_.find(v);
        if (it != largeUids_.end())
            return it->second;
    }
    const int width = widthFor(v);
    const quint32 index = beginScalar();
    // The low nibble is the width minus one: UID 5 becomes 80 05 and UID 300 becomes 81 01 2C.
    scalars_.append(char(0x80 | (width - 1)));
    appendBigEndian(scalars_, v, width);
    endScalar(index);
    if (dense) {
        // At least doubling keeps rising UIDs from resizing the table each time; the new slots are
        // 0, meaning not written.
        if (v >= uids_.size())
            uids_.resize(std::max<size_t>(size_t(v) + 1, uids_.size() * 2), 0);
        uids_[size_t(v)] = index + 1;
    } else {
        largeUids_.emplace(v, index);
    }
    return index;
}

// The slot starts as an array of length 0, and is written as an empty array if it is not set
// before finish().
quint32 BinaryPropertyListWriter::reserve()
{
    entries_.push_back(Entry{0, 0, 0xA});
    return quint32(entries_.size() - 1);
}

// References lie in one run, keys before values, while length counts pairs: three pairs occupy six
// references. Both lists must therefore be equally long, as finish() reads twice the length.
void BinaryPropertyListWriter::setContainer(quint32 slot, uchar marker, const std::vector<quint32>& first,
                                            const std::vector<quint32>* second)
{
    Entry& e = entries_[slot];
    e.container = marker;
    e.begin = refs_.size();
    e.length = quint32(first.size());
    refs_.insert(refs_.end(), first.begin(), first.end());
    if (second)
        refs_.insert(refs_.end(), second->begin(), second->end());
}

quint32 BinaryPropertyListWriter::addArray(const std::vector<quint32>& members)
{
    const quint32 slot = reserve();
    setArray(slot, members);
    return slot;
}

quint32 BinaryPropertyListWriter::addDictionary(const std::vector<quint32>& keys, const std::vector<quint32>& values)
{
    const quint32 slot = reserve();
    setDictionary(slot, keys, values);
    return slot;
}

void BinaryPropertyListWriter::setArray(quint32 slot, const std::vector<quint32>& members)
{
    setContainer(slot, 0xA, members, nullptr);
}

void BinaryPropertyListWriter::setDictionary(quint32 slot, const std::vector<quint32>& keys,
                                             const std::vector<quint32>& values)
{
    setContainer(slot, 0xD, keys, &values);
}

QByteArray BinaryPropertyListWriter::finish(quint32 top) const
{
    const quint64 count = entries_.size();
    // Taken from the count, not the highest index: 255 objects use one byte, 256 use two.
    const int refSize = count <= 0xFF ? 1 : count <= 0xFFFF ? 2 : count <= 0xFFFFFFFFu ? 4 : 8;
    // Everything is laid out once: objects, offset table, trailer.
    quint64 tableOffset = 8;
    // Measuring starts after the 8-byte header. An array of two members with one-byte references
    // adds 1 + 2 bytes.
    for (const Entry& e : entries_) {
        if (e.container == 0) {
            tableOffset += e.length;
        } else {
            const quint64 refs = e.container == 0xD ? 2 * quint64(e.length) : e.length;
            tableOffset += quint64(markerSize(e.length)) + refs * quint64(refSize);
        }
    }
    // Each object starts before the table, so a width that holds tableOffset holds every offset.
    const int offsetSize = widthFor(tableOffset);
    // The buffer is uninitialised, so the passes below have to fill exactly the measured size,
    // including the 32-byte trailer.
    QByteArray out(qsizetype(tableOffset + count * quint64(offsetSize) + 32), Qt::Uninitialized);
    char* p = out.data();
    std::memcpy(p, "bplist00", 8);
    p += 8;
    char* table = out.data() + tableOffset;
    for (const Entry& e : entries_) {
        // The offset is noted before the object's bytes move p on; both cursors advance in step,
        // one entry at a time.
        table = putBigEndian(table, quint64(p - out.data()), offsetSize);
        if (e.container == 0) {
            std::memcpy(p, scalars_.constData() + e.begin, e.length);
            p += e.length;
            continue;
        }
        if (e.length < 15) {
            *p++ = char((e.container << 4) | e.length);
        } else {
            *p++ = char((e.container << 4) | 0x0F);
            const int width = widthFor(e.length);
            *p++ = char(integerMarker(width));
            p = putBigEndian(p, e.length, width);
        }
        const quint64 refs = e.container == 0xD ? 2 * quint64(e.length) : e.length;
        for (quint64 k = 0; k < refs; ++k)
            p = putBigEndian(p, refs_[e.begin + k], refSize);
    }
    // The cursor now stands past the last offset with 32 bytes left: six zeros, two widths and
    // three 8-byte numbers.
    char* trailer = table;
    std::memset(trailer, 0, 6);
    trailer[6] = char(offsetSize);
    trailer[7] = char(refSize);
    putBigEndian(trailer + 8, count, 8);
    putBigEndian(trailer + 16, top, 8);
    putBigEndian(trailer + 24, tableOffset, 8);
    return out;
}

}  // namespace platform
