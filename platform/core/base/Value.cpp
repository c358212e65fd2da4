/*
 * Implements a variant value together with the array and dictionary it can hold. Copies of a
 * container share storage through a shared pointer; writes go through detach(), which creates
 * missing storage or copies shared storage first, so a change shows in one copy only. Reads accept
 * a container without storage by falling back to static empty ones. Value picks its behaviour from
 * the variant's active alternative, and its typed accessors answer a neutral result instead of
 * failing when another kind is held. Equality, strict identity and the printed description recurse
 * through nested containers.
 */
#include "platform/core/base/Value.h"

#include "platform/core/base/Strings.h"

#include <algorithm>

namespace platform {

namespace {

// Accessors that return a reference need something that lives on to refer to when a value is
// missing; a local would dangle.
const Value& nullValue()
{
    static const Value null;
    return null;
}

const Array& emptyArray()
{
    static const Array empty;
    return empty;
}

const Dictionary& emptyDictionary()
{
    static const Dictionary empty;
    return empty;
}

}  // namespace

// ---------------------------------------------------------------- Array

// An empty array holds no storage: every row of an outline carries several
// that stay empty for good, and the first write makes the storage.
namespace {
const std::vector<Value>& noValues()
{
    static const std::vector<Value> none;
    return none;
}
}  // namespace

Array::Array() = default;

Array::Array(std::initializer_list<Value> values) : d_(std::make_shared<std::vector<Value>>(values)) {}

Array::Array(std::vector<Value> values) : d_(std::make_shared<std::vector<Value>>(std::move(values))) {}

// Must run before every change to the elements. With a use count of 1 the storage is written in
// place, otherwise this array gets its own copy and the other holders keep the old one.
void Array::detach()
{
    if (!d_)
        d_ = std::make_shared<std::vector<Value>>();
    else if (d_.use_count() > 1)
        d_ = std::make_shared<std::vector<Value>>(*d_);
}

qsizetype Array::size() const
{
    return d_ ? static_cast<qsizetype>(d_->size()) : 0;
}

// Reading out of range answers the null value, unlike the writable operator[], which throws.
const Value& Array::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return nullValue();
    return (*d_)[static_cast<size_t>(i)];
}

// Use the reference at once: a copy of the array taken afterwards shares this storage, so a later
// write through the reference would show in both. An index out of range throws std::out_of_range,
// even on an empty array.
Value& Array::operator[](qsizetype i)
{
    detach();
    return d_->at(static_cast<size_t>(i));
}

// The value is taken by copy, so an element of this same array can be appended even if the storage
// is reallocated.
void Array::append(Value v)
{
    detach();
    d_->push_back(std::move(v));
}

void Array::insert(qsizetype i, Value v)
{
    detach();
    // Indices outside the array go to the nearest end: with 3 elements, 10 appends and -1
    // prepends.
    i = std::clamp<qsizetype>(i, 0, size());
    d_->insert(d_->begin() + i, std::move(v));
}

void Array::removeAt(qsizetype i)
{
    // Checked before detach(), so a removal that does nothing does not copy shared storage.
    if (i < 0 || i >= size())
        return;
    detach();
    d_->erase(d_->begin() + i);
}

void Array::removeLast()
{
    // On an empty array this passes -1, which removeAt() ignores.
    removeAt(size() - 1);
}

void Array::clear()
{
    // Lets go of this array's share only; other copies keep their elements.
    d_.reset();
}

void Array::reserve(qsizetype n)
{
    detach();
    d_->reserve(static_cast<size_t>(std::max<qsizetype>(n, 0)));
}

qsizetype Array::indexOf(const Value& v) const
{
    for (qsizetype i = 0; i < size(); ++i)
        if (values()[static_cast<size_t>(i)] == v)
            return i;
    return -1;
}

std::vector<Value>::const_iterator Array::begin() const
{
    return values().cbegin();
}

std::vector<Value>::const_iterator Array::end() const
{
    return values().cend();
}

const std::vector<Value>& Array::values() const
{
    return d_ ? *d_ : noValues();
}

bool operator==(const Array& a, const Array& b)
{
    // Arrays that share storage, or both have none, are equal without comparing elements. An array
    // without storage also equals one whose storage is empty, since values() gives an empty vector
    // for both.
    return a.d_ == b.d_ || a.values() == b.values();
}

// ---------------------------------------------------------------- Dictionary

// Small dictionaries (item and attribute dictionaries) are searched in order;
// from IndexThreshold keys on, a hash index keeps lookups constant, so large
// dictionaries (hostile files among them) never take quadratic time to build.
// The index is kept up to date on every change, never built lazily, so
// concurrent readers of a shared dictionary never write.
struct Dictionary::Data {
    // Below this many entries the index stays empty; from it on, the index maps each key to its
    // position in entries. Every change must keep both in step, because find() chooses between
    // them by the entry count alone.
    static constexpr size_t IndexThreshold = 16;
    std::vector<Entry> entries;
    QHash<QString, qsizetype> index;
};

// Like arrays, an empty dictionary holds no storage until its first write.
const Dictionary::Data& Dictionary::data() const
{
    static const Data none;
    return d_ ? *d_ : none;
}

Dictionary::Dictionary() = default;

Dictionary::Dictionary(std::initializer_list<Entry> entries) : Dictionary()
{
    // Goes through setObject(), so a repeated key keeps its first position and takes its last
    // value.
    for (const Entry& e : entries)
        setObject(e.first, e.second);
}

namespace {

// Keys of a decoded dictionary are mostly one shared string each, or differ
// in length or first letter: those cases are settled without a call.
bool sameKey(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    // Same length and same buffer means same text. The empty case must also be settled here, since
    // front() below needs a character.
    if (a.constData() == b.constData() || a.isEmpty())
        return true;
    return a.front() == b.front() && a == b;
}

}  // namespace

// Folds repeated keys in place, with the result that setObject() would give one entry at a time:
// a=1, b=2, a=3 becomes a=3, b=2. Entries before n are the unique ones kept so far, and i runs
// ahead of n once a repeat has been dropped.
Dictionary Dictionary::withEntries(std::vector<Entry> entries)
{
    Dictionary d;
    if (entries.empty())
        return d;
    d.d_ = std::make_shared<Data>();
    std::vector<Entry>& kept = d.d_->entries;
    kept = std::move(entries);
    size_t n = 0;
    // Chosen by the incoming count, repeats included; the count after folding decides whether the
    // index is kept.
    if (kept.size() < Data::IndexThreshold) {
        for (size_t i = 0; i < kept.size(); ++i) {
            size_t j = 0;
            // Only the kept entries before n are searched, so keys already moved away from later
            // slots are never compared.
            while (j < n && !sameKey(kept[j].first, kept[i].first))
                ++j;
            if (j < n)
                kept[j].second = std::move(kept[i].second);
            else if (n++ != i)
                kept[n - 1] = std::move(kept[i]);
        }
    } else {
        QHash<QString, qsizetype>& index = d.d_->index;
        index.reserve(static_cast<qsizetype>(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i) {
            const auto at = index.constFind(kept[i].first);
            if (at != index.constEnd()) {
                kept[static_cast<size_t>(at.value())].second = std::move(kept[i].second);
                continue;
            }
            // Moves an entry down over a dropped one; the test avoids moving an entry onto itself.
            if (n != i)
                kept[n] = std::move(kept[i]);
            index.insert(kept[n].first, static_cast<qsizetype>(n));
            ++n;
        }
    }
    kept.erase(kept.begin() + static_cast<qsizetype>(n), kept.end());
    // Fewer keys than the index starts at, once repeated keys are folded.
    if (n < Data::IndexThreshold)
        d.d_->index.clear();
    return d;
}

// Copies entries and index together, so positions found before the call still hold after it.
void Dictionary::detach()
{
    if (!d_)
        d_ = std::make_shared<Data>();
    else if (d_.use_count() > 1)
        d_ = std::make_shared<Data>(*d_);
}

// Rebuilds the index from scratch, or leaves it empty when the dictionary is below the threshold.
// It uses d_ directly, so storage must exist.
void Dictionary::reindex()
{
    d_->index.clear();
    if (d_->entries.size() < Data::IndexThreshold)
        return;
    d_->index.reserve(static_cast<qsizetype>(d_->entries.size()));
    for (size_t i = 0; i < d_->entries.size(); ++i)
        d_->index.insert(d_->entries[i].first, static_cast<qsizetype>(i));
}

qsizetype Dictionary::find(const QString& key) const
{
    const auto& entries = data().entries;
    // d_ can be used unchecked here: a dictionary without storage has no entries and never reaches
    // the threshold.
    if (entries.size() >= Data::IndexThreshold)
        return d_->index.value(key, -1);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == key)
            return static_cast<qsizetype>(i);
    return -1;
}

qsizetype Dictionary::size() const
{
    return static_cast<qsizetype>(data().entries.size());
}

bool Dictionary::contains(const QString& key) const
{
    return find(key) >= 0;
}

const Value& Dictionary::value(const QString& key) const
{
    const qsizetype i = find(key);
    // A key that was found implies storage, so d_ is not null here. A missing key and a stored
    // null both answer the null value; contains() tells them apart.
    return i < 0 ? nullValue() : d_->entries[static_cast<size_t>(i)].second;
}

void Dictionary::setObject(const QString& key, Value v)
{
    detach();
    const qsizetype i = find(key);
    if (i >= 0) {
        d_->entries[static_cast<size_t>(i)].second = std::move(v);
        return;
    }
    d_->entries.emplace_back(key, std::move(v));
    // The 16th key makes reindex() add all 16 at once; from the 17th on only the new key is added.
    if (d_->entries.size() == Data::IndexThreshold)
        reindex();
    else if (d_->entries.size() > Data::IndexThreshold)
        d_->index.insert(key, static_cast<qsizetype>(d_->entries.size() - 1));
}

void Dictionary::set(const QString& key, Value v)
{
    setObject(key, std::move(v));
}

void Dictionary::removeObjectForKey(const QString& key)
{
    // Looking up first spares shared storage a copy when the key is absent.
    const qsizetype i = find(key);
    if (i < 0)
        return;
    detach();
    d_->entries.erase(d_->entries.begin() + i);
    // Erasing shifts every later entry down by one, so the stored positions must be rebuilt. Going
    // from 16 entries to 15 empties the index. A removal therefore takes linear time.
    reindex();
}

void Dictionary::clear()
{
    d_.reset();
}

void Dictionary::reserve(qsizetype n)
{
    detach();
    d_->entries.reserve(static_cast<size_t>(std::max<qsizetype>(n, 0)));
    if (n >= static_cast<qsizetype>(Data::IndexThreshold))
        d_->index.reserve(n);
}

QStringList Dictionary::allKeys() const
{
    QStringList keys;
    keys.reserve(size());
    for (const Entry& e : data().entries)
        keys.append(e.first);
    return keys;
}

const std::vector<Dictionary::Entry>& Dictionary::entries() const
{
    return data().entries;
}

std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const
{
    return data().entries.cbegin();
}

std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const
{
    return data().entries.cend();
}

// Order does not count: a=1, b=2 equals b=2, a=1. Keys are unique, so with equal sizes it is
// enough to find every key of a in b.
bool operator==(const Dictionary& a, const Dictionary& b)
{
    if (a.d_ == b.d_)
        return true;
    if (a.size() != b.size())
        return false;
    for (const auto& [key, value] : a.data().entries) {
        const qsizetype i = b.find(key);
        if (i < 0 || !(b.data().entries[static_cast<size_t>(i)].second == value))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- Value

Value::Value(std::shared_ptr<const ValueObject> object)
{
    // A null pointer is not stored, which lets kind() and operator== dereference the object they
    // find without a check.
    if (object)
        v_ = std::move(object);
}

ValueKind Value::kind() const
{
    // The case numbers are the positions of the alternatives in the variant's declaration, so
    // reordering or inserting one there means changing this switch. An object reports its own
    // kind.
    switch (v_.index()) {
    case 0: return ValueKind::Null;
    case 1: return ValueKind::Number;
    case 2: return ValueKind::String;
    case 3: return ValueKind::Data;
    case 4: return ValueKind::Date;
    case 5: return ValueKind::Array;
    case 6: return ValueKind::Dictionary;
    case 7: return ValueKind::Range;
    case 8: return ValueKind::Point;
    case 9: return ValueKind::Size;
    case 10: return ValueKind::Rect;
    case 11: return ValueKind::Url;
    default: return std::get<std::shared_ptr<const ValueObject>>(v_)->valueKind();
    }
}

bool Value::isObject() const
{
    return std::holds_alternative<std::shared_ptr<const ValueObject>>(v_);
}

// Only the flag on the returned value differs. Equality ignores the flag, so the copy still equals
// its source.
Value Value::mutableCopy() const
{
    Value v = *this;
    v.mutable_ = true;
    return v;
}

Value Value::copy() const
{
    Value v = *this;
    v.mutable_ = false;
    return v;
}

// This and the numeric accessors below share one pattern: a number converts itself, a string is
// parsed, and other kinds answer false or zero.
bool Value::boolValue() const
{
    if (const Number* n = number())
        return n->boolValue();
    if (isString())
        return strings::boolValue(std::get<QString>(v_));
    return false;
}

int Value::intValue() const
{
    if (const Number* n = number())
        return n->intValue();
    if (isString())
        return strings::intValue(std::get<QString>(v_));
    return 0;
}

// Strings are parsed as signed and then converted: "-1" gives 4294967295, while "4294967295"
// saturates at 2147483647 first.
unsigned int Value::unsignedIntValue() const
{
    if (const Number* n = number())
        return n->unsignedIntValue();
    if (isString())
        return static_cast<unsigned int>(strings::intValue(std::get<QString>(v_)));
    return 0;
}

qint64 Value::longLongValue() const
{
    if (const Number* n = number())
        return n->longLongValue();
    if (isString())
        return strings::longLongValue(std::get<QString>(v_));
    return 0;
}

quint64 Value::unsignedLongLongValue() const
{
    if (const Number* n = number())
        return n->unsignedLongLongValue();
    if (isString())
        return static_cast<quint64>(strings::longLongValue(std::get<QString>(v_)));
    return 0;
}

// A string is parsed as int and cut to its low 8 bits, so "300" gives 44.
qint8 Value::charValue() const
{
    if (const Number* n = number())
        return n->charValue();
    if (isString())
        return static_cast<qint8>(strings::intValue(std::get<QString>(v_)));
    return 0;
}

float Value::floatValue() const
{
    if (const Number* n = number())
        return n->floatValue();
    if (isString())
        return strings::floatValue(std::get<QString>(v_));
    return 0.0f;
}

double Value::doubleValue() const
{
    if (const Number* n = number())
        return n->doubleValue();
    if (isString())
        return strings::doubleValue(std::get<QString>(v_));
    return 0.0;
}

// Null for any other kind. The pointer refers into this value and must not be used once the value
// is changed or destroyed.
const Number* Value::number() const
{
    return std::get_if<Number>(&v_);
}

QString Value::string() const
{
    const QString* s = std::get_if<QString>(&v_);
    return s ? *s : QString();
}

QByteArray Value::data() const
{
    const QByteArray* d = std::get_if<QByteArray>(&v_);
    return d ? *d : QByteArray();
}

Date Value::date() const
{
    const Date* d = std::get_if<Date>(&v_);
    return d ? *d : Date();
}

// Answers a reference into this value, or to a shared empty array for other kinds, so callers can
// loop without checking the kind.
const Array& Value::array() const
{
    const Array* a = std::get_if<Array>(&v_);
    return a ? *a : emptyArray();
}

const Dictionary& Value::dictionary() const
{
    const Dictionary* d = std::get_if<Dictionary>(&v_);
    return d ? *d : emptyDictionary();
}

Range Value::range() const
{
    const Range* r = std::get_if<Range>(&v_);
    return r ? *r : Range();
}

Point Value::point() const
{
    const Point* p = std::get_if<Point>(&v_);
    return p ? *p : Point();
}

Size Value::size() const
{
    const Size* s = std::get_if<Size>(&v_);
    return s ? *s : Size();
}

Rect Value::rect() const
{
    const Rect* r = std::get_if<Rect>(&v_);
    return r ? *r : Rect();
}

const Url* Value::url() const
{
    return std::get_if<Url>(&v_);
}

// Passes on no ownership: the pointer is good only while some holder keeps the object alive.
// sharedObject() is for callers that need to keep it.
const ValueObject* Value::object() const
{
    const auto* o = std::get_if<std::shared_ptr<const ValueObject>>(&v_);
    return o ? o->get() : nullptr;
}

std::shared_ptr<const ValueObject> Value::sharedObject() const
{
    const auto* o = std::get_if<std::shared_ptr<const ValueObject>>(&v_);
    return o ? *o : nullptr;
}

// Different alternatives are never equal, so the number 1 and the string "1" differ. Objects are
// equal when they are the same instance, or when their kinds match and the left one's isEqualTo()
// agrees.
bool operator==(const Value& a, const Value& b)
{
    if (a.v_.index() != b.v_.index())
        return false;
    if (a.isObject()) {
        const ValueObject* x = a.object();
        const ValueObject* y = b.object();
        return x == y || (x->valueKind() == y->valueKind() && x->isEqualTo(*y));
    }
    return a.v_ == b.v_;
}

// Stricter than equality for numbers, which use their own identity test, and so for containers,
// which apply it to each element. Other kinds fall back to operator==.
bool Value::isIdenticalTo(const Value& other) const
{
    if (v_.index() != other.v_.index())
        return false;
    switch (kind()) {
    case ValueKind::Number:
        return number()->isIdenticalTo(*other.number());
    case ValueKind::Array: {
        const Array& a = array();
        const Array& b = other.array();
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!a.at(i).isIdenticalTo(b.at(i)))
                return false;
        return true;
    }
    case ValueKind::Dictionary: {
        const Dictionary& a = dictionary();
        const Dictionary& b = other.dictionary();
        if (a.size() != b.size())
            return false;
        for (const auto& [key, value] : a) {
            // value() answers null for a missing key, so without contains() a dictionary with
            // x=null would match one of the same size with y=null.
            if (!b.contains(key) || !value.isIdenticalTo(b.value(key)))
                return false;
        }
        return true;
    }
    default:
        return *this == other;
    }
}

namespace {

QString quoted(const QString& s)
{
    // Property-list style: bare when the text is a plain word, quoted otherwise.
    bool bare = !s.isEmpty();
    // Only ASCII letters and digits, '_' and '.' count as plain, so "a_1.b" stays bare while "a b"
    // and accented words are quoted. Empty text is quoted too, so that it stays visible.
    for (QChar c : s) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('.')) {
            bare = false;
            break;
        }
    }
    if (bare)
        return s;
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
            continue;
        }
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// Appends to one shared string while recursing. The caller has already written the padding for the
// first line, so innerPad serves the children and pad the closing bracket.
void describe(const Value& v, QString& out, int indent)
{
    const QString pad(indent * 4, QLatin1Char(' '));
    const QString innerPad((indent + 1) * 4, QLatin1Char(' '));
    switch (v.kind()) {
    case ValueKind::Null:
        out += QStringLiteral("<null>");
        break;
    case ValueKind::Number:
        out += v.number()->description();
        break;
    case ValueKind::String:
        out += quoted(v.string());
        break;
    case ValueKind::Data: {
        const QByteArray hex = v.data().toHex();
        out += QLatin1Char('<');
        // Eight hex digits are four bytes, so the six bytes 01 to 06 print as <01020304 0506>.
        for (int i = 0; i < hex.size(); i += 8) {
            if (i)
                out += QLatin1Char(' ');
            out += QString::fromLatin1(hex.mid(i, 8));
        }
        out += QLatin1Char('>');
        break;
    }
    case ValueKind::Date:
        out += v.date().description();
        break;
    case ValueKind::Array: {
        const Array& a = v.array();
        if (a.isEmpty()) {
            out += QStringLiteral("()");
            break;
        }
        out += QStringLiteral("(\n");
        for (qsizetype i = 0; i < a.size(); ++i) {
            out += innerPad;
            describe(a.at(i), out, indent + 1);
            // Commas separate the elements, so the last one gets a line break only; dictionary
            // entries each end in ';'.
            out += i + 1 < a.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
        }
        out += pad + QLatin1Char(')');
        break;
    }
    case ValueKind::Dictionary: {
        const Dictionary& d = v.dictionary();
        if (d.isEmpty()) {
            out += QStringLiteral("{}");
            break;
        }
        out += QStringLiteral("{\n");
        for (const auto& [key, value] : d) {
            out += innerPad + quoted(key) + QStringLiteral(" = ");
            describe(value, out, indent + 1);
            out += QStringLiteral(";\n");
        }
        out += pad + QLatin1Char('}');
        break;
    }
    case ValueKind::Range:
        out += v.range().description();
        break;
    case ValueKind::Point:
        out += QStringLiteral("{%1, %2}").arg(v.point().x).arg(v.point().y);
        break;
    case ValueKind::Size:
        out += QStringLiteral("{%1, %2}").arg(v.size().width).arg(v.size().height);
        break;
    case ValueKind::Rect:
        out += v.rect().description();
        break;
    case ValueKind::Url:
        out += v.url()->absoluteString();
        break;
    default:
        out += v.object()->description();
        break;
    }
}

}  // namespace

QString Value::description() const
{
    // A string on its own is answered as it is; quoting and escaping apply only to strings inside
    // a container.
    if (isString())
        return string();
    QString out;
    describe(*this, out, 0);
    return out;
}

}  // namespace platform
