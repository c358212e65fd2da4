#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace platform {

// A validated binary property list ("bplist00"), kept as the flat object
// table of the file: objects are addressed by their index and containers
// refer to their members by index. Everything reachable from the top object
// has been checked when fromData() answers (offsets, sizes, references,
// nesting, cycles), so the accessors never read outside the bytes; they
// answer neutral values for an index of another type.
class BinaryPropertyList {
public:
    enum class Type : quint8 { Unparsed, Boolean, Integer, Real, Date, Data, String, Uid, Array, Dictionary };

    static constexpr int MaximumDepth = 512;                      // nested arrays and dictionaries
    static constexpr qsizetype MaximumSize = 512LL * 1024 * 1024;  // bytes

    static std::optional<BinaryPropertyList> fromData(const QByteArray& data, QString* error = nullptr);

    quint32 objectCount() const { return quint32(entries_.size()); }
    quint32 topObject() const { return top_; }

    Type type(quint32 i) const { return i < entries_.size() ? entries_[i].type : Type::Unparsed; }
    bool boolean(quint32 i) const;
    // Integers as the reader of the original platform sees them: 1, 2 and 4
    // bytes unsigned, 8 bytes signed; a 16-byte integer keeps its low 64 bits.
    qint64 integer(quint32 i) const;
    // A 16-byte integer whose value lies above the signed 64-bit range.
    bool isLargeUnsigned(quint32 i) const;
    quint64 unsignedInteger(quint32 i) const;
    double real(quint32 i) const;  // reals and dates
    bool isFloat32(quint32 i) const;
    QByteArray data(quint32 i) const;
    // The same bytes in place, valid as long as the list.
    QByteArrayView dataView(quint32 i) const
    {
        return type(i) == Type::Data ? QByteArrayView(base_ + entries_[i].payload, qsizetype(entries_[i].count))
                                     : QByteArrayView();
    }
    QString string(quint32 i) const;
    bool stringEquals(quint32 i, QLatin1StringView ascii) const;
    bool stringEquals(quint32 i, const QString& text) const;  // the same characters
    quint64 uid(quint32 i) const
    {
        if (type(i) != Type::Uid)
            return 0;
        const Entry& e = entries_[i];
        return e.width <= 4 ? e.count : readUnsigned(e.payload, e.width);
    }

    // Arrays: members; dictionaries: entries (key k, value k). An index
    // past the table (type Unparsed) answers a member that does not exist.
    // The decoders call these for every member they read, so they stay inline.
    quint32 count(quint32 i) const
    {
        const Type t = type(i);
        return t == Type::Array || t == Type::Dictionary ? entries_[i].count : 0;
    }
    quint32 element(quint32 i, quint32 k) const { return member(i, Type::Array, k, 0); }
    quint32 key(quint32 i, quint32 k) const { return member(i, Type::Dictionary, k, 0); }
    quint32 value(quint32 i, quint32 k) const
    {
        return member(i, Type::Dictionary, k, i < entries_.size() ? entries_[i].count : 0);
    }
    // The value of a dictionary for an ASCII key; nothing when absent.
    std::optional<quint32> valueForKey(quint32 dictionary, QLatin1StringView key) const;

private:
    struct Entry {
        quint32 payload = 0;  // offset of the bytes after the marker and count
        // Bytes, UTF-16 units or members; the value itself for UIDs and
        // integers of up to four bytes, so reading one touches only its
        // entry, not the file's bytes again.
        quint32 count = 0;
        Type type = Type::Unparsed;
        quint8 width = 0;     // integer and real byte width; 2 for UTF-16 strings
        quint16 height = 0;   // containers: nesting below them, once checked (uses the padding)
    };

    class Parser;
    static quint64 bigEndian(const uchar* p, int width)
    {
        switch (width) {
        case 1:
            return p[0];
        case 2:
            return quint64(p[0]) << 8 | p[1];
        case 3:
            return quint64(p[0]) << 16 | quint64(p[1]) << 8 | p[2];
        case 4:
            return quint64(p[0]) << 24 | quint64(p[1]) << 16 | quint64(p[2]) << 8 | p[3];
        default:
            break;
        }
        quint64 v = 0;
        for (int i = 0; i < width; ++i)
            v = (v << 8) | p[i];
        return v;
    }
    quint64 readUnsigned(quint64 offset, int width) const { return bigEndian(base_ + offset, width); }
    // valueForKey with references of a width known at compile time (0: refSize_).
    template <int RefWidth>
    std::optional<quint32> findKey(quint32 dictionary, QLatin1StringView key) const;
    quint32 reference(quint64 offset) const
    {
        // Our own archives refer with four bytes: the decoders' reads of
        // members take this path without a switch over the width.
        if (refSize_ == 4) {
            const uchar* p = base_ + offset;
            return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
        }
        return quint32(readUnsigned(offset, refSize_));
    }
    quint32 member(quint32 i, Type t, quint32 k, quint32 skip) const
    {
        if (type(i) != t || k >= entries_[i].count)
            return objectCount();
        return reference(entries_[i].payload + (quint64(skip) + k) * quint64(refSize_));
    }

    QByteArray bytes_;
    const uchar* base_ = nullptr;  // bytes_'s data
    std::vector<Entry> entries_;
    quint32 top_ = 0;
    int refSize_ = 1;
};

}  // namespace platform
