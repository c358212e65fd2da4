#include "platform/core/typedstream/TypedStreamDecoder.h"

#include "platform/core/base/ExpansionBudget.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/typedstream/TypedStreamPropertyList.h"

#include <QUrl>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace platform::typedstream {

namespace {

struct DecodeFailure {
    QString message;
};

[[noreturn]] void fail(const QString& message)
{
    throw DecodeFailure{message};
}

enum class ClassKind {
    Root,
    String,
    Data,
    Array,
    Dictionary,
    Value,
    Number,
    Url,
    Date,
    Null,
    AttributedString,
    Font,
    Color,
    ParagraphStyle,
    TextTab,
};

// The classes that become values, each with the superclass chain the
// platform archives it with.
struct AllowedClass {
    const char* name;
    const char* superclass;  // nullptr for the root class
    ClassKind kind;
    bool isMutable = false;
};

constexpr AllowedClass AllowedClasses[] = {
    {"NSObject", nullptr, ClassKind::Root},
    {"NSString", "NSObject", ClassKind::String},
    {"NSMutableString", "NSString", ClassKind::String, true},
    {"NSData", "NSObject", ClassKind::Data},
    {"NSMutableData", "NSData", ClassKind::Data, true},
    {"NSArray", "NSObject", ClassKind::Array},
    {"NSMutableArray", "NSArray", ClassKind::Array, true},
    {"NSDictionary", "NSObject", ClassKind::Dictionary},
    {"NSMutableDictionary", "NSDictionary", ClassKind::Dictionary, true},
    {"NSValue", "NSObject", ClassKind::Value},
    {"NSNumber", "NSValue", ClassKind::Number},
    {"NSURL", "NSObject", ClassKind::Url},
    {"NSDate", "NSObject", ClassKind::Date},
    {"NSNull", "NSObject", ClassKind::Null},
    {"NSAttributedString", "NSObject", ClassKind::AttributedString},
    {"NSMutableAttributedString", "NSAttributedString", ClassKind::AttributedString, true},
    {"NSFont", "NSObject", ClassKind::Font},
    {"NSColor", "NSObject", ClassKind::Color},
    {"NSParagraphStyle", "NSObject", ClassKind::ParagraphStyle},
    {"NSMutableParagraphStyle", "NSParagraphStyle", ClassKind::ParagraphStyle, true},
    {"NSTextTab", "NSObject", ClassKind::TextTab},
};

const AllowedClass* allowedClass(QByteArrayView name)
{
    for (const AllowedClass& c : AllowedClasses) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

// An object of a class outside the allow-list. Inside an attributed string
// the attribute holding it is skipped; anywhere else the read fails.
struct NotAllowed {
    QString message;
};

// An object whose layout in this form is not confirmed (paragraph styles)
// and does not fit what is known: skipped like an unknown attribute.
struct NotUnderstood {
    QString message;
};

// The type string of an array, "[<count><element>]", made without allocating:
// every data object and font names one.
class ArrayType {
public:
    ArrayType(qint64 count, char element)
    {
        char digits[24];
        int n = 0;
        quint64 c = static_cast<quint64>(count);
        do {
            digits[n++] = static_cast<char>('0' + c % 10);
            c /= 10;
        } while (c);
        text_[size_++] = '[';
        while (n)
            text_[size_++] = digits[--n];
        text_[size_++] = element;
        text_[size_++] = ']';
    }
    operator QByteArrayView() const { return QByteArrayView(text_, size_); }

private:
    char text_[32];
    qsizetype size_ = 0;
};

// Type strings are a few letters long: compared in place rather than
// through a call, since every group read compares one. Longer bytes (font
// names as stored) go to memcmp.
inline bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n > 8)
        return std::memcmp(p, q, static_cast<size_t>(n)) == 0;
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

// A document spells the same strings over and over: every dictionary names
// its keys anew, and an item's text stands once plain and once inside its
// attributed form. A string whose bytes were met a moment ago is answered
// with the QString made then (strings share their storage and copy on
// write, so sharing shows nowhere), which spares converting, allocating and
// later freeing it once more. Each slot of a small table, chosen by a hash of
// the bytes, holds the last string that fell there; the bytes are compared
// in full before anything is shared, so a collision only costs a conversion.
class RecentStrings {
public:
    QString fromUtf8(QByteArrayView utf8)
    {
        if (utf8.size() > MaximumLength)
            return QString::fromUtf8(utf8);
        if (slots_.empty())
            slots_.resize(SlotCount);
        Slot& slot = slots_[slotOf(utf8)];
        if (slot.filled && slot.bytes.size() == utf8.size() &&
            std::memcmp(slot.bytes.data(), utf8.data(), static_cast<size_t>(utf8.size())) == 0)
            return slot.text;
        slot.text = QString::fromUtf8(utf8);
        slot.bytes = utf8;
        slot.filled = true;
        return slot.text;
    }

private:
    static constexpr qsizetype MaximumLength = 256;
    static constexpr int SlotBits = 10;
    static constexpr size_t SlotCount = size_t(1) << SlotBits;

    struct Slot {
        QByteArrayView bytes;  // into the stream, which outlives the decoding
        QString text;
        bool filled = false;
    };

    // Strings of a document often differ only in a number somewhere in
    // them, so the length and the bytes at both ends and in the middle are
    // mixed in.
    static size_t slotOf(QByteArrayView b)
    {
        const qsizetype n = b.size();
        const auto word = [&](qsizetype at) {
            quint64 w = 0;
            std::memcpy(&w, b.data() + at, static_cast<size_t>(std::min<qsizetype>(n - at, 8)));
            return w;
        };
        constexpr quint64 Multiplier = 0x9E3779B97F4A7C15ull;
        quint64 h = static_cast<quint64>(n) * Multiplier;
        if (n > 0) {
            const qsizetype tail = std::max<qsizetype>(n - 8, 0);
            h = (h ^ word(0)) * Multiplier;
            h = (h ^ word(tail / 2)) * Multiplier;
            h = (h ^ word(tail)) * Multiplier;
        }
        return static_cast<size_t>(h >> (64 - SlotBits));
    }

    std::vector<Slot> slots_;
};

// The groups of one object, taken in order with the types its class writes.
class Groups {
public:
    Groups(const StreamContents& s, const StreamEntry& e, const char* className)
        : s_(s), next_(e.firstGroup), left_(e.groupCount), className_(className)
    {
    }

    bool atEnd() const { return left_ == 0; }
    size_t remaining() const { return left_; }
    const QByteArrayView* peekTypes() const
    {
        return atEnd() ? nullptr : &s_.sharedStrings[s_.groups[next_].typeString];
    }

    std::span<const StreamValue> take(QByteArrayView types)
    {
        if (atEnd())
            fail(QStringLiteral("%1 ends before its \"%2\" value").arg(name(), QString::fromLatin1(types)));
        const StreamGroup& g = s_.groups[next_];
        const QByteArrayView held = s_.typesOf(g);
        if (!sameBytes(held, types))
            fail(QStringLiteral("%1 holds \"%2\" where \"%3\" belongs")
                     .arg(name(), QString::fromLatin1(held.first(std::min<qsizetype>(held.size(), 64))),
                          QString::fromLatin1(types)));
        next_ = g.nextGroup;
        --left_;
        return s_.valuesOf(g);
    }

    const StreamValue& takeOne(QByteArrayView types) { return take(types).front(); }

    void finish() const
    {
        if (!atEnd())
            fail(QStringLiteral("%1 holds more data than its class writes").arg(name()));
    }

    QString name() const { return QString::fromLatin1(className_); }

private:
    const StreamContents& s_;
    quint32 next_;  // the next group's index in the table
    quint32 left_;  // groups not taken yet
    const char* className_;
};

}  // namespace

class TypedStreamDecoder::Decoder {
public:
    explicit Decoder(const StreamContents& s, qint64 dataSize)
        : s_(s),
          entryStates_(s.entries.size())
    {
        // Back-references may make the graph larger than the bytes, as when
        // the platform refers to one key string from many dictionaries, but
        // never by more than a small factor. A chain of references that
        // doubles at each step would otherwise build a value whose every
        // traversal takes forever.
        weightLimit_ = ExpansionBudget::forDataSize(dataSize);
    }

    std::optional<Value> entry(int index)
    {
        if (index < 0 || index >= static_cast<int>(s_.entries.size()) ||
            s_.entries[static_cast<size_t>(index)].kind != StreamEntry::Kind::Object)
            fail(QStringLiteral("entry %1 is no object").arg(index));
        StreamValue v;
        v.code = '@';
        v.reference = index;
        qint64 weight = 0;
        return object(v, weight);
    }

    Value root()
    {
        const StreamGroup& g = s_.topLevel.front();
        if (s_.typesOf(g) != "@")
            fail(QStringLiteral("the archive does not start with an object"));
        const StreamValue& v = s_.valuesOf(g).front();
        if (v.isNil)
            fail(QStringLiteral("the root object is nil"));
        qint64 weight = 0;
        std::optional<Value> value = object(v, weight);
        if (!value)
            fail(QStringLiteral("the root object is nil"));
        return std::move(*value);
    }

private:
    enum class State : quint8 { Unread, Reading, Done, Nil, Skipped };

    // What decoding has learnt of each entry of the table, in one compact
    // record: a stream holds about one entry for every sixteen bytes, and
    // every reference looks its entry up.
    struct EntryState {
        State state = State::Unread;
        quint8 checkedClass = 0;  // class entry: 1 + its index in AllowedClasses once checked
        int keptSlot = -1;        // object the stream refers back to: its slot in kept_
    };

    // A decoded object kept for the references back to it, with the weight
    // each of them adds.
    struct Kept {
        Value value;
        qint64 weight;
    };

    // Checks that the object's class and its superclass chain are the ones
    // the platform writes for an allowed class; names the class otherwise.
    const AllowedClass& checkedClass(const StreamEntry& e)
    {
        const size_t classIndex = static_cast<size_t>(e.objectClass);
        if (const quint8 known = entryStates_[classIndex].checkedClass)
            return AllowedClasses[known - 1];
        const StreamEntry& leafEntry = s_.entries[classIndex];
        const AllowedClass* leaf = allowedClass(leafEntry.name);
        if (!leaf)
            throw NotAllowed{QStringLiteral("class %1 is not allowed in a document")
                                 .arg(QString::fromLatin1(leafEntry.name.first(std::min<qsizetype>(leafEntry.name.size(), 256))))};
        const AllowedClass* expected = leaf;
        for (int index = leafEntry.superclass; index >= 0;) {
            const StreamEntry& c = s_.entries[static_cast<size_t>(index)];
            if (!expected->superclass || c.name != expected->superclass)
                fail(QStringLiteral("class %1 has an unexpected superclass %2")
                         .arg(QString::fromLatin1(leaf->name), QString::fromLatin1(c.name.first(std::min<qsizetype>(c.name.size(), 256)))));
            expected = allowedClass(c.name);
            index = c.superclass;
        }
        if (expected->superclass)
            fail(QStringLiteral("class %1 lacks its superclass %2")
                     .arg(QString::fromLatin1(leaf->name), QString::fromLatin1(expected->superclass)));
        entryStates_[classIndex].checkedClass = static_cast<quint8>(leaf - AllowedClasses + 1);
        return *leaf;
    }

    const StreamEntry& objectEntry(const StreamValue& v, const char* what) const
    {
        if (v.code != '@' || v.isNil)
            fail(QStringLiteral("%1 is missing").arg(QString::fromLatin1(what)));
        return s_.entries[static_cast<size_t>(v.reference)];
    }

    // The value of an object; nothing for nil (and for what the platform
    // reads as nil, such as a URL that does not parse).
    std::optional<Value> object(const StreamValue& v, qint64& weight, bool asAttributes = false)
    {
        if (v.code != '@')
            fail(QStringLiteral("an object was expected"));
        if (v.isNil)
            return std::nullopt;
        const size_t i = static_cast<size_t>(v.reference);
        EntryState& entryState = entryStates_[i];
        switch (entryState.state) {
        case State::Done:
            // Kept are the objects the stream refers back to; another one
            // is met again only when a caller asks for it by its entry.
            if (const int slot = entryState.keptSlot; slot >= 0) {
                const Kept& k = kept_[static_cast<size_t>(slot)];
                addWeight(weight, k.weight);
                return k.value;
            }
            break;
        case State::Nil:
            return std::nullopt;
        case State::Reading:
            fail(QStringLiteral("object %1 contains itself").arg(i));
        case State::Skipped:
            // Referred to again after it was skipped: skip it again.
            throw NotAllowed{skipped_.at(i)};
        case State::Unread:
            break;
        }
        if (++depth_ > TypedStreamParser::MaxDepth)
            fail(QStringLiteral("objects nested too deeply"));
        entryStates_[i].state = State::Reading;
        qint64 own = 1;
        std::optional<Value> value;
        try {
            value = decode(s_.entries[i], own, asAttributes);
        } catch (const NotAllowed& n) {
            entryStates_[i].state = State::Skipped;
            skipped_[i] = n.message;
            --depth_;
            throw;
        } catch (const NotUnderstood& n) {
            entryStates_[i].state = State::Skipped;
            skipped_[i] = n.message;
            --depth_;
            throw NotAllowed{n.message};
        }
        --depth_;
        if (!value) {
            entryStates_[i].state = State::Nil;
            return std::nullopt;
        }
        entryStates_[i].state = State::Done;
        if (s_.entries[i].referencedAgain) {
            entryStates_[i].keptSlot = static_cast<int>(kept_.size());
            kept_.push_back(Kept{*value, own});
        }
        addWeight(weight, own);
        return value;
    }

    void addWeight(qint64& total, qint64 amount)
    {
        total += amount;
        if (total > weightLimit_)
            fail(QStringLiteral("the archive refers to its objects too often"));
    }

    // An object that must be present and of the given kind.
    Value objectOfKind(const StreamValue& v, ValueKind kind, const char* what, qint64& weight,
                       bool asAttributes = false)
    {
        std::optional<Value> value = object(v, weight, asAttributes);
        if (!value || value->kind() != kind)
            fail(QStringLiteral("%1 is missing or of the wrong class").arg(QString::fromLatin1(what)));
        return std::move(*value);
    }

    std::optional<Value> decode(const StreamEntry& e, qint64& weight, bool asAttributes)
    {
        const AllowedClass& cls = checkedClass(e);
        Groups groups(s_, e, cls.name);
        std::optional<Value> value;
        switch (cls.kind) {
        case ClassKind::String:
            value = string(groups, weight);
            break;
        case ClassKind::Data:
            value = data(groups, weight);
            break;
        case ClassKind::Array:
            value = array(groups, weight);
            break;
        case ClassKind::Dictionary:
            value = dictionary(groups, weight, asAttributes);
            break;
        case ClassKind::Number:
            value = number(groups);
            break;
        case ClassKind::Url:
            value = url(groups, weight);
            break;
        case ClassKind::Date:
            value = Value(Date::fromTimeIntervalSinceReferenceDate(groups.takeOne("d").real));
            break;
        case ClassKind::Null:
            value = Value();
            break;
        case ClassKind::AttributedString:
            value = attributedString(groups, weight, cls.isMutable);
            break;
        case ClassKind::Font:
            value = font(groups);
            break;
        case ClassKind::Color:
            value = color(groups, weight);
            break;
        case ClassKind::ParagraphStyle:
            value = paragraphStyle(groups, weight, cls.isMutable);
            break;
        case ClassKind::Root:
        case ClassKind::Value:
        case ClassKind::TextTab:
            fail(QStringLiteral("an object of class %1 cannot stand here").arg(groups.name()));
        }
        groups.finish();
        if (value && cls.isMutable)
            value->setMutable(true);
        return value;
    }

    Value string(Groups& groups, qint64& weight)
    {
        QString text = strings_.fromUtf8(s_.bytesOf(groups.takeOne("+")));
        addWeight(weight, text.size());
        return Value(std::move(text));
    }

    static qint64 count(Groups& groups, const char* types = "i")
    {
        const StreamValue& v = groups.takeOne(types);
        const qint64 n = v.code == 'I' ? static_cast<qint64>(v.unsignedInteger) : v.integer;
        if (n < 0)
            fail(QStringLiteral("%1 has a negative count").arg(groups.name()));
        return n;
    }

    Value data(Groups& groups, qint64& weight)
    {
        const qint64 length = count(groups);
        const QByteArrayView bytes = s_.bytesOf(groups.takeOne(ArrayType(length, 'c')));
        addWeight(weight, bytes.size());
        return Value(bytes.toByteArray());
    }

    Value array(Groups& groups, qint64& weight)
    {
        const qint64 n = count(groups);
        if (static_cast<quint64>(n) > groups.remaining())
            fail(QStringLiteral("array claims %1 elements but holds fewer").arg(n));
        std::vector<Value> elements;
        elements.reserve(static_cast<size_t>(n));
        for (qint64 i = 0; i < n; ++i) {
            // An array cannot hold nil; a stray one reads as null.
            std::optional<Value> element = object(groups.takeOne("@"), weight);
            elements.push_back(element ? std::move(*element) : Value());
        }
        // Empty arrays share one table (arrays copy on write).
        if (elements.empty())
            return Value(emptyArray_);
        return Value(Array(std::move(elements)));
    }

    // Attribute dictionaries skip values of classes they may not hold (an
    // attachment, a paragraph style of an unknown layout) instead of failing.
    Value dictionary(Groups& groups, qint64& weight, bool asAttributes)
    {
        const qint64 n = count(groups);
        if (static_cast<quint64>(n) > groups.remaining() / 2)
            fail(QStringLiteral("dictionary claims %1 entries but holds fewer").arg(n));
        if (asAttributes)
            return attributes(groups, n, weight);
        Dictionary d;
        d.reserve(n);
        for (qint64 i = 0; i < n; ++i) {
            const Value key = objectOfKind(groups.takeOne("@"), ValueKind::String, "a dictionary key", weight);
            std::optional<Value> value = object(groups.takeOne("@"), weight);
            if (value)
                d.set(key.string(), std::move(*value));
        }
        return Value(std::move(d));
    }

    // The attributes of a run. A document's runs name the same font and
    // colour over and over, and those are shared already (see font()), so
    // an attribute dictionary whose keys and values are the very ones of a
    // dictionary made before is answered with that dictionary: a new read
    // would make an equal one, and dictionaries copy on write.
    Value attributes(Groups& groups, qint64 n, qint64& weight)
    {
        std::vector<Dictionary::Entry> entries = std::move(scratchEntries_);
        entries.clear();
        for (qint64 i = 0; i < n; ++i) {
            const Value key = objectOfKind(groups.takeOne("@"), ValueKind::String, "a dictionary key", weight);
            const StreamValue& valueField = groups.takeOne("@");
            std::optional<Value> value;
            try {
                value = object(valueField, weight);
            } catch (const NotAllowed&) {
                continue;
            }
            if (value)
                entries.emplace_back(key.string(), std::move(*value));
        }
        std::optional<Dictionary> d;
        for (const Dictionary& shared : attributeDictionaries_) {
            if (sameEntries(shared, entries)) {
                d = shared;
                break;
            }
        }
        if (!d) {
            d.emplace();
            d->reserve(n);
            bool shareable = true;
            for (Dictionary::Entry& e : entries) {
                shareable = shareable && e.second.isObject();
                d->set(e.first, std::move(e.second));
            }
            // Only values compared by identity are shared: objects, which
            // fonts and colours are.
            if (shareable && d->size() == static_cast<qsizetype>(entries.size()) &&
                attributeDictionaries_.size() < MaxShared)
                attributeDictionaries_.push_back(*d);
        }
        entries.clear();
        scratchEntries_ = std::move(entries);
        return Value(std::move(*d));
    }

    static bool sameEntries(const Dictionary& d, const std::vector<Dictionary::Entry>& entries)
    {
        const std::vector<Dictionary::Entry>& own = d.entries();
        if (own.size() != entries.size())
            return false;
        for (size_t i = 0; i < own.size(); ++i) {
            const Value& a = own[i].second;
            const Value& b = entries[i].second;
            if (!b.isObject() || a.object() != b.object() || a.isMutable() != b.isMutable() || own[i].first != entries[i].first)
                return false;
        }
        return true;
    }

    Value number(Groups& groups) const
    {
        const StreamValue& type = groups.takeOne("*");
        const QByteArrayView typeBytes = s_.bytesOf(type);
        if (type.isNil || typeBytes.size() != 1)
            fail(QStringLiteral("NSNumber has an unsupported type \"%1\"").arg(QString::fromLatin1(typeBytes.first(std::min<qsizetype>(typeBytes.size(), 64)))));
        const char code = typeBytes[0];
        static constexpr char Scalars[] = "cCsSiIlLqQfdB";
        if (!std::memchr(Scalars, code, sizeof Scalars - 1))
            fail(QStringLiteral("NSNumber has an unsupported type \"%1\"").arg(QLatin1Char(code)));
        const StreamValue& v = groups.take(typeBytes).front();
        switch (code) {
        case 'c':
            return Value::int8(static_cast<qint8>(v.integer));
        case 'B':
            return Value::boolean(v.integer != 0);
        case 's':
            return Value::int16(static_cast<qint16>(v.integer));
        case 'i':
        case 'l':
            return Value::int32(static_cast<qint32>(v.integer));
        case 'q':
            return Value::int64(v.integer);
        case 'C':
            return Value::uint32(static_cast<quint32>(v.integer));
        case 'S':
        case 'I':
        case 'L':
            return Value::uint32(static_cast<quint32>(v.unsignedInteger));
        case 'Q':
            return Value::uint64(v.unsignedInteger);
        case 'f':
            return Value::float32(static_cast<float>(v.real));
        default:
            return Value::float64(v.real);
        }
    }

    std::optional<Value> url(Groups& groups, qint64& weight)
    {
        const qint64 relative = groups.takeOne("c").integer;
        if (relative != 0 && relative != 1)
            fail(QStringLiteral("NSURL has a bad relative flag"));
        std::optional<Value> base;
        if (relative)
            base = object(groups.takeOne("@"), weight);
        const Value text = objectOfKind(groups.takeOne("@"), ValueKind::String, "the text of a URL", weight);
        QString string = text.string();
        if (base && base->url()) {
            // Our URLs keep only their absolute form, so a relative one is
            // resolved against its base as it is read.
            const QUrl resolved = QUrl(base->url()->absoluteString()).resolved(QUrl(string));
            string = resolved.toString(QUrl::FullyEncoded);
        }
        std::optional<Url> u = Url::URLWithString(string);
        if (!u)
            return std::nullopt;  // as the platform, which makes nil of a bad URL string
        return Value(std::move(*u));
    }

    Value attributedString(Groups& groups, qint64& weight, bool isMutable)
    {
        const Value text = objectOfKind(groups.takeOne("@"), ValueKind::String, "the text of an attributed string", weight);
        const QString string = text.string();
        if (string.isEmpty()) {
            // An empty text has no runs; items without a note hold one, so
            // it is made once (values are immutable, sharing shows nowhere).
            Value& empty = emptyAttributedStrings_[isMutable ? 1 : 0];
            if (empty.isNull()) {
                AttributedString a = *AttributedString::withRuns(string, {});
                a.setMutable(isMutable);
                empty = Value(std::make_shared<const AttributedString>(std::move(a)));
            }
            return empty;
        }
        // The tables are kept from one attributed string to the next (an
        // attribute may hold another attributed string, which then finds
        // them taken and makes its own).
        std::vector<AttributeRun> runs = std::move(scratchRuns_);
        std::vector<Dictionary> dictionaries = std::move(scratchDictionaries_);  // numbered from 1 in order of appearance
        std::vector<qint64> expanded = std::move(scratchExpanded_);              // what each of them expands to
        runs.clear();
        dictionaries.clear();
        expanded.clear();
        qint64 covered = 0;
        while (covered < string.size()) {
            const std::span<const StreamValue> run = groups.take("iI");
            const qint64 number = run[0].integer;
            const qint64 length = static_cast<qint64>(run[1].unsignedInteger);
            if (length <= 0 || length > string.size() - covered)
                fail(QStringLiteral("an attribute run of length %1 does not fit the text").arg(length));
            if (number == static_cast<qint64>(dictionaries.size()) + 1) {
                qint64 own = 0;
                const Value attributes =
                    objectOfKind(groups.takeOne("@"), ValueKind::Dictionary, "an attribute dictionary", own, true);
                addWeight(weight, own);
                dictionaries.push_back(attributes.dictionary());
                expanded.push_back(own);
            } else if (number < 1 || number > static_cast<qint64>(dictionaries.size())) {
                fail(QStringLiteral("an attribute run refers to dictionary %1 of %2").arg(number).arg(dictionaries.size()));
            } else {
                // A later run holds its dictionary again, and so does every walk of the runs.
                addWeight(weight, 1 + expanded[static_cast<size_t>(number - 1)]);
            }
            runs.push_back(AttributeRun{length, dictionaries[static_cast<size_t>(number - 1)]});
            covered += length;
        }
        QString error;
        std::optional<AttributedString> result = AttributedString::withRuns(string, runs, &error);
        if (!result)
            fail(QStringLiteral("attributed string: %1").arg(error));
        result->setMutable(isMutable);
        runs.clear();
        dictionaries.clear();
        scratchRuns_ = std::move(runs);
        scratchDictionaries_ = std::move(dictionaries);
        scratchExpanded_ = std::move(expanded);
        return Value(std::make_shared<const AttributedString>(std::move(*result)));
    }

    // A document's texts name a few fonts and colours over and over: each
    // one met before is answered with the value made then (values are
    // immutable, so sharing them shows nowhere), which spares making and
    // freeing several objects for every attributed string. The stored form
    // is the key, so what is shared is exactly what a new read would make.
    static constexpr size_t MaxShared = 32;

    struct SharedFont {
        QByteArrayView stored;  // the name's bytes, into the stream
        double size;
        Value value;
    };

    Value font(Groups& groups)
    {
        const qint64 length = count(groups);
        const QByteArrayView stored = s_.bytesOf(groups.takeOne(ArrayType(length, 'c')));
        const auto sameName = [&](const SharedFont& f) { return sameBytes(f.stored, stored); };
        std::optional<QString> name;
        if (std::find_if(fonts_.begin(), fonts_.end(), sameName) == fonts_.end()) {
            name = TypedStreamPropertyList::stringFromData(stored.toByteArray());
            if (!name)
                fail(QStringLiteral("NSFont has no readable name"));
        }
        const double size = groups.takeOne("f").real;
        // Four flags follow whose meaning is unknown; the font does not need them.
        for (int i = 0; i < 4; ++i)
            groups.takeOne("c");
        for (const SharedFont& f : fonts_)
            if (sameName(f) && std::memcmp(&f.size, &size, sizeof size) == 0)
                return f.value;
        if (!name)
            name = TypedStreamPropertyList::stringFromData(stored.toByteArray());
        Value value(Font::fontWithName(*name, size));
        if (fonts_.size() < MaxShared)
            fonts_.push_back(SharedFont{stored, size, value});
        return value;
    }

    struct SharedColor {
        qint64 kind;
        std::array<double, 5> components;
        Value value;
    };

    Value color(Groups& groups, qint64& weight)
    {
        const qint64 kind = groups.takeOne("c").integer;
        if (kind < 1 || kind > 5)
            return Value(otherColor(kind, groups, weight));
        const std::span<const StreamValue> fields = groups.take(kind <= 2 ? "ffff" : kind <= 4 ? "ff" : "fffff");
        std::array<double, 5> components{};
        for (size_t i = 0; i < fields.size(); ++i)
            components[i] = fields[i].real;
        for (const SharedColor& c : colors_)
            if (c.kind == kind && std::memcmp(c.components.data(), components.data(), sizeof components) == 0)
                return c.value;
        Value value(componentColor(kind, components));
        if (colors_.size() < MaxShared)
            colors_.push_back(SharedColor{kind, components, value});
        return value;
    }

    // Components go through the one check every colour decoder shares, so a
    // NaN or infinite component never makes a colour unequal to itself.
    static Color finiteColor(Color::Space space, const std::vector<double>& components)
    {
        std::optional<Color> c = Color::colorWithComponents(space, components);
        if (!c)
            fail(QStringLiteral("NSColor has a component that is not finite"));
        return *c;
    }

    // Colours of kinds 1 to 5: their components as read.
    static Color componentColor(qint64 kind, const std::array<double, 5>& c)
    {
        switch (kind) {
        case 1:
        case 2:
            return finiteColor(kind == 1 ? Color::Space::CalibratedRGB : Color::Space::DeviceRGB, {c[0], c[1], c[2], c[3]});
        case 3:
        case 4:
            return finiteColor(kind == 3 ? Color::Space::CalibratedWhite : Color::Space::DeviceWhite, {c[0], c[1]});
        default: {
            // Device CMYK has no space of its own here; it reads as device RGB.
            // A component that is not finite leaves no converted one finite.
            const double k = 1 - c[3];
            return finiteColor(Color::Space::DeviceRGB, {(1 - c[0]) * k, (1 - c[1]) * k, (1 - c[2]) * k, c[4]});
        }
        }
    }

    Color otherColor(qint64 kind, Groups& groups, qint64& weight)
    {
        switch (kind) {
        case 6: {
            const std::span<const StreamValue> fields = groups.take("@@@");
            const QString catalog = objectOfKind(fields[0], ValueKind::String, "a colour's catalog name", weight).string();
            const QString name = objectOfKind(fields[1], ValueKind::String, "a colour's name", weight).string();
            std::optional<Value> fallback = object(fields[2], weight);
            if (fallback && fallback->as<Color>())
                return Color::colorWithCatalogName(catalog, name, *fallback->as<Color>());
            if (std::optional<Color> known = Color::colorWithCatalogName(catalog, name))
                return *known;
            fail(QStringLiteral("catalog colour %1 %2 has no fallback colour").arg(catalog, name));
        }
        default:
            fail(QStringLiteral("NSColor of unknown kind %1").arg(kind));
        }
    }

    // The paragraph style's layout in this form is inferred, not confirmed:
    // whatever does not fit it makes the style unreadable, never the document.
    Value paragraphStyle(Groups& groups, qint64& weight, bool isMutable)
    {
        const QByteArrayView* first = groups.peekTypes();
        if (!first || *first != "CC@S")
            throw NotUnderstood{QStringLiteral("NSParagraphStyle of an unknown layout")};
        const std::span<const StreamValue> head = groups.take("CC@S");
        ParagraphStyle style;
        const qint64 alignment = head[0].integer & 0x0F;
        const qint64 lineBreakMode = head[1].integer;
        if (alignment > 4 || lineBreakMode > 5)
            throw NotUnderstood{QStringLiteral("NSParagraphStyle with unknown alignment or line-break mode")};
        style.alignment = static_cast<TextAlignment>(alignment);
        style.lineBreakMode = static_cast<LineBreakMode>(lineBreakMode);
        style.tabStops = textTabs(head[2], weight);
        const quint64 mask = head[3].unsignedInteger;
        if (mask & ~quint64(0x1FFF))
            throw NotUnderstood{QStringLiteral("NSParagraphStyle with unknown fields")};
        if (mask) {
            const int n = std::popcount(mask);
            const QByteArray types = "[" + QByteArray::number(n) + "f]";
            if (!groups.peekTypes() || *groups.peekTypes() != types)
                throw NotUnderstood{QStringLiteral("NSParagraphStyle without its field values")};
            const std::span<const StreamValue> values = s_.elementsOf(groups.takeOne(types));
            size_t next = 0;
            auto field = [&](quint64 bit) -> std::optional<double> {
                if (!(mask & bit))
                    return std::nullopt;
                return values[next++].real;
            };
            if (auto v = field(0x0001)) style.lineSpacing = *v;
            if (auto v = field(0x0002)) style.paragraphSpacing = *v;
            if (auto v = field(0x0004)) style.headIndent = *v;
            if (auto v = field(0x0008)) style.tailIndent = *v;
            if (auto v = field(0x0010)) style.firstLineHeadIndent = *v;
            if (auto v = field(0x0020)) style.minimumLineHeight = *v;
            if (auto v = field(0x0040)) style.maximumLineHeight = *v;
            if (auto v = field(0x0080)) style.lineHeightMultiple = *v;
            if (auto v = field(0x0100)) style.paragraphSpacingBefore = *v;
            if (auto v = field(0x0200)) style.defaultTabInterval = *v;
            if (auto v = field(0x0400)) style.hyphenationFactor = static_cast<float>(*v);
            if (auto v = field(0x0800)) style.tighteningFactorForTruncation = static_cast<float>(*v);
            if (auto v = field(0x1000)) style.headerLevel = static_cast<qint64>(*v);
        }
        if (!groups.atEnd())
            throw NotUnderstood{QStringLiteral("NSParagraphStyle with more data than known")};
        style.setMutable(isMutable);
        return Value(style);
    }

    // The tab stops of a paragraph style: an NSArray of NSTextTab, or nil.
    std::vector<TextTab> textTabs(const StreamValue& field, qint64& weight)
    {
        std::vector<TextTab> tabs;
        if (field.isNil)
            return tabs;
        const StreamEntry& arrayEntry = objectEntry(field, "the tab stops");
        const AllowedClass& arrayClass = checkedClass(arrayEntry);
        if (arrayClass.kind != ClassKind::Array)
            throw NotUnderstood{QStringLiteral("NSParagraphStyle with tab stops of class %1")
                                    .arg(QString::fromLatin1(arrayClass.name))};
        Groups elements(s_, arrayEntry, arrayClass.name);
        const qint64 n = count(elements);
        if (static_cast<quint64>(n) != elements.remaining())
            throw NotUnderstood{QStringLiteral("tab stop array claims %1 elements").arg(n)};
        for (qint64 i = 0; i < n; ++i) {
            const StreamEntry& tabEntry = objectEntry(elements.takeOne("@"), "a tab stop");
            if (checkedClass(tabEntry).kind != ClassKind::TextTab)
                throw NotUnderstood{QStringLiteral("a tab stop is no NSTextTab")};
            Groups tabGroups(s_, tabEntry, "NSTextTab");
            const QByteArrayView* types = tabGroups.peekTypes();
            if (!types || *types != "Cf" || tabGroups.remaining() != 1)
                throw NotUnderstood{QStringLiteral("NSTextTab of an unknown layout")};
            const std::span<const StreamValue> tab = tabGroups.take("Cf");
            // Tab types: left 0, right 1, centre 2, decimal 3 (aligned like right).
            static constexpr TextAlignment Alignments[] = {TextAlignment::Left, TextAlignment::Right,
                                                            TextAlignment::Center, TextAlignment::Right};
            if (tab[0].integer > 3)
                throw NotUnderstood{QStringLiteral("NSTextTab of unknown type")};
            tabs.push_back(TextTab{Alignments[tab[0].integer], tab[1].real});
            addWeight(weight, 2);
        }
        return tabs;
    }

    const StreamContents& s_;
    std::vector<EntryState> entryStates_;
    // Decoded objects the stream refers back to (dictionary keys above all),
    // found through their entry's keptSlot.
    std::vector<Kept> kept_;
    const Array emptyArray_;
    std::unordered_map<size_t, QString> skipped_;  // why an object was skipped
    RecentStrings strings_;
    std::vector<Dictionary> attributeDictionaries_;  // up to MaxShared, see attributes()
    Value emptyAttributedStrings_[2];                // immutable, mutable
    std::vector<Dictionary::Entry> scratchEntries_;
    std::vector<AttributeRun> scratchRuns_;
    std::vector<Dictionary> scratchDictionaries_;
    std::vector<qint64> scratchExpanded_;
    std::vector<SharedFont> fonts_;
    std::vector<SharedColor> colors_;
    qint64 weightLimit_ = 0;
    int depth_ = 0;
};

TypedStreamDecoder::TypedStreamDecoder(const StreamContents& contents, qint64 dataSize)
    : d_(std::make_unique<Decoder>(contents, dataSize))
{
}

TypedStreamDecoder::~TypedStreamDecoder() = default;

template <typename F>
static std::optional<Value> guarded(QString* error, F&& f)
{
    auto failWith = [&](const QString& message) -> std::optional<Value> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    try {
        return f();
    } catch (const DecodeFailure& f) {
        return failWith(f.message);
    } catch (const NotAllowed& n) {
        return failWith(n.message);
    } catch (const std::bad_alloc&) {
        return failWith(QStringLiteral("out of memory"));
    }
}

std::optional<Value> TypedStreamDecoder::decodeRoot(QString* error)
{
    return guarded(error, [&] { return std::optional<Value>(d_->root()); });
}

std::optional<Value> TypedStreamDecoder::decodeEntry(int index, QString* error)
{
    return guarded(error, [&] { return d_->entry(index); });
}

}  // namespace platform::typedstream
