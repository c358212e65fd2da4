#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// The kind a number was made with; archives record it.
enum class NumberKind { Bool, Int8, Int16, Int32, Int64, UInt32, UInt64, Float, Double };

// A boxed number that remembers its kind (NSNumber). Accessors convert as C does.
class Number {
public:
    Number() = default;  // int32 0

    static Number fromBool(bool v);
    static Number fromInt8(qint8 v);
    static Number fromInt16(qint16 v);
    static Number fromInt32(qint32 v);
    static Number fromInt64(qint64 v);
    static Number fromUInt32(quint32 v);
    static Number fromUInt64(quint64 v);
    static Number fromFloat(float v);
    static Number fromDouble(double v);

    NumberKind kind() const { return kind_; }
    bool isFloatingPoint() const { return kind_ == NumberKind::Float || kind_ == NumberKind::Double; }
    bool isUnsigned() const { return kind_ == NumberKind::UInt32 || kind_ == NumberKind::UInt64; }

    bool boolValue() const;  // non-zero
    qint8 charValue() const;
    int intValue() const;
    unsigned int unsignedIntValue() const;
    qint64 longLongValue() const;
    quint64 unsignedLongLongValue() const;
    float floatValue() const;
    double doubleValue() const;

    // Numeric equality across kinds, as NSNumber's isEqual: (YES equals 1).
    friend bool operator==(const Number& a, const Number& b);
    bool isIdenticalTo(const Number& o) const { return kind_ == o.kind_ && *this == o; }

    // "1", "-3", "0.5"; booleans print as 1 or 0 like NSNumber's description.
    QString description() const;

private:
    NumberKind kind_ = NumberKind::Int32;
    union {
        qint64 i;
        quint64 u;
        double d;
    } v_{};
};

}  // namespace platform
