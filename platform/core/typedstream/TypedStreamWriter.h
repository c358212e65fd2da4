#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <initializer_list>

namespace platform::typedstream {

// A class in a chain: its name and the version the platform gives it.
struct ClassInfo {
    const char* name;
    int version;
};

// The byte layer of a little-endian typed stream: header, integers and
// reals in their shortest forms, shared strings, class chains and C strings,
// numbered in stream order exactly as a reader numbers them. The caller
// writes groups (a type string, then one value per type) and objects.
class TypedStreamWriter {
public:
    TypedStreamWriter();

    const QByteArray& data() const { return out_; }

    // A group's type string; each value of the group follows.
    void beginGroup(const QByteArray& types) { writeSharedString(types); }

    void writeSignedInteger(qint64 v);
    // For the unsigned types; 'I' and 'L' are 32 bits wide, 'Q' 64.
    void writeUnsignedInteger(quint64 v, char type);
    void writeRawByte(quint8 b) { out_.append(static_cast<char>(b)); }
    // 'f' or 'd': integral values as integers, others as IEEE values.
    void writeReal(double v, char type);
    // '+': length and bytes, in no table.
    void writeUnsharedBytes(const QByteArray& bytes);
    void writeRawBytes(const QByteArray& bytes) { out_.append(bytes); }
    // '*': a C string, referenced after its first occurrence.
    void writeCString(const QByteArray& text);

    // Starts a new object of the class chain given leaf first (ending at the
    // root class); its groups follow, then endObject().
    void beginObject(std::initializer_list<ClassInfo> chain);
    void endObject();
    void writeNil();

private:
    void writeSharedString(const QByteArray& s);
    void writeReference(qint64 index);

    QByteArray out_;
    QHash<QByteArray, int> sharedStrings_;
    QHash<QByteArray, int> classes_;
    QHash<QByteArray, int> cStrings_;
    int objectCount_ = 0;
};

}  // namespace platform::typedstream
