/*
 * Flattens a tree of values into the numbered object table of a keyed archive, written through
 * BinaryPropertyListWriter. Two numberings run side by side: a UID is a position in objects_, and
 * the element there is the writer's index of the stored object. Top values are encoded one by one
 * under their keys, then finish() wraps table and keys in the root dictionary, which works once.
 * The first error sticks: later calls encode nothing more, and the public methods report that
 * text.
 */
#include "platform/core/keyed/KeyedArchiver.h"

#include "platform/core/keyed/BinaryPropertyListWriter.h"
#include "platform/core/keyed/KeyedClasses.h"
#include "platform/core/keyed/RichTextCoding.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"

#include <QHash>

#include <unordered_map>

namespace platform {

// Hands itself to RichTextCoding::encode() as the sink, so rich text lands in the same table and
// writer as the rest. By convention here UIDs are quint64 and writer indexes quint32; mixing them
// up would still build.
class KeyedArchiver::Encoder : public RichTextCoding::Sink {
public:
    using Fields = RichTextCoding::Fields;

    // The order fixes two numbers: the root gets writer index 0, and the null name gets UID 0.
    // That leaves 0 free to mean a null reference, and "not yet encoded" in nullUid_.
    Encoder()
    {
        top_ = w_.reserve();
        objects_.push_back(w_.addString(KeyedClasses::NullName));
    }

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    bool encodeTop(const Value& value, const QString& key)
    {
        if (failed())
            return false;
        if (finished_)
            return fail(QStringLiteral("The archive is already finished"));
        // A null top value is just a reference to UID 0, whereas a null inside an array or
        // dictionary becomes an NSNull object.
        const quint64 uid = value.isNull() ? 0 : encode(value, 0);
        if (failed())
            return false;
        // Encoding a key again replaces its UID and keeps its place; the objects of the earlier
        // value remain in the table.
        for (auto& entry : topEntries_)
            if (entry.first == key) {
                entry.second = uid;
                return true;
            }
        topEntries_.emplace_back(key, uid);
        return true;
    }

    std::optional<QByteArray> finish()
    {
        if (failed())
            return std::nullopt;
        // A second call also records an error, so the encoder counts as failed from then on.
        if (finished_) {
            fail(QStringLiteral("The archive is already finished"));
            return std::nullopt;
        }
        finished_ = true;
        // The original writes the top keys in its hash order: $version, $objects, $archiver, $top.
        const quint32 kVersion = w_.addString(QStringLiteral("$version"));
        const quint32 kObjects = w_.addString(QStringLiteral("$objects"));
        const quint32 kArchiver = w_.addString(QStringLiteral("$archiver"));
        const quint32 kTop = w_.addString(QStringLiteral("$top"));
        const quint32 version = w_.addInteger(KeyedClasses::Version);
        // Copies the table as it stands, so every UID has to be assigned by now; the steps below
        // add writer objects only.
        const quint32 objects = w_.addArray(objects_);
        const quint32 archiver = w_.addString(KeyedClasses::Archiver);
        std::vector<quint32> topKeys, topValues;
        for (const auto& [key, uid] : topEntries_) {
            topKeys.push_back(w_.addString(key));
            topValues.push_back(w_.addUid(uid));
        }
        const quint32 top = w_.addDictionary(topKeys, topValues);
        // Fills the root slot reserved by the constructor, now that its members have indexes.
        w_.setDictionary(top_, {kVersion, kObjects, kArchiver, kTop}, {version, objects, archiver, top});
        return w_.finish(top_);
    }

    // RichTextCoding::Sink
    quint64 encode(const Value& value, int depth) override
    {
        // 0 is also the UID of null, so callers have to ask failed() instead of testing the
        // result.
        if (failed())
            return 0;
        // The top value has depth 0, and one exactly at MaximumDepth still passes. The check
        // bounds the recursion through nested containers.
        if (depth > MaximumDepth) {
            fail(QStringLiteral("The value is nested too deeply to archive"));
            return 0;
        }
        switch (value.kind()) {
        case ValueKind::Null:
            return encodeNull();
        case ValueKind::Number:
            return shareScalar(number(*value.number()));
        case ValueKind::String:
            // An immutable string is stored bare. A mutable one needs an object with a class to
            // keep its mutability, and gets a new UID at each occurrence.
            if (!value.isMutable())
                return shareScalar(w_.addString(value.string()));
            return object(QStringLiteral("NSMutableString"), [&](Fields& f) {
                f.add(QStringLiteral("NS.string"), w_.addString(value.string()));
            });
        case ValueKind::Data:
            // Unlike strings, equal data gets a UID per occurrence, even where the writer stores
            // the short bytes once and both UIDs lead to the same index.
            if (!value.isMutable())
                return plain(w_.addData(value.data()));
            return object(QStringLiteral("NSMutableData"),
                          [&](Fields& f) { f.add(QStringLiteral("NS.data"), w_.addData(value.data())); });
        case ValueKind::Date:
            return object(QStringLiteral("NSDate"), [&](Fields& f) {
                f.add(QStringLiteral("NS.time"), w_.addDouble(value.date().timeIntervalSinceReferenceDate()));
            });
        case ValueKind::Array:
            return encodeArray(value.array(), value.isMutable(), depth);
        case ValueKind::Dictionary:
            return encodeDictionary(value.dictionary(), value.isMutable(), depth);
        case ValueKind::Url:
            // The base is the null reference because the relative part already carries the
            // absolute string.
            return object(QStringLiteral("NSURL"), [&](Fields& f) {
                f.add(QStringLiteral("NS.base"), w_.addUid(0));
                addObject(f, QStringLiteral("NS.relative"), Value(value.url()->absoluteString()), depth);
            });
        case ValueKind::Color:
        case ValueKind::Font:
        case ValueKind::AttributedString:
        case ValueKind::ParagraphStyle:
            return encodeRichText(value, depth);
        case ValueKind::Range:
        case ValueKind::Point:
        case ValueKind::Size:
        case ValueKind::Rect:
        case ValueKind::Image:
        case ValueKind::Other:
            break;
        }
        fail(QStringLiteral("A value of this kind cannot be archived: %1").arg(value.description().left(80)));
        return 0;
    }

    // Claims the UID before the members are encoded, so a container is numbered ahead of its
    // contents. The 0 is a placeholder that endObject() must replace, as it would otherwise refer
    // to the root dictionary.
    quint64 beginObject() override
    {
        objects_.push_back(0);
        return objects_.size() - 1;
    }

    // The class description is looked up last, so on first use of a class its UID follows those of
    // the members.
    void endObject(quint64 uid, const QString& className, Fields& fields) override
    {
        fields.add(QStringLiteral("$class"), w_.addUid(classUid(className)));
        objects_[uid] = w_.addDictionary(fields.keys, fields.values);
    }

    BinaryPropertyListWriter& writer() override { return w_; }

    // Answers nothing for an unknown key instead of 0, which is a valid UID.
    std::optional<quint64> memo(const QString& key) const override
    {
        const auto it = memo_.constFind(key);
        if (it == memo_.constEnd())
            return std::nullopt;
        return it.value();
    }

    void remember(const QString& key, quint64 uid) override { memo_.insert(key, uid); }

    // Keeps the first message, the cause of whatever follows. The text must not be empty, since
    // failed() tests error_ itself; the constant false lets callers fail and return in one
    // statement.
    bool fail(const QString& text) override
    {
        if (error_.isEmpty())
            error_ = text;
        return false;
    }

private:
    // fill may encode further values, as the UID is claimed before it runs and the fields are
    // stored after it.
    template <typename Fill>
    quint64 object(const QString& className, Fill fill)
    {
        const quint64 uid = beginObject();
        Fields f(w_);
        fill(f);
        endObject(uid, className, f);
        return uid;
    }

    // Gives a UID to an object the writer already holds, without wrapping it in a dictionary with
    // a class.
    quint64 plain(quint32 plistIndex)
    {
        objects_.push_back(plistIndex);
        return objects_.size() - 1;
    }

    // Numbers and short immutable strings are archived once per value; the
    // writer already stores each of them once, so its index identifies the
    // value. A long string gets a new index at every occurrence.
    quint64 shareScalar(quint32 plistIndex)
    {
        // The boolean true and the integer 1 have different writer indexes and stay apart, while a
        // signed and an unsigned 5 share one UID.
        const auto it = sharedScalars_.find(plistIndex);
        if (it != sharedScalars_.end())
            return it->second;
        const quint64 uid = plain(plistIndex);
        sharedScalars_.emplace(plistIndex, uid);
        return uid;
    }

    quint32 number(const Number& n)
    {
        // Unsigned kinds take their own path so that values above the signed maximum do not turn
        // negative; the remaining kinds go through the signed 64-bit value.
        switch (n.kind()) {
        case NumberKind::Bool:
            return w_.addBoolean(n.boolValue());
        case NumberKind::Float:
            return w_.addFloat32(n.floatValue());
        case NumberKind::Double:
            return w_.addDouble(n.doubleValue());
        case NumberKind::UInt32:
        case NumberKind::UInt64:
            return w_.addUnsignedInteger(n.unsignedLongLongValue());
        default:
            return w_.addInteger(n.longLongValue());
        }
    }

    // All nulls within containers share one NSNull object, created at the first of them.
    quint64 encodeNull()
    {
        if (nullUid_ == 0)
            nullUid_ = object(QStringLiteral("NSNull"), [](Fields&) {});
        return nullUid_;
    }

    // In a fresh archive ["a", "a"] takes UID 1 for the array and 2 for the shared string, giving
    // members {2, 2}; the class description follows as 3.
    quint64 encodeArray(const Array& array, bool isMutable, int depth)
    {
        const quint64 uid = beginObject();
        std::vector<quint64> members;
        members.reserve(size_t(array.size()));
        for (const Value& v : array) {
            members.push_back(encode(v, depth + 1));
            // Leaves the placeholder of this array unfilled, which does no harm because finish()
            // yields no bytes after a failure.
            if (failed())
                return 0;
        }
        Fields f(w_);
        f.add(QStringLiteral("NS.objects"), uidArray(members));
        endObject(uid, isMutable ? QStringLiteral("NSMutableArray") : QStringLiteral("NSArray"), f);
        return uid;
    }

    quint64 encodeDictionary(const Dictionary& dictionary, bool isMutable, int depth)
    {
        // In a fresh archive {"a": "b"} takes UID 1 for the dictionary, 2 for the key, 3 for the
        // value and 4 for the class. Keys share UIDs with equal short immutable strings elsewhere.
        const quint64 uid = beginObject();
        std::vector<quint64> keys, values;
        keys.reserve(size_t(dictionary.size()));
        values.reserve(size_t(dictionary.size()));
        // All keys first, then all values, as the original coder does.
        for (const auto& entry : dictionary)
            keys.push_back(shareScalar(w_.addString(entry.first)));
        // Walks the unchanged dictionary in the same order as the loop above, which is what pairs
        // keys and values by position.
        for (const auto& entry : dictionary) {
            values.push_back(encode(entry.second, depth + 1));
            if (failed())
                return 0;
        }
        Fields f(w_);
        f.add(QStringLiteral("NS.keys"), uidArray(keys));
        f.add(QStringLiteral("NS.objects"), uidArray(values));
        endObject(uid, isMutable ? QStringLiteral("NSMutableDictionary") : QStringLiteral("NSDictionary"), f);
        return uid;
    }

    quint64 encodeRichText(const Value& value, int depth)
    {
        // Only small objects are shared: an attributed string holds a text of
        // any length and is archived at every occurrence, like a long string,
        // and so are fonts, colours and paragraph styles of unusual size, so
        // the archive never expands far beyond its bytes when read.
        if (!isSmallRichText(value))
            return RichTextCoding::encode(*this, value, depth);
        // The same font, colour or paragraph style in memory is archived
        // once, as the original does.
        const std::shared_ptr<const ValueObject> shared = value.sharedObject();
        // The address alone is not enough: the same object may arrive as mutable and as immutable,
        // and these must not share an archived object.
        const auto it = sharedObjects_.find(shared.get());
        if (it != sharedObjects_.end() && it->second.second == value.isMutable())
            return it->second.first;
        const quint64 uid = RichTextCoding::encode(*this, value, depth);
        if (failed())
            return 0;
        // Recorded after success only. When the mutability differs this overwrites the earlier
        // entry, so the map remembers the latest form of an object.
        sharedObjects_[shared.get()] = {uid, value.isMutable()};
        keepAlive_.push_back(shared);
        return uid;
    }

    // Measures the part that can grow: the font name, the two colour names, or the tab stops. Any
    // other kind, such as an attributed string, counts as not small.
    static bool isSmallRichText(const Value& value)
    {
        constexpr qsizetype small = BinaryPropertyListWriter::MaximumSharedLength;
        if (const Font* font = value.as<Font>())
            return font->fontName().size() <= small;
        if (const Color* color = value.as<Color>())
            return color->catalogNameComponent().size() + color->colorNameComponent().size() <= small;
        // With a limit of 32 units, 16 tab stops are still shared and 17 are not.
        if (const ParagraphStyle* style = value.as<ParagraphStyle>())
            return qsizetype(style->tabStops.size()) <= small / 2;  // two units a tab stop
        return false;
    }

    // Wraps each UID in a UID object, since an array of the writer refers to writer indexes.
    // Repeated UIDs reuse one such object, and an empty list gives an empty array.
    quint32 uidArray(const std::vector<quint64>& uids)
    {
        std::vector<quint32> refs;
        refs.reserve(uids.size());
        for (quint64 u : uids)
            refs.push_back(w_.addUid(u));
        return w_.addArray(refs);
    }

    // Each class name is described once and reused. NSArray and NSMutableArray are separate names,
    // so each gets its own description with its own chain.
    quint64 classUid(const QString& className)
    {
        const auto it = classes_.constFind(className);
        if (it != classes_.constEnd())
            return it.value();
        std::vector<quint32> chain;
        for (const QString& name : KeyedClasses::chain(className))
            chain.push_back(w_.addString(name));
        const quint32 description =
            w_.addDictionary({w_.addString(QStringLiteral("$classname")), w_.addString(QStringLiteral("$classes"))},
                             {w_.addString(className), w_.addArray(chain)});
        const quint64 uid = plain(description);
        classes_.insert(className, uid);
        return uid;
    }

    BinaryPropertyListWriter w_;
    quint32 top_ = 0;
    // Position is the UID, element the writer index; written out as $objects.
    std::vector<quint32> objects_;
    // Keys are unique and keep the order of their first use, which is the order in $top.
    std::vector<std::pair<QString, quint64>> topEntries_;
    QHash<QString, quint64> classes_;
    QHash<QString, quint64> memo_;
    // From writer index to UID.
    std::unordered_map<quint32, quint64> sharedScalars_;
    // From the object's address to its UID and the mutability it was archived with.
    std::unordered_map<const ValueObject*, std::pair<quint64, bool>> sharedObjects_;
    std::vector<std::shared_ptr<const ValueObject>> keepAlive_;  // keeps identities unique while encoding
    quint64 nullUid_ = 0;
    QString error_;
    bool finished_ = false;
};

KeyedArchiver::KeyedArchiver() : d_(std::make_unique<Encoder>()) {}

KeyedArchiver::~KeyedArchiver() = default;

// May be called several times with different keys before encodedData(). After a failure the
// archiver stays failed, and error is written only in that case.
bool KeyedArchiver::encodeObject(const Value& value, const QString& key, QString* error)
{
    if (d_->encodeTop(value, key))
        return true;
    if (error)
        *error = d_->error();
    return false;
}

// Succeeds once per archiver; afterwards both this and encodeObject() fail.
std::optional<QByteArray> KeyedArchiver::encodedData(QString* error)
{
    std::optional<QByteArray> data = d_->finish();
    if (!data && error)
        *error = d_->error();
    return data;
}

// Uses a fresh archiver for each call, so neither errors nor shared objects carry over between
// archives.
std::optional<QByteArray> KeyedArchiver::archivedData(const Value& root, const QString& key, QString* error)
{
    KeyedArchiver archiver;
    if (!archiver.encodeObject(root, key, error))
        return std::nullopt;
    return archiver.encodedData(error);
}

}  // namespace platform
