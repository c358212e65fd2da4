#include "platform/core/typedstream/TypedStreamParser.h"

#include "platform/core/typedstream/TypedStreamFormat.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace platform::typedstream {

namespace {

struct ParseFailure {
    QString message;
};

// One parsed element of a type string.
struct TypeCode {
    char code = 0;
    qint64 count = 0;              // arrays
    std::vector<TypeCode> fields;  // arrays: the element type; structs: the fields
};

constexpr int MaxTypeNesting = 64;
constexpr qsizetype MaximumStreamSize = qsizetype(1) << 31;
constexpr qint64 MaxClassChain = 512;

class TypeStringParser {
public:
    explicit TypeStringParser(QByteArrayView s) : s_(s) {}

    std::vector<TypeCode> parseAll()
    {
        std::vector<TypeCode> types;
        while (pos_ < s_.size())
            types.push_back(parseOne(0));
        if (types.empty())
            fail("empty type string");
        return types;
    }

private:
    [[noreturn]] void fail(const char* what) const
    {
        throw ParseFailure{QStringLiteral("bad type string \"%1\": %2")
                               .arg(QString::fromLatin1(s_.first(std::min<qsizetype>(s_.size(), 64))), QString::fromLatin1(what))};
    }

    char next()
    {
        if (pos_ >= s_.size())
            fail("ends early");
        return s_[pos_++];
    }

    TypeCode parseOne(int nesting)
    {
        if (nesting > MaxTypeNesting)
            fail("nested too deeply");
        TypeCode t;
        t.code = next();
        switch (t.code) {
        case 'c': case 'C': case 's': case 'S': case 'i': case 'I': case 'l': case 'L':
        case 'q': case 'Q': case 'f': case 'd': case 'B': case '*': case '@': case '#':
        case ':': case '%': case '+':
            return t;
        case '[': {
            qint64 count = 0;
            int digits = 0;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
                count = count * 10 + (s_[pos_] - '0');
                ++pos_;
                if (++digits > 10 || count > std::numeric_limits<qint32>::max())
                    fail("array count too large");
            }
            if (digits == 0)
                fail("array without a count");
            t.count = count;
            t.fields.push_back(parseOne(nesting + 1));
            if (next() != ']')
                fail("array not closed");
            return t;
        }
        case '{': {
            // The name is not needed; skip up to '='.
            while (next() != '=') {
            }
            while (pos_ < s_.size() && s_[pos_] != '}')
                t.fields.push_back(parseOne(nesting + 1));
            if (next() != '}')
                fail("struct not closed");
            if (t.fields.empty())
                fail("empty struct");  // it would hold no bytes, so an array of them could spin
            return t;
        }
        default:
            // '!' (ignored) and pointer or union types store nothing readable
            // and never occur in archives of values.
            fail("unsupported type");
        }
    }

    QByteArrayView s_;
    qsizetype pos_ = 0;
};

class Parser {
public:
    explicit Parser(const QByteArray& data)
        : p_(reinterpret_cast<const uchar*>(data.constData())), size_(data.size())
    {
        out_.data = data;
        // Every value but an empty array consumes at least one byte, and an
        // empty array sits in a group that does, so a sound stream holds no
        // more values than it has bytes. The bound keeps memory in proportion.
        valueBudget_ = static_cast<qint64>(size_) + 1024;
        // A document's values take some seven bytes each; reserving a little
        // more spares the copies of growing the table from nothing. Only
        // what is used becomes resident, and the bound keeps a large file
        // from asking for more address space than its values could need.
        const size_t expected = static_cast<size_t>(std::min<qsizetype>(size_ / 6, qsizetype(1) << 22) + 16);
        out_.values.reserve(expected);
        out_.groups.reserve(expected);
        out_.entries.reserve(expected / 2);
    }

    StreamContents run(bool wholeStream)
    {
        // Positions in the tables are 32-bit; no stream the readers take
        // comes near the bound.
        if (size_ > MaximumStreamSize)
            fail(QStringLiteral("the stream is larger than %1 bytes").arg(MaximumStreamSize));
        readHeader();
        do {
            out_.topLevel.push_back(out_.groups[readGroup()]);
        } while (wholeStream && pos_ < size_);
        out_.values.resize(valueCount_);
        out_.sharedStrings = std::move(shared_);
        return std::move(out_);
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw ParseFailure{QStringLiteral("%1 at byte %2").arg(what).arg(pos_)};
    }

    // Kept out of line, so the integer reads it guards stay small enough
    // to be inlined: every value of the stream passes through them.
    [[noreturn]] [[gnu::noinline]] void failTag(quint8 head) const
    {
        fail(QStringLiteral("tag 0x%1 where an integer was expected").arg(head, 2, 16, QLatin1Char('0')));
    }

    qsizetype remaining() const { return size_ - pos_; }

    quint8 byte()
    {
        if (pos_ >= size_)
            fail(QStringLiteral("unexpected end of data"));
        return p_[pos_++];
    }

    quint8 peek()
    {
        if (pos_ >= size_)
            fail(QStringLiteral("unexpected end of data"));
        return p_[pos_];
    }

    QByteArrayView bytes(qint64 n)
    {
        if (n < 0 || n > remaining())
            fail(QStringLiteral("length %1 runs past the end").arg(n));
        const QByteArrayView b(p_ + pos_, static_cast<qsizetype>(n));
        pos_ += static_cast<qsizetype>(n);
        return b;
    }

    // Where bytes read from the stream lie in it.
    StreamBytes place(QByteArrayView b) const
    {
        return StreamBytes{static_cast<quint32>(reinterpret_cast<const uchar*>(b.data()) - p_),
                           static_cast<quint32>(b.size())};
    }

    quint64 fixed(int n)
    {
        if (n > remaining())
            fail(QStringLiteral("unexpected end of data"));
        quint64 v = 0;
        if (out_.bigEndian) {
            for (int i = 0; i < n; ++i)
                v = (v << 8) | p_[pos_ + i];
        } else {
            for (int i = n - 1; i >= 0; --i)
                v = (v << 8) | p_[pos_ + i];
        }
        pos_ += n;
        return v;
    }

    // A signed integer whose head byte has been read.
    qint64 signedAfter(quint8 head)
    {
        switch (head) {
        case TagInteger2:
            return static_cast<qint16>(fixed(2));
        case TagInteger4:
            return static_cast<qint32>(fixed(4));
        case TagInteger8:
            return static_cast<qint64>(fixed(8));
        default:
            if (isTag(head))
                failTag(head);
            return static_cast<qint8>(head);
        }
    }

    qint64 signedInteger() { return signedAfter(byte()); }

    quint64 unsignedInteger()
    {
        const quint8 head = byte();
        switch (head) {
        case TagInteger2:
            return fixed(2);
        case TagInteger4:
            return fixed(4);
        case TagInteger8:
            return fixed(8);
        default:
            if (isTag(head))
                failTag(head);
            return head;
        }
    }

    double real(bool isFloat)
    {
        const quint8 head = byte();
        if (head == TagFloating) {
            if (isFloat) {
                const quint32 bits = static_cast<quint32>(fixed(4));
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            const quint64 bits = fixed(8);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        // Integral values are written as integers.
        return static_cast<double>(signedAfter(head));
    }

    qint64 length()
    {
        const qint64 n = signedInteger();
        if (n < 0 || n > remaining())
            fail(QStringLiteral("length %1 runs past the end").arg(n));
        return n;
    }

    void readHeader()
    {
        const qint64 version = signedInteger();
        if (version != StreamerVersion)
            fail(QStringLiteral("not a typed stream of streamer version 4 (version %1)").arg(version));
        const QByteArrayView signature = bytes(length());
        if (signature == LittleEndianSignature)
            out_.bigEndian = false;
        else if (signature == BigEndianSignature)
            out_.bigEndian = true;
        else
            fail(QStringLiteral("not a typed stream (bad signature)"));
        out_.systemVersion = signedInteger();
    }

    // Index into the shared-string table, or -1 for nil.
    // Every group starts with one, nearly always a reference to a string
    // met before, so that case stays inline.
    [[gnu::always_inline]] int sharedString()
    {
        const quint8 head = byte();
        if (head == TagNil)
            return -1;
        if (head == TagNew)
            return newSharedString();
        const qint64 index = signedAfter(head) + ReferenceBase;
        if (index < 0 || index >= static_cast<qint64>(shared_.size()))
            fail(QStringLiteral("shared string reference %1 out of range").arg(index));
        return static_cast<int>(index);
    }

    [[gnu::noinline]] int newSharedString()
    {
        shared_.push_back(bytes(length()));
        parsedTypes_.emplace_back();
        return static_cast<int>(shared_.size() - 1);
    }

    // Each type string is parsed once, at its first group.
    const std::vector<TypeCode>& typesOf(int sharedIndex)
    {
        const size_t i = static_cast<size_t>(sharedIndex);
        if (!parsedTypes_[i])
            parsedTypes_[i] = std::make_unique<const std::vector<TypeCode>>(TypeStringParser(shared_[i]).parseAll());
        return *parsedTypes_[i];
    }

    int reference(quint8 head, StreamEntry::Kind kind)
    {
        const qint64 index = signedAfter(head) + ReferenceBase;
        if (index < 0 || index >= static_cast<qint64>(out_.entries.size()))
            fail(QStringLiteral("reference %1 out of range").arg(index));
        const StreamEntry& e = out_.entries[static_cast<size_t>(index)];
        if (e.kind != kind)
            fail(QStringLiteral("reference %1 names the wrong kind of entry").arg(index));
        if (kind == StreamEntry::Kind::Class && !complete_[static_cast<size_t>(index)])
            fail(QStringLiteral("class %1 is its own superclass").arg(index));
        return static_cast<int>(index);
    }

    // A new entry, made in its place in the table (as values are, see value()).
    StreamEntry& addEntry(StreamEntry::Kind kind, QByteArrayView name = {})
    {
        StreamEntry& e = out_.entries.emplace_back();
        e.kind = kind;
        e.name = name;
        complete_.push_back(kind != StreamEntry::Kind::Class ? 1 : 0);
        return e;
    }

    int lastEntry() const { return static_cast<int>(out_.entries.size() - 1); }

    // A class with its superclass chain; -1 for nil.
    int classChain()
    {
        quint8 head = byte();
        if (head == TagNil)
            return -1;
        int first = -1;
        int previous = -1;
        std::vector<int> pending;
        for (;;) {
            int index;
            const bool isNew = head == TagNew;
            if (isNew) {
                const int name = sharedString();
                if (name < 0)
                    fail(QStringLiteral("class without a name"));
                const qint64 version = signedInteger();
                addEntry(StreamEntry::Kind::Class, shared_[static_cast<size_t>(name)]).version = version;
                index = lastEntry();
                pending.push_back(index);
                if (static_cast<qint64>(pending.size()) > MaxClassChain)
                    fail(QStringLiteral("class chain too long"));
            } else {
                index = reference(head, StreamEntry::Kind::Class);
            }
            if (previous >= 0)
                out_.entries[static_cast<size_t>(previous)].superclass = index;
            else
                first = index;
            if (!isNew)
                break;
            previous = index;
            head = byte();
            if (head == TagNil)
                break;
        }
        for (int i : pending)
            complete_[static_cast<size_t>(i)] = 1;
        return first;
    }

    int object()
    {
        const quint8 head = byte();
        if (head == TagNil)
            return -1;
        if (head != TagNew) {
            const int index = reference(head, StreamEntry::Kind::Object);
            out_.entries[static_cast<size_t>(index)].referencedAgain = true;
            return index;
        }
        if (++depth_ > TypedStreamParser::MaxDepth)
            fail(QStringLiteral("objects nested too deeply"));
        addEntry(StreamEntry::Kind::Object);
        const int index = lastEntry();
        const int cls = classChain();
        if (cls < 0)
            fail(QStringLiteral("object without a class"));
        // The groups stand in the table in stream order, those of nested
        // objects between this object's own, which are linked in order.
        quint32 first = 0;
        quint32 count = 0;
        size_t previous = 0;
        while (peek() != TagEndOfObject) {
            const size_t g = readGroup();
            if (count++ == 0)
                first = static_cast<quint32>(g);
            else
                out_.groups[previous].nextGroup = static_cast<quint32>(g);
            previous = g;
        }
        ++pos_;
        StreamEntry& e = out_.entries[static_cast<size_t>(index)];
        e.objectClass = cls;
        e.firstGroup = first;
        e.groupCount = count;
        --depth_;
        return index;
    }

    int cString(bool& isNil)
    {
        const quint8 head = byte();
        isNil = head == TagNil;
        if (isNil)
            return -1;
        if (head != TagNew)
            return reference(head, StreamEntry::Kind::CString);
        const int text = sharedString();
        if (text < 0)
            fail(QStringLiteral("C string without text"));
        addEntry(StreamEntry::Kind::CString, shared_[static_cast<size_t>(text)]);
        return lastEntry();
    }

    void countValue()
    {
        if (--valueBudget_ < 0)
            fail(QStringLiteral("more values than the data can hold"));
    }

    // Reads one value into its slot of the value table. The slot is written
    // field by field once everything it holds is read: nested objects may
    // move the table meanwhile, and a value built elsewhere and copied in
    // would be read back in wider pieces than it was written, which stalls.
    void value(const TypeCode& t, size_t slot)
    {
        countValue();
        const auto at = [&]() -> StreamValue& {
            StreamValue& v = out_.values[slot];
            v.code = t.code;
            return v;
        };
        switch (t.code) {
        case 'c':
            at().integer = static_cast<qint8>(byte());
            break;
        case 'C':
        case 'B':
            at().integer = byte();
            break;
        case 's':
        case 'i':
        case 'l':
        case 'q': {
            const qint64 n = signedInteger();
            const bool fits = t.code == 'q' ||
                              (t.code == 's' ? n == static_cast<qint16>(n) : n == static_cast<qint32>(n));
            if (!fits)
                fail(QStringLiteral("integer %1 too large for type %2").arg(n).arg(QLatin1Char(t.code)));
            at().integer = n;
            break;
        }
        case 'S':
        case 'I':
        case 'L':
        case 'Q': {
            const quint64 n = unsignedInteger();
            const quint64 max = t.code == 'S' ? 0xFFFFu : t.code == 'Q' ? ~quint64(0) : 0xFFFFFFFFu;
            if (n > max)
                fail(QStringLiteral("integer too large for type %1").arg(QLatin1Char(t.code)));
            at().unsignedInteger = n;
            break;
        }
        case 'f':
        case 'd':
            at().real = real(t.code == 'f');
            break;
        case '+':
            at().bytes = place(bytes(length()));
            break;
        case '*': {
            bool isNil = false;
            const int reference = cString(isNil);
            StreamValue& v = at();
            v.reference = reference;
            v.isNil = isNil;
            if (!isNil)
                v.bytes = place(out_.entries[static_cast<size_t>(reference)].name);
            break;
        }
        case ':':
        case '%': {
            const int shared = sharedString();
            StreamValue& v = at();
            v.isNil = shared < 0;
            if (!v.isNil)
                v.bytes = place(shared_[static_cast<size_t>(shared)]);
            break;
        }
        case '@': {
            const int reference = object();
            StreamValue& v = at();
            v.reference = reference;
            v.isNil = reference < 0;
            break;
        }
        case '#': {
            const int reference = classChain();
            StreamValue& v = at();
            v.reference = reference;
            v.isNil = reference < 0;
            break;
        }
        case '[': {
            const TypeCode& element = t.fields.front();
            if (element.code == 'c' || element.code == 'C') {
                at().bytes = place(bytes(t.count));
                break;
            }
            if (t.count > remaining() || t.count > valueBudget_)
                fail(QStringLiteral("array of %1 elements runs past the end").arg(t.count));
            fillElements(slot, t.code, t.count, [&](qint64) -> const TypeCode& { return element; });
            break;
        }
        case '{':
            fillElements(slot, t.code, static_cast<qint64>(t.fields.size()),
                         [&](qint64 i) -> const TypeCode& { return t.fields[static_cast<size_t>(i)]; });
            break;
        default:
            fail(QStringLiteral("unsupported type"));
        }
    }

    // The next n slots of the value table. The table is made to hold them
    // a chunk at a time (within what is reserved, which only becomes
    // resident as it is written) and cut to what was used at the end, so a
    // group seldom costs a call to grow it; valueBudget_ bounds the slots.
    size_t takeValueSlots(size_t n)
    {
        static constexpr size_t Chunk = 4096;
        const size_t first = valueCount_;
        if (n > out_.values.size() - first)
            out_.values.resize(std::max(first + n, out_.values.size() + Chunk));
        valueCount_ = first + n;
        return first;
    }

    // Takes the element slots first, so they stay together whatever the
    // elements nest.
    template <typename TypeAt>
    void fillElements(size_t slot, char code, qint64 count, TypeAt typeAt)
    {
        const size_t first = takeValueSlots(static_cast<size_t>(count));
        StreamValue& v = out_.values[slot];
        v.code = code;
        v.elements.firstElement = static_cast<quint32>(first);
        v.elements.elementCount = static_cast<quint32>(count);
        for (qint64 i = 0; i < count; ++i)
            value(typeAt(i), first + static_cast<size_t>(i));
    }

    // Reads a group into the next slot of the group table, taken before
    // its values are read: the tables then hold everything in the order
    // decoding reads it back, which keeps that a walk forward through memory.
    size_t readGroup()
    {
        const int typeString = sharedString();
        if (typeString < 0)
            fail(QStringLiteral("group without a type string"));
        const std::vector<TypeCode>& types = typesOf(typeString);
        const size_t first = takeValueSlots(types.size());
        const size_t index = out_.groups.size();
        StreamGroup& g = out_.groups.emplace_back();
        g.typeString = static_cast<quint32>(typeString);
        g.firstValue = static_cast<quint32>(first);
        g.valueCount = static_cast<quint32>(types.size());
        for (size_t i = 0; i < types.size(); ++i)
            value(types[i], first + i);
        return index;
    }

    const uchar* p_;
    qsizetype size_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    qint64 valueBudget_;
    StreamContents out_;
    std::vector<QByteArrayView> shared_;
    size_t valueCount_ = 0;  // slots of out_.values in use
    std::vector<quint8> complete_;  // per entry: not a class whose chain is still being read
    std::vector<std::unique_ptr<const std::vector<TypeCode>>> parsedTypes_;  // by shared string
};

}  // namespace

std::optional<StreamContents> TypedStreamParser::parse(const QByteArray& data, QString* error, bool wholeStream)
{
    try {
        return Parser(data).run(wholeStream);
    } catch (const ParseFailure& f) {
        if (error)
            *error = f.message;
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("out of memory");
    }
    return std::nullopt;
}

}  // namespace platform::typedstream
