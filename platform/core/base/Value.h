#pragma once

#include "platform/core/base/Date.h"
#include "platform/core/base/Geometry.h"
#include "platform/core/base/Number.h"
#include "platform/core/base/Url.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Value;

enum class ValueKind {
    Null,
    Number,
    String,
    Data,
    Date,
    Array,
    Dictionary,
    Range,
    Point,
    Size,
    Rect,
    Url,
    // Kinds whose classes live outside the base area; they derive from ValueObject.
    Color,
    Font,
    AttributedString,
    ParagraphStyle,
    Image,
    Other,
};

// Base of the value kinds defined outside this header (colours, fonts,
// attributed strings, paragraph styles, images). Instances inside a Value
// are immutable and shared.
class ValueObject {
public:
    virtual ~ValueObject() = default;
    virtual ValueKind valueKind() const = 0;
    // The original class name, as archives record it ("NSColor", "NSFont", ...).
    virtual QString className() const = 0;
    virtual bool isEqualTo(const ValueObject& other) const = 0;
    virtual QString description() const = 0;
    virtual std::shared_ptr<ValueObject> clone() const = 0;
};

// An ordered array of values with implicit sharing (copy on write).
class Array {
public:
    Array();
    Array(std::initializer_list<Value> values);
    explicit Array(std::vector<Value> values);

    qsizetype size() const;
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    const Value& at(qsizetype i) const;  // Null for an index out of range
    const Value& operator[](qsizetype i) const { return at(i); }
    Value& operator[](qsizetype i);       // detaches; index must be valid
    const Value& first() const { return at(0); }
    const Value& last() const { return at(size() - 1); }

    void append(Value v);
    void insert(qsizetype i, Value v);
    void removeAt(qsizetype i);
    void removeLast();
    void clear();
    void reserve(qsizetype n);

    qsizetype indexOf(const Value& v) const;  // -1 when absent; deep equality
    bool contains(const Value& v) const { return indexOf(v) >= 0; }

    std::vector<Value>::const_iterator begin() const;
    std::vector<Value>::const_iterator end() const;
    const std::vector<Value>& values() const;

    friend bool operator==(const Array& a, const Array& b);

private:
    void detach();
    std::shared_ptr<std::vector<Value>> d_;
};

// A dictionary with string keys that keeps insertion order. Setting an
// existing key replaces the value in place; equality ignores order.
class Dictionary {
public:
    using Entry = std::pair<QString, Value>;

    Dictionary();
    Dictionary(std::initializer_list<Entry> entries);
    // For decoders: the entries as read, taken over in their order; a key
    // met again replaces the earlier value in place, as setObject does.
    static Dictionary withEntries(std::vector<Entry> entries);

    qsizetype size() const;
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    bool contains(const QString& key) const;
    const Value& value(const QString& key) const;  // Null when absent
    const Value& operator[](const QString& key) const { return value(key); }
    const Value& objectForKey(const QString& key) const { return value(key); }

    void setObject(const QString& key, Value v);
    void set(const QString& key, Value v);
    void removeObjectForKey(const QString& key);
    void clear();
    void reserve(qsizetype n);

    QStringList allKeys() const;
    const std::vector<Entry>& entries() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    friend bool operator==(const Dictionary& a, const Dictionary& b);
    // Whether the two are copies of one another not changed since: the same
    // entries in the same order, known without comparing them.
    bool sharesStorageWith(const Dictionary& other) const { return d_ == other.d_; }

private:
    struct Data;
    const Data& data() const;
    qsizetype find(const QString& key) const;
    void detach();
    void reindex();
    std::shared_ptr<Data> d_;
};

// The variant every component exchanges: null, number, string, data, date,
// array, dictionary, range, point, size, rect, URL, or one of the object kinds.
// Value semantics with implicit sharing. Strings, data and containers carry a
// mutability mark so archives can name the mutable classes where the original
// did; equality ignores it.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(Number n) : v_(n) {}
    Value(bool b) : v_(Number::fromBool(b)) {}
    Value(int i) : v_(Number::fromInt32(i)) {}
    Value(unsigned int u) : v_(Number::fromUInt32(u)) {}
    Value(qint64 i) : v_(Number::fromInt64(i)) {}
    Value(quint64 u) : v_(Number::fromUInt64(u)) {}
    Value(long i) : v_(Number::fromInt64(i)) {}
    Value(unsigned long u) : v_(Number::fromUInt64(u)) {}
    Value(float f) : v_(Number::fromFloat(f)) {}
    Value(double d) : v_(Number::fromDouble(d)) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const QByteArray& d) : v_(d) {}
    Value(Date d) : v_(d) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Dictionary d) : v_(std::move(d)) {}
    Value(Range r) : v_(r) {}
    Value(Point p) : v_(p) {}
    Value(Size s) : v_(s) {}
    Value(Rect r) : v_(r) {}
    Value(Url u) : v_(std::move(u)) {}
    // Object kinds: the object is copied in and shared from then on.
    template <typename T, typename = std::enable_if_t<std::is_base_of_v<ValueObject, T>>>
    Value(const T& object) : v_(std::shared_ptr<const ValueObject>(std::make_shared<T>(object)))
    {
    }
    explicit Value(std::shared_ptr<const ValueObject> object);

    // Explicit number kinds, for the places where the stored kind matters.
    static Value int8(qint8 v) { return Number::fromInt8(v); }
    static Value int16(qint16 v) { return Number::fromInt16(v); }
    static Value int32(qint32 v) { return Number::fromInt32(v); }
    static Value int64(qint64 v) { return Number::fromInt64(v); }
    static Value uint32(quint32 v) { return Number::fromUInt32(v); }
    static Value uint64(quint64 v) { return Number::fromUInt64(v); }
    static Value float32(float v) { return Number::fromFloat(v); }
    static Value float64(double v) { return Number::fromDouble(v); }
    static Value boolean(bool v) { return Number::fromBool(v); }

    ValueKind kind() const;
    bool isNull() const { return kind() == ValueKind::Null; }
    bool isNumber() const { return kind() == ValueKind::Number; }
    bool isString() const { return kind() == ValueKind::String; }
    bool isData() const { return kind() == ValueKind::Data; }
    bool isDate() const { return kind() == ValueKind::Date; }
    bool isArray() const { return kind() == ValueKind::Array; }
    bool isDictionary() const { return kind() == ValueKind::Dictionary; }
    bool isUrl() const { return kind() == ValueKind::Url; }
    bool isObject() const;  // one of the ValueObject kinds

    // Mutability mark (NSMutableString, NSMutableArray, ... in archives).
    bool isMutable() const { return mutable_; }
    Value mutableCopy() const;
    Value copy() const;  // immutable copy
    void setMutable(bool m) { mutable_ = m; }

    // Typed reads with the original conversions. Numbers convert as C does;
    // strings read their leading number as NSString does; anything else
    // answers the neutral value.
    bool boolValue() const;
    int intValue() const;
    unsigned int unsignedIntValue() const;
    qint64 longLongValue() const;
    qint64 integerValue() const { return longLongValue(); }
    quint64 unsignedLongLongValue() const;
    qint8 charValue() const;
    float floatValue() const;
    double doubleValue() const;

    // Content of a kind, or the empty value of that kind for another kind.
    const Number* number() const;  // null when not a number
    QString string() const;
    const QString* stringPointer() const { return std::get_if<QString>(&v_); }  // null when not a string
    QByteArray data() const;
    Date date() const;
    const Array& array() const;
    const Dictionary& dictionary() const;
    Range range() const;
    Point point() const;
    Size size() const;
    Rect rect() const;
    const Url* url() const;  // null when not a URL
    const ValueObject* object() const;
    std::shared_ptr<const ValueObject> sharedObject() const;

    // The object as a given class, or null.
    template <typename T>
    const T* as() const
    {
        return dynamic_cast<const T*>(object());
    }

    // For a dictionary value: the value for a key (Null otherwise).
    const Value& operator[](const QString& key) const { return dictionary().value(key); }
    const Value& operator[](const char* key) const { return dictionary().value(QString::fromUtf8(key)); }
    // For an array value: the element (Null when out of range).
    const Value& operator[](qsizetype i) const { return array().at(i); }
    const Value& operator[](int i) const { return array().at(i); }

    // Deep equality: numbers compare by value (as NSNumber does), containers
    // element-wise, dictionaries regardless of order, objects by isEqualTo.
    friend bool operator==(const Value& a, const Value& b);
    // Same kind and, for numbers, the same number kind all the way down.
    bool isIdenticalTo(const Value& other) const;

    // A readable, deterministic dump in property-list style.
    QString description() const;

private:
    using Storage = std::variant<std::monostate, Number, QString, QByteArray, Date, Array, Dictionary, Range, Point,
                                 Size, Rect, Url, std::shared_ptr<const ValueObject>>;
    Storage v_;
    bool mutable_ = false;
};

}  // namespace platform
