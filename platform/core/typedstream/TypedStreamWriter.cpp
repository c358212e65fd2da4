#include "platform/core/typedstream/TypedStreamWriter.h"

#include "platform/core/typedstream/TypedStreamFormat.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace platform::typedstream {

namespace {

void appendLittleEndian(QByteArray& out, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>(v & 0xFF));
        v >>= 8;
    }
}

}  // namespace

TypedStreamWriter::TypedStreamWriter()
{
    writeSignedInteger(StreamerVersion);
    writeUnsharedBytes(QByteArray(LittleEndianSignature));
    writeSignedInteger(SystemVersion);
}

void TypedStreamWriter::writeSignedInteger(qint64 v)
{
    if (v >= SmallestLiteral && v <= 127) {
        out_.append(static_cast<char>(static_cast<qint8>(v)));
    } else if (v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max()) {
        out_.append(static_cast<char>(TagInteger2));
        appendLittleEndian(out_, static_cast<quint64>(v), 2);
    } else if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        out_.append(static_cast<char>(TagInteger4));
        appendLittleEndian(out_, static_cast<quint64>(v), 4);
    } else {
        out_.append(static_cast<char>(TagInteger8));
        appendLittleEndian(out_, static_cast<quint64>(v), 8);
    }
}

void TypedStreamWriter::writeUnsignedInteger(quint64 v, char type)
{
    // Only forms that read back the same whether a reader takes them as
    // signed or unsigned: 0..127 as one byte, then the wider forms while the
    // value fits their signed range. A 32-bit type's top values go into the
    // 4-byte form, whose bits are the same either way.
    if (v <= 127) {
        out_.append(static_cast<char>(v));
    } else if (v <= 0x7FFF) {
        out_.append(static_cast<char>(TagInteger2));
        appendLittleEndian(out_, v, 2);
    } else if (v <= 0x7FFFFFFF || (type != 'Q' && v <= 0xFFFFFFFFu)) {
        out_.append(static_cast<char>(TagInteger4));
        appendLittleEndian(out_, v, 4);
    } else {
        out_.append(static_cast<char>(TagInteger8));
        appendLittleEndian(out_, v, 8);
    }
}

void TypedStreamWriter::writeReal(double v, char type)
{
    // The platform writes integral values as integers. Negative zero keeps
    // its sign only in the IEEE form; beyond 32 bits the integer form was
    // never seen, so those stay IEEE too.
    if (type == 'f')
        v = static_cast<float>(v);
    const bool integral = std::isfinite(v) && v == std::trunc(v) && !(v == 0 && std::signbit(v)) &&
                          v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    if (integral) {
        writeSignedInteger(static_cast<qint64>(v));
        return;
    }
    out_.append(static_cast<char>(TagFloating));
    if (type == 'f') {
        const float f = static_cast<float>(v);
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        appendLittleEndian(out_, bits, 4);
    } else {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        appendLittleEndian(out_, bits, 8);
    }
}

void TypedStreamWriter::writeReference(qint64 index)
{
    writeSignedInteger(index - ReferenceBase);
}

void TypedStreamWriter::writeUnsharedBytes(const QByteArray& bytes)
{
    writeSignedInteger(bytes.size());
    out_.append(bytes);
}

void TypedStreamWriter::writeSharedString(const QByteArray& s)
{
    auto it = sharedStrings_.constFind(s);
    if (it != sharedStrings_.constEnd()) {
        writeReference(it.value());
        return;
    }
    out_.append(static_cast<char>(TagNew));
    writeUnsharedBytes(s);
    sharedStrings_.insert(s, static_cast<int>(sharedStrings_.size()));
}

void TypedStreamWriter::writeCString(const QByteArray& text)
{
    auto it = cStrings_.constFind(text);
    if (it != cStrings_.constEnd()) {
        writeReference(it.value());
        return;
    }
    out_.append(static_cast<char>(TagNew));
    cStrings_.insert(text, objectCount_++);
    writeSharedString(text);
}

void TypedStreamWriter::beginObject(std::initializer_list<ClassInfo> chain)
{
    out_.append(static_cast<char>(TagNew));
    ++objectCount_;
    for (const ClassInfo& c : chain) {
        const QByteArray name(c.name);
        auto it = classes_.constFind(name);
        if (it != classes_.constEnd()) {
            // A known class brings its whole chain with it.
            writeReference(it.value());
            return;
        }
        out_.append(static_cast<char>(TagNew));
        classes_.insert(name, objectCount_++);
        writeSharedString(name);
        writeSignedInteger(c.version);
    }
    out_.append(static_cast<char>(TagNil));
}

void TypedStreamWriter::endObject()
{
    out_.append(static_cast<char>(TagEndOfObject));
}

void TypedStreamWriter::writeNil()
{
    out_.append(static_cast<char>(TagNil));
}

}  // namespace platform::typedstream
