/*
 * Reads a binary property list in place: the bytes are checked once, and values are then decoded
 * on request. fromData() runs the Parser, which validates the trailer and offset table and walks
 * the objects from the top one, filling one Entry per object with its type, count, width and
 * payload position. The accessors rely on those entries and do not repeat the bounds checks, so
 * they are meaningful only after a successful run. Asking for the wrong type gives an empty or
 * zero value instead of an error. Dictionary lookup works directly on the stored references.
 */
#include "platform/core/keyed/BinaryPropertyList.h"

#include <QtEndian>

#include <cstring>

namespace platform {

namespace {

constexpr qsizetype HeaderSize = 8;
constexpr qsizetype TrailerSize = 32;

// A big-endian unsigned integer of a width known where it is read: the
// reads of every reference, which the hot loops make, then need no switch
// over the width.
template <int Width>
quint64 readWidth(const uchar* p)
{
    // Width 0 has to compile too, since walk<0>() and findKey<0>() name it on the untaken side of
    // a conditional. It lands in the last branch and is not called.
    if constexpr (Width == 1)
        return p[0];
    else if constexpr (Width == 2)
        return qFromBigEndian<quint16>(p);
    else
        return qFromBigEndian<quint32>(p);
}

}  // namespace

// Checks the trailer, the offset table and every object reachable from the
// top, depth first without recursion, so no input can exhaust the stack.
class BinaryPropertyList::Parser {
public:
    // Fills the list it is given, so the list must outlive the parser; error may be null.
    Parser(BinaryPropertyList& list, QString* error) : l_(list), error_(error) {}

    bool run()
    {
        const QByteArray& b = l_.bytes_;
        const qsizetype size = b.size();
        if (size > MaximumSize)
            return fail(QStringLiteral("The property list is larger than 512 MiB"));
        // The shortest input accepted here is 8 + 1 + 32 = 41 bytes, which makes the trailer reads
        // below stay inside the data. Only seven bytes of the header are compared, so the eighth
        // may differ.
        if (size < HeaderSize + 1 + TrailerSize || std::memcmp(b.constData(), "bplist0", 7) != 0)
            return fail(QStringLiteral("The data is not a binary property list"));
        const uchar* t = reinterpret_cast<const uchar*>(b.constData()) + size - TrailerSize;
        const int offsetSize = t[6];
        const int refSize = t[7];
        const quint64 count = bigEndian(t + 8, 8);
        const quint64 top = bigEndian(t + 16, 8);
        const quint64 tableOffset = bigEndian(t + 24, 8);
        if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8)
            return fail(QStringLiteral("The property list trailer has invalid sizes"));
        if (count < 1 || top >= count)
            return fail(QStringLiteral("The property list trailer has an invalid object count or top object"));
        if (tableOffset < quint64(HeaderSize + 1) || tableOffset >= quint64(size))
            return fail(QStringLiteral("The property list offset table lies outside the data"));
        // Nothing may follow the trailer and nothing may lie between the table and it.
        const quint64 tableBytes = quint64(size) - TrailerSize - tableOffset;
        // Dividing first keeps count * offsetSize from overflowing. If the table offset points
        // into the trailer, tableBytes has wrapped to nearly 2^64; a count that matches it is then
        // at least about 2^61 and fails the object table check that follows.
        if (count > tableBytes / quint64(offsetSize) || count * quint64(offsetSize) != tableBytes)
            return fail(QStringLiteral("The property list length does not match its offset table"));
        // Every object takes at least one byte of the object table; a table
        // of more offsets than that could only make us allocate for nothing.
        if (count > tableOffset - HeaderSize)
            return fail(QStringLiteral("The property list has more objects than its object table can hold"));
        // One-byte references are accepted for at most 255 objects, since 256 <= count is refused;
        // the offset width is held to the table's position in the same way.
        if (refSize < 8 && (quint64(1) << (8 * refSize)) <= count)
            return fail(QStringLiteral("The property list references are too small for its objects"));
        if (offsetSize < 8 && (quint64(1) << (8 * offsetSize)) <= tableOffset)
            return fail(QStringLiteral("The property list offsets are too small for its object table"));

        l_.refSize_ = refSize;
        l_.top_ = quint32(top);
        // Objects must end before the offset table, so its start is the limit for every later
        // payload check.
        end_ = tableOffset;
        offsetSize_ = offsetSize;
        tableOffset_ = tableOffset;
        l_.entries_.assign(size_t(count), Entry{});
        // All offsets are checked here, including those of objects the walk does not reach.
        // parse() can therefore read a marker byte without a test of its own.
        for (quint64 i = 0; i < count; ++i) {
            const quint64 off = l_.readUnsigned(tableOffset + i * quint64(offsetSize), offsetSize);
            if (off < quint64(HeaderSize) || off >= end_)
                return fail(QStringLiteral("Object %1 of the property list lies outside the object table").arg(i));
        }
        // The reference width is settled once per file, so the inner loop of walk() is compiled
        // for it. Widths such as 3 or 8 take the general path.
        switch (refSize) {
        case 1:
            return walk<1>();
        case 2:
            return walk<2>();
        case 4:
            return walk<4>();
        default:
            return walk<0>();
        }
    }

private:
    struct Frame {
        quint32 index;
        quint32 next;  // next reference to visit
        quint32 refs;  // number of references (dictionary: keys and values)
        // Nesting found so far: 1 for a container that holds no other container, one more than its
        // highest member otherwise.
        quint16 height;
    };

    bool fail(const QString& text)
    {
        if (error_)
            *error_ = text;
        return false;
    }

    // Valid only for an index below the object count; run() has already checked that the result
    // lies in the object table.
    quint64 offsetOf(quint32 i) const { return l_.readUnsigned(tableOffset_ + quint64(i) * offsetSize_, offsetSize_); }

    // An object's check state lives in its entry: unparsed, on the path
    // (a container whose members are being visited) or done with its height.
    static constexpr quint16 OnPath = 0xFFFF;

    // RefWidth: the width of references when it is 1, 2 or 4, else 0.
    template <int RefWidth>
    bool walk()
    {
        // Each object is parsed once, even when several containers refer to it. A finished
        // container keeps its height, so meeting it again costs one comparison instead of another
        // walk. An array holding an array of strings ends with height 2, the inner one with 1.
        std::vector<Entry>& entries = l_.entries_;
        std::vector<Frame> stack;
        stack.reserve(64);
        // Parses an unseen object; a container goes on the path.
        auto enter = [&](quint32 i) -> bool {
            if (!parse(i))
                return false;
            Entry& e = entries[i];
            if (e.type == Type::Array || e.type == Type::Dictionary) {
                // Limits the current path. Containers finished earlier are not entered again, so
                // their depth is covered by the height checks further down.
                if (stack.size() >= size_t(MaximumDepth))
                    return fail(QStringLiteral("Too many nested arrays or dictionaries"));
                e.height = OnPath;
                // A dictionary's count is its number of pairs, but both keys and values have to be
                // visited: three pairs give six references, keys first.
                const quint32 refs = e.type == Type::Dictionary ? e.count * 2 : e.count;
                stack.push_back(Frame{i, 0, refs, 1});
            }
            return true;
        };
        if (!enter(l_.top_))
            return false;
        const quint64 objects = entries.size();
        const int refSize = RefWidth ? RefWidth : l_.refSize_;
        while (!stack.empty()) {
            // The members of the innermost container are visited in one go,
            // until one of them is a container not seen before.
            const size_t depth = stack.size();
            const quint32 parent = stack.back().index;
            const Entry& e = entries[parent];
            const quint32 keys = e.type == Type::Dictionary ? e.count : 0;
            const quint32 refs = stack.back().refs;
            quint32 next = stack.back().next;
            quint16 height = stack.back().height;
            // Held apart: the stores below would make the compiler read them again.
            const uchar* const members = l_.base_ + e.payload;
            while (next < refs) {
                const quint32 k = next++;
                const quint64 ref = RefWidth ? readWidth<RefWidth>(members + quint64(k) * RefWidth)
                                             : bigEndian(members + quint64(k) * refSize, refSize);
                if (ref >= objects)
                    return fail(QStringLiteral("Object %1 of the property list refers to a missing object").arg(parent));
                const quint32 child = quint32(ref);
                if (entries[child].type == Type::Unparsed) {
                    // Progress goes into the frame before enter() may push another one. When the
                    // new container is finished, the outer loop resumes this parent from these two
                    // values.
                    stack[depth - 1].next = next;
                    stack[depth - 1].height = height;
                    if (!enter(child))
                        return false;
                    if (k < keys && entries[child].type != Type::String)
                        return fail(QStringLiteral("A dictionary key in object %1 of the property list is not a string")
                                        .arg(parent));
                    if (stack.size() > depth)
                        break;  // a new container: its members first
                    continue;
                }
                const Entry& c = entries[child];
                // Has to precede the height arithmetic: OnPath is a marker and not a height, and
                // would otherwise be reported as nesting that is too deep.
                if (c.height == OnPath)
                    return fail(QStringLiteral("The property list contains a container that contains itself"));
                if (k < keys && c.type != Type::String)
                    return fail(QStringLiteral("A dictionary key in object %1 of the property list is not a string")
                                    .arg(parent));
                if (c.height > 0) {
                    // A shared container can be shallow where it was first met and sit deeper
                    // here, so its stored height counts towards this parent as well.
                    if (c.height + 1 > MaximumDepth)
                        return fail(QStringLiteral("Too many nested arrays or dictionaries"));
                    height = std::max<quint16>(height, quint16(c.height + 1));
                }
            }
            // The loop above stopped for a new container, so this parent is not finished and must
            // stay marked as on the path.
            if (stack.size() > depth)
                continue;
            // All members visited: the container is done.
            entries[parent].height = height;
            stack.pop_back();
            if (!stack.empty()) {
                if (height + 1 > MaximumDepth)
                    return fail(QStringLiteral("Too many nested arrays or dictionaries"));
                // The parent learns the height only now, because the member's own contents were
                // unknown when it was entered.
                stack.back().height = std::max<quint16>(stack.back().height, quint16(height + 1));
            }
        }
        return true;
    }

    // Reads the count that follows a marker whose low nibble is 0xF.
    bool readCount(quint64& pos, quint32 index, quint64& count)
    {
        if (pos >= end_)
            return fail(truncated(index));
        const uchar m = byte(pos++);
        if ((m & 0xF0) != 0x10 || (m & 0x0F) > 3)
            return fail(QStringLiteral("Object %1 of the property list has an invalid count").arg(index));
        // The low nibble is a power of two: marker 0x11 announces a two-byte count, 0x13 an
        // eight-byte one.
        const int width = 1 << (m & 0x0F);
        if (pos + width > end_)
            return fail(truncated(index));
        count = l_.readUnsigned(pos, width);
        pos += width;
        if (width == 8 && qint64(count) < 0)
            return fail(QStringLiteral("Object %1 of the property list has an invalid count").arg(index));
        return true;
    }

    // Reads the marker of one object, checks that its payload ends before the offset table and
    // fills its entry. References inside a container are only measured here; walk() follows them.
    bool parse(quint32 index)
    {
        Entry& e = l_.entries_[index];
        quint64 pos = offsetOf(index);
        const uchar marker = byte(pos++);
        const uchar high = marker >> 4;
        const uchar low = marker & 0x0F;
        // Kept inline: every object of the file passes here.
        auto payload = [&](quint64 bytes, Type type, quint32 count, quint8 width)
                           __attribute__((always_inline)) -> bool {
            // Written as a subtraction so that a huge length cannot overflow the sum. It needs pos
            // <= end_, which the offset check in run() and the bounds test in readCount() provide.
            if (bytes > end_ - pos)
                return fail(truncated(index));
            e.payload = quint32(pos);
            e.count = count;
            e.type = type;
            e.width = width;
            return true;
        };
        // A low nibble below 15 is the count itself; 15 means an integer with the count follows,
        // and pos then moves past it to the payload.
        auto sized = [&](quint64& n) -> bool {
            n = low;
            return low != 0x0F || readCount(pos, index, n);
        };
        quint64 n = 0;
        switch (high) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                e.type = Type::Boolean;
                e.count = marker == 0x09;
                e.payload = quint32(pos);
                return true;
            }
            break;
        case 0x1:
            if (low <= 4) {
                if (!payload(quint64(1) << low, Type::Integer, 0, quint8(1 << low)))
                    return false;
                // Values of up to four bytes are kept in count, where integer() finds them without
                // touching the bytes again.
                if (low <= 2)
                    e.count = quint32(l_.readUnsigned(pos, 1 << low));
                return true;
            }
            break;
        case 0x2:
            if (low == 2 || low == 3)
                return payload(quint64(1) << low, Type::Real, 0, quint8(1 << low));
            break;
        case 0x3:
            if (marker == 0x33)
                return payload(8, Type::Date, 0, 8);
            break;
        case 0x4:
            // A length beyond the object table is refused in payload(), so the clamp only keeps
            // the conversion to 32 bits in range while the arguments are formed.
            return sized(n) && payload(n, Type::Data, quint32(std::min<quint64>(n, 0xFFFFFFFFu)), 1);
        case 0x5: {
            if (!sized(n) || !payload(n, Type::String, quint32(std::min<quint64>(n, 0xFFFFFFFFu)), 1))
                return false;
            const uchar* p = l_.base_ + e.payload;
            // Eight bytes at a time: ASCII has no high bit.
            quint64 k = 0;
            quint64 high = 0;
            for (; k + 8 <= n; k += 8) {
                quint64 word;
                std::memcpy(&word, p + k, 8);
                high |= word;
            }
            // For 11 bytes, one word and three single bytes are combined. A high bit set in any of
            // them survives the OR, so a single test at the end is enough and byte order does not
            // matter.
            for (; k < n; ++k)
                high |= p[k];
            if (high & 0x8080808080808080ULL)
                return fail(QStringLiteral("An ASCII string in object %1 of the property list holds a non-ASCII byte")
                                    .arg(index));
            return true;
        }
        case 0x6:
            if (!sized(n))
                return false;
            // Tested before doubling, so n * 2 cannot overflow. The count is kept in UTF-16 units
            // and not in bytes.
            if (n > (end_ - pos) / 2)
                return fail(truncated(index));
            return payload(n * 2, Type::String, quint32(n), 2);
        case 0x8:
            if (!payload(low + 1, Type::Uid, 0, quint8(low + 1)) || !(low < 8 || unsupported(index, marker)))
                return false;
            // Wider identifiers leave count alone and must be read from the payload.
            if (low < 4)
                e.count = quint32(l_.readUnsigned(pos, low + 1));
            return true;
        case 0xA:
        case 0xD: {
            if (!sized(n))
                return false;
            const quint64 refs = high == 0xD ? n * 2 : n;
            // Doubling a huge n could wrap refs to a small number, so n is compared on its own
            // first.
            if (n > end_ || refs > (end_ - pos) / quint64(l_.refSize_))
                return fail(truncated(index));
            return payload(refs * l_.refSize_, high == 0xA ? Type::Array : Type::Dictionary, quint32(n), 0);
        }
        default:
            break;
        }
        return unsupported(index, marker);
    }

    bool unsupported(quint32 index, uchar marker)
    {
        return fail(QStringLiteral("Object %1 of the property list has an unsupported marker 0x%2")
                        .arg(index)
                        .arg(int(marker), 2, 16, QLatin1Char('0')));
    }

    static QString truncated(quint32 index)
    {
        return QStringLiteral("Object %1 of the property list runs past the object table").arg(index);
    }

    // Does no bounds check; callers must have established that pos lies inside the data.
    uchar byte(quint64 pos) const { return uchar(l_.bytes_.constData()[pos]); }

    BinaryPropertyList& l_;
    QString* error_;
    quint64 end_ = 0;
    quint64 tableOffset_ = 0;
    int offsetSize_ = 1;
};

std::optional<BinaryPropertyList> BinaryPropertyList::fromData(const QByteArray& data, QString* error)
{
    BinaryPropertyList list;
    list.bytes_ = data;
    // base_ points into the buffer owned by bytes_. Moving the QByteArray leaves that buffer in
    // place, but a change to bytes_ that detaches or reallocates it would leave base_ dangling.
    list.base_ = reinterpret_cast<const uchar*>(list.bytes_.constData());
    if (!Parser(list, error).run())
        return std::nullopt;
    return list;
}

bool BinaryPropertyList::boolean(quint32 i) const
{
    return type(i) == Type::Boolean && entries_[i].count != 0;
}

qint64 BinaryPropertyList::integer(quint32 i) const
{
    if (type(i) != Type::Integer)
        return 0;
    const Entry& e = entries_[i];
    // Short integers are unsigned: a single byte 0xFF gives 255, while eight bytes of 0xFF give
    // -1. Of a 16-byte integer only the low half is returned.
    if (e.width <= 4)
        return e.count;
    if (e.width == 16)
        return qint64(readUnsigned(e.payload + 8, 8));
    return qint64(readUnsigned(e.payload, e.width));
}

bool BinaryPropertyList::isLargeUnsigned(quint32 i) const
{
    if (type(i) != Type::Integer || entries_[i].width != 16)
        return false;
    // True for 2^63 up to 2^64 - 1 stored in 16 bytes. integer() returns those as negative
    // numbers, and unsignedInteger() turns them back into the stored value.
    return readUnsigned(entries_[i].payload, 8) == 0 && qint64(readUnsigned(entries_[i].payload + 8, 8)) < 0;
}

quint64 BinaryPropertyList::unsignedInteger(quint32 i) const
{
    return quint64(integer(i));
}

double BinaryPropertyList::real(quint32 i) const
{
    const Type t = type(i);
    // A date is stored as a plain double, so it is returned here as its raw number.
    if (t != Type::Real && t != Type::Date)
        return 0;
    const Entry& e = entries_[i];
    if (e.width == 4) {
        const quint32 bits = quint32(readUnsigned(e.payload, 4));
        float f;
        // The bits are copied and not converted: the bytes 3F C0 00 00 form 0x3FC00000, which is
        // 1.5 as a float.
        std::memcpy(&f, &bits, 4);
        return f;
    }
    const quint64 bits = readUnsigned(e.payload, 8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

bool BinaryPropertyList::isFloat32(quint32 i) const
{
    return type(i) == Type::Real && entries_[i].width == 4;
}

QByteArray BinaryPropertyList::data(quint32 i) const
{
    if (type(i) != Type::Data)
        return {};
    // An empty result can also mean an object of another type, so callers that care must look at
    // type() first.
    return bytes_.mid(entries_[i].payload, entries_[i].count);
}

QString BinaryPropertyList::string(quint32 i) const
{
    if (type(i) != Type::String)
        return {};
    const Entry& e = entries_[i];
    const char* p = bytes_.constData() + e.payload;
    // Width 1 was checked to be pure ASCII while parsing, so reading it as Latin-1 is exact.
    if (e.width == 1)
        return QString::fromLatin1(p, qsizetype(e.count));
    QString s(qsizetype(e.count), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    // Units are stored high byte first: 0x20 0xAC becomes 0x20AC.
    for (quint32 k = 0; k < e.count; ++k)
        out[k] = char16_t((uchar(p[2 * k]) << 8) | uchar(p[2 * k + 1]));
    return s;
}

bool BinaryPropertyList::stringEquals(quint32 i, QLatin1StringView ascii) const
{
    if (type(i) != Type::String)
        return false;
    const Entry& e = entries_[i];
    if (qsizetype(e.count) != ascii.size())
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(bytes_.constData()) + e.payload;
    if (e.width == 1)
        return std::memcmp(p, ascii.data(), ascii.size()) == 0;
    // The same text may be stored in two-byte units; it matches when every high byte is zero and
    // the low bytes agree.
    for (qsizetype k = 0; k < ascii.size(); ++k)
        if (p[2 * k] != 0 || p[2 * k + 1] != uchar(ascii[k].toLatin1()))
            return false;
    return true;
}

bool BinaryPropertyList::stringEquals(quint32 i, const QString& text) const
{
    if (type(i) != Type::String)
        return false;
    const Entry& e = entries_[i];
    if (qsizetype(e.count) != text.size())
        return false;
    const char* p = bytes_.constData() + e.payload;
    if (e.width == 1)
        return QLatin1StringView(p, text.size()) == text;
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    // Compares unit by unit without building a QString and without normalising, so composed and
    // decomposed forms of a letter differ.
    for (quint32 k = 0; k < e.count; ++k)
        if (t[k] != char16_t((uchar(p[2 * k]) << 8) | uchar(p[2 * k + 1])))
            return false;
    return true;
}

// Gives the index of the value object, or nothing when the key is absent or the object is no
// dictionary. With duplicate keys the first one wins.
std::optional<quint32> BinaryPropertyList::valueForKey(quint32 dictionary, QLatin1StringView key) const
{
    switch (refSize_) {
    case 1:
        return findKey<1>(dictionary, key);
    case 2:
        return findKey<2>(dictionary, key);
    case 4:
        return findKey<4>(dictionary, key);
    default:
        return findKey<0>(dictionary, key);
    }
}

template <int RefWidth>
std::optional<quint32> BinaryPropertyList::findKey(quint32 dictionary, QLatin1StringView key) const
{
    if (type(dictionary) != Type::Dictionary)
        return std::nullopt;
    // Every field of every archived object is found here: keys of another
    // length are passed over on their entry alone.
    const quint32 n = entries_[dictionary].count;
    const qsizetype size = key.size();
    const int width = RefWidth ? RefWidth : refSize_;
    const uchar* const keys = base_ + entries_[dictionary].payload;
    const Entry* const table = entries_.data();
    const size_t objects = entries_.size();
    for (quint32 k = 0; k < n; ++k) {
        const uchar* at = keys + quint64(k) * quint64(width);
        const quint32 i = quint32(RefWidth ? readWidth<RefWidth>(at) : bigEndian(at, width));
        // Keeps the table access below within bounds whatever the reference says.
        if (i >= objects)
            continue;
        const Entry& e = table[i];
        if (e.type != Type::String || qsizetype(e.count) != size)
            continue;
        // A key of the right length may still be stored in two-byte units, and only stringEquals()
        // handles those.
        if (e.width == 1 ? std::memcmp(base_ + e.payload, key.data(), size_t(size)) == 0 : stringEquals(i, key)) {
            // The value's reference follows the n key references.
            const uchar* v = keys + (quint64(n) + k) * quint64(width);
            // With three pairs and two-byte references, the second key (k = 1) is at byte 2 and
            // its value's reference at (3 + 1) * 2 = 8. The index needs no test here because
            // walk() checked the references of the dictionaries it reached.
            return quint32(RefWidth ? readWidth<RefWidth>(v) : bigEndian(v, width));
        }
    }
    return std::nullopt;
}

}  // namespace platform
