#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <unordered_map>
#include <vector>

namespace platform {

// Builds a binary property list ("bplist00") the way the original platform
// writes one: minimal integer widths (negatives in 8 bytes, values beyond the
// signed range in 16), 32-bit floats as 4-byte reals, ASCII strings where
// every character is ASCII and UTF-16BE otherwise, reference and offset
// widths from the object count and the table offset, nothing after the
// trailer. Objects are added bottom-up and answered by index; equal numbers,
// and equal strings and data of up to MaximumSharedLength units, are stored
// once. A container slot may be reserved first so that it gets a
// lower index than its members (the root is usually reserved as object 0).
class BinaryPropertyListWriter {
public:
    // Longer strings and data are stored at every occurrence: a reader meets
    // a shared scalar again at each reference and holds what an archive
    // expands to against its bytes (ExpansionBudget), so one long text
    // behind many small references must not be what we write.
    static constexpr qsizetype MaximumSharedLength = 32;

    quint32 addBoolean(bool v);
    quint32 addInteger(qint64 v);
    quint32 addUnsignedInteger(quint64 v);
    quint32 addFloat32(float v);
    quint32 addDouble(double v);
    quint32 addDate(double secondsSinceReferenceDate);
    quint32 addData(const QByteArray& bytes);
    quint32 addString(const QString& s);
    quint32 addUid(quint64 v);
    quint32 addArray(const std::vector<quint32>& members);
    // keys and values are parallel; every key must be a string object.
    quint32 addDictionary(const std::vector<quint32>& keys, const std::vector<quint32>& values);

    quint32 reserve();
    void setArray(quint32 slot, const std::vector<quint32>& members);
    void setDictionary(quint32 slot, const std::vector<quint32>& keys, const std::vector<quint32>& values);

    quint32 objectCount() const { return quint32(entries_.size()); }
    // The finished bytes, with the given object as the top object.
    QByteArray finish(quint32 top) const;

private:
    struct Entry {
        quint64 begin = 0;  // scalars: range in scalars_; containers: range in refs_
        quint32 length = 0;
        uchar container = 0;  // 0 scalar, 0xA array, 0xD dictionary
    };

    // Starts a scalar whose bytes the caller appends to scalars_.
    quint32 beginScalar();
    void endScalar(quint32 index);
    quint32 addNumber(std::unordered_map<quint64, quint32>& shared, quint64 key, uchar marker, quint64 bits,
                      int width);
    void setContainer(quint32 slot, uchar marker, const std::vector<quint32>& first, const std::vector<quint32>* second);

    std::vector<Entry> entries_;
    QByteArray scalars_;
    std::vector<quint32> refs_;
    // Equal scalars are stored once; one table per kind.
    quint32 booleans_[2] = {0, 0};  // index + 1
    std::unordered_map<quint64, quint32> integers_, largeIntegers_, floats_, doubles_, dates_;
    std::vector<quint32> uids_;  // index + 1, by UID value
    std::unordered_map<quint64, quint32> largeUids_;
    QHash<QString, quint32> strings_;
    QHash<QByteArray, quint32> data_;
};

}  // namespace platform
