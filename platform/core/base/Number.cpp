/*
 * Stores a number in a 64-bit union next to the kind it was made with, and converts it on request.
 * The kind decides which union member holds the value: d for floating kinds, u for unsigned ones,
 * i for the rest. Each accessor therefore checks for a floating kind first, and fromDoubleLikeC
 * turns such values into integers without leaving the target's range.
 */
#include "platform/core/base/Number.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

template <typename Int>
Int fromDoubleLikeC(double d)
{
    // C leaves out-of-range conversions undefined; the original platform's
    // hardware behaviour is saturation-free truncation. Clamp instead of
    // invoking undefined behaviour, and map NaN to 0.
    if (std::isnan(d))
        return 0;
    // As a double, the qint64 maximum rounds up to 2^63, which no longer fits, so equality must
    // clamp too.
    if (d >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (d <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(d);
}

}  // namespace

Number Number::fromBool(bool v)
{
    Number n;
    n.kind_ = NumberKind::Bool;
    n.v_.i = v ? 1 : 0;
    return n;
}

Number Number::fromInt8(qint8 v)
{
    Number n;
    n.kind_ = NumberKind::Int8;
    // Widening keeps the sign, so a small negative number reads back unchanged through i.
    n.v_.i = v;
    return n;
}

Number Number::fromInt16(qint16 v)
{
    Number n;
    n.kind_ = NumberKind::Int16;
    n.v_.i = v;
    return n;
}

Number Number::fromInt32(qint32 v)
{
    Number n;
    n.v_.i = v;
    n.kind_ = NumberKind::Int32;
    return n;
}

Number Number::fromInt64(qint64 v)
{
    Number n;
    n.kind_ = NumberKind::Int64;
    n.v_.i = v;
    return n;
}

Number Number::fromUInt32(quint32 v)
{
    Number n;
    n.kind_ = NumberKind::UInt32;
    n.v_.u = v;
    return n;
}

Number Number::fromUInt64(quint64 v)
{
    Number n;
    n.kind_ = NumberKind::UInt64;
    n.v_.u = v;
    return n;
}

Number Number::fromFloat(float v)
{
    Number n;
    n.kind_ = NumberKind::Float;
    n.v_.d = v;
    return n;
}

Number Number::fromDouble(double v)
{
    Number n;
    n.kind_ = NumberKind::Double;
    n.v_.d = v;
    return n;
}

bool Number::boolValue() const
{
    if (isFloatingPoint())
        return v_.d != 0.0;
    return v_.i != 0;
}

qint8 Number::charValue() const
{
    // Truncates to 64 bits first and then keeps the low 8: 300.7 becomes 300 and comes out as 44.
    if (isFloatingPoint())
        return static_cast<qint8>(fromDoubleLikeC<qint64>(v_.d));
    return static_cast<qint8>(v_.i);
}

int Number::intValue() const
{
    if (isFloatingPoint())
        return static_cast<int>(fromDoubleLikeC<qint64>(v_.d));
    return static_cast<int>(v_.i);
}

unsigned int Number::unsignedIntValue() const
{
    if (isFloatingPoint())
        return static_cast<unsigned int>(fromDoubleLikeC<qint64>(v_.d));
    return static_cast<unsigned int>(v_.u);
}

qint64 Number::longLongValue() const
{
    if (isFloatingPoint())
        return fromDoubleLikeC<qint64>(v_.d);
    return v_.i;
}

quint64 Number::unsignedLongLongValue() const
{
    // A negative value goes through qint64 so that it wraps: -1.5 becomes -1 and then 2^64 - 1.
    // Converting straight to quint64 would clamp it to 0.
    if (isFloatingPoint())
        return v_.d < 0 ? static_cast<quint64>(fromDoubleLikeC<qint64>(v_.d)) : fromDoubleLikeC<quint64>(v_.d);
    return v_.u;
}

float Number::floatValue() const
{
    return static_cast<float>(doubleValue());
}

double Number::doubleValue() const
{
    if (isFloatingPoint())
        return v_.d;
    // Read through i, a UInt64 above 2^63 - 1 would come out negative.
    if (isUnsigned())
        return static_cast<double>(v_.u);
    return static_cast<double>(v_.i);
}

bool operator==(const Number& a, const Number& b)
{
    // One floating operand moves the comparison to double, so integers beyond 2^53 may be rounded
    // before they are compared.
    if (a.isFloatingPoint() || b.isFloatingPoint())
        return a.doubleValue() == b.doubleValue();
    if (a.isUnsigned() && b.isUnsigned())
        return a.v_.u == b.v_.u;
    // The sign is checked before the cast because -1 has the same bits as 2^64 - 1 and would
    // otherwise equal it.
    if (a.isUnsigned())
        return b.v_.i >= 0 && a.v_.u == static_cast<quint64>(b.v_.i);
    if (b.isUnsigned())
        return a.v_.i >= 0 && b.v_.u == static_cast<quint64>(a.v_.i);
    return a.v_.i == b.v_.i;
}

QString Number::description() const
{
    switch (kind_) {
    case NumberKind::Float:
        // Nine digits are enough to restore a float and seventeen a double, so 0.1 as a float
        // prints 0.100000001.
        return QString::number(static_cast<double>(static_cast<float>(v_.d)), 'g', 9);
    case NumberKind::Double:
        return QString::number(v_.d, 'g', 17);
    case NumberKind::UInt32:
    case NumberKind::UInt64:
        return QString::number(v_.u);
    default:
        return QString::number(v_.i);
    }
}

}  // namespace platform
