#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace platform::typedstream {

// Where a value's bytes lie in the stream (StreamContents::bytesOf).
struct StreamBytes {
    quint32 offset;
    quint32 size;
};

// One value of a group, as the stream holds it, before any class gives it a
// meaning. Which fields are set depends on the type letter. Everything lives
// in a few flat tables of StreamContents, so a large stream costs few
// allocations; bytes are places in the stream, so a value holds nothing to
// allocate or free. A document holds about one value for every seven bytes,
// and decoding reads the tables again after the parse, so they are kept
// compact: fields no type letter sets together share their place, and
// positions in the stream and the tables are 32-bit (the parser holds a
// stream to fewer values than it has bytes, and takes none above 2 GiB).
struct StreamValue {
    StreamValue() : integer(0), bytes{0, 0} {}

    char code = 0;                  // the type letter ('[' arrays, '{' structs)
    bool isNil = false;             // * : % @ # written as nil
    int reference = -1;             // @ # *: entry in the object table
    union {
        qint64 integer;             // c s i l q, and C B as 0..255
        quint64 unsignedInteger;    // S I L Q
        double real;                // f d
    };
    union {
        StreamBytes bytes;          // + * : % and arrays of c/C
        struct {
            quint32 firstElement;   // other arrays, structs: their elements
            quint32 elementCount;
        } elements;
    };
};

// A type string and one value per type in it.
struct StreamGroup {
    quint32 typeString = 0;  // its index in StreamContents::sharedStrings
    quint32 firstValue = 0;
    quint32 valueCount = 0;
    quint32 nextGroup = 0;   // the object's next group, if it has one more
};

// An entry of the object table: an object, a class or a C string, numbered
// in stream order.
struct StreamEntry {
    enum class Kind : quint8 { Object, Class, CString };
    Kind kind = Kind::Object;
    bool referencedAgain = false;  // object: the stream refers back to it
    int superclass = -1;   // class: superclass entry, -1 for a root class
    int objectClass = -1;  // object: its class entry
    quint32 firstGroup = 0; // object: what its coder wrote, linked by StreamGroup::nextGroup
    quint32 groupCount = 0;
    qint64 version = 0;    // class version
    QByteArrayView name;   // class name, or the C string's text (into the stream)
};

struct StreamContents {
    // What the values' bytes lie in (shared, not copied), and the strings
    // it shares between groups, as views into it.
    QByteArray data;
    std::vector<QByteArrayView> sharedStrings;
    bool bigEndian = false;
    qint64 systemVersion = 0;
    std::vector<StreamGroup> topLevel;  // the first top-level group, or all of them
    std::vector<StreamEntry> entries;
    std::vector<StreamGroup> groups;    // the groups of objects, in stream order
    std::vector<StreamValue> values;

    // The groups of one object, in order.
    class GroupRange {
    public:
        class Iterator {
        public:
            Iterator(const StreamGroup* groups, quint32 index, quint32 left) : groups_(groups), index_(index), left_(left) {}
            const StreamGroup& operator*() const { return groups_[index_]; }
            Iterator& operator++()
            {
                index_ = groups_[index_].nextGroup;
                --left_;
                return *this;
            }
            bool operator==(const Iterator& other) const { return left_ == other.left_; }

        private:
            const StreamGroup* groups_;
            quint32 index_;
            quint32 left_;
        };
        GroupRange(const StreamGroup* groups, quint32 first, quint32 count) : groups_(groups), first_(first), count_(count) {}
        Iterator begin() const { return Iterator(groups_, first_, count_); }
        Iterator end() const { return Iterator(groups_, 0, 0); }
        quint32 size() const { return count_; }

    private:
        const StreamGroup* groups_;
        quint32 first_;
        quint32 count_;
    };

    GroupRange groupsOf(const StreamEntry& e) const { return GroupRange(groups.data(), e.firstGroup, e.groupCount); }
    std::span<const StreamValue> valuesOf(const StreamGroup& g) const
    {
        return {values.data() + g.firstValue, static_cast<size_t>(g.valueCount)};
    }
    QByteArrayView typesOf(const StreamGroup& g) const { return sharedStrings[g.typeString]; }
    QByteArrayView bytesOf(const StreamValue& v) const
    {
        return QByteArrayView(data.constData() + v.bytes.offset, static_cast<qsizetype>(v.bytes.size));
    }
    std::span<const StreamValue> elementsOf(const StreamValue& v) const
    {
        return {values.data() + v.elements.firstElement, static_cast<size_t>(v.elements.elementCount)};
    }
};

// Reads the generic structure of a typed stream: header, shared strings,
// object table and groups. It gives no class a meaning, so it can read an
// object of any class; it checks every length, count and reference against
// the bytes that are there, and bounds nesting, so whatever the input it
// answers a structure or an error text.
class TypedStreamParser {
public:
    static constexpr int MaxDepth = 512;

    // Reads the first top-level group (an archive's root object), or with
    // wholeStream every group up to the end of the data.
    static std::optional<StreamContents> parse(const QByteArray& data, QString* error, bool wholeStream = false);
};

}  // namespace platform::typedstream
