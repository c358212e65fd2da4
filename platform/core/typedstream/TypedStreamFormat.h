#pragma once

#include <QtGlobal>

// Constants of the typed-stream byte format shared by its reader and writer.
namespace platform::typedstream {

inline constexpr int StreamerVersion = 4;
inline constexpr int SystemVersion = 1000;
inline constexpr char LittleEndianSignature[] = "streamtyped";
inline constexpr char BigEndianSignature[] = "typedstream";

// Head bytes. Anything from -110 to 127 that is not a tag is a one-byte integer.
inline constexpr quint8 TagInteger2 = 0x81;
inline constexpr quint8 TagInteger4 = 0x82;
inline constexpr quint8 TagFloating = 0x83;
inline constexpr quint8 TagNew = 0x84;
inline constexpr quint8 TagNil = 0x85;
inline constexpr quint8 TagEndOfObject = 0x86;
inline constexpr quint8 TagInteger8 = 0x87;
inline constexpr qint8 SmallestLiteral = -110;  // byte 0x92

// Back-references are written as (index + SmallestLiteral).
inline constexpr qint64 ReferenceBase = -SmallestLiteral;

inline bool isTag(quint8 byte)
{
    return byte >= 0x80 && byte <= 0x91;
}

}  // namespace platform::typedstream
