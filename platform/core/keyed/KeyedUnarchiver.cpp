/*
 * Rebuilds the Value graph stored under a "$top" key of a binary property list. forReadingFromData
 * checks the archive's frame and notes where "$objects" and "$top" lie; decodeTopLevel then makes
 * a fresh Decoder for the request. Its decode takes a reference by UID, checks range, depth and
 * cycles, and passes to decodeAt, which branches on the stored type and comes back to decode for
 * children. Expanded sizes are summed in current_ against a budget drawn from the data's size. The
 * first failure sticks: later decodes return nothing and its text reaches the caller.
 */
#include "platform/core/keyed/KeyedUnarchiver.h"

#include "platform/core/base/ExpansionBudget.h"
#include "platform/core/keyed/KeyedClasses.h"
#include "platform/core/keyed/RichTextCoding.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>
#include <unordered_map>

namespace platform {

using PlistType = BinaryPropertyList::Type;

namespace {

// Booleans count as numbers here, which lets numberField read a flag as 0 or 1.
bool isNumeric(PlistType t)
{
    return t == PlistType::Integer || t == PlistType::Real || t == PlistType::Boolean;
}

}  // namespace

// Source field helpers (shared with the rich-text coding).

std::optional<double> RichTextCoding::Source::numberField(quint32 object, QLatin1StringView key) const
{
    // A missing field and one of another type give the same empty result, so a caller can supply a
    // default with value_or, as decodeObject does for "NS.time".
    const auto f = plist().valueForKey(object, key);
    if (!f || !isNumeric(plist().type(*f)))
        return std::nullopt;
    switch (plist().type(*f)) {
    case PlistType::Boolean:
        return plist().boolean(*f) ? 1.0 : 0.0;
    case PlistType::Integer:
        // A large unsigned value has its own accessor because a qint64 ends at 2^63 - 1. The
        // conversion to double rounds whole numbers beyond 2^53.
        return plist().isLargeUnsigned(*f) ? double(plist().unsignedInteger(*f)) : double(plist().integer(*f));
    default:
        return plist().real(*f);
    }
}

std::optional<qint64> RichTextCoding::Source::integerField(quint32 object, QLatin1StringView key) const
{
    const auto f = plist().valueForKey(object, key);
    if (!f)
        return std::nullopt;
    switch (plist().type(*f)) {
    case PlistType::Boolean:
        return plist().boolean(*f) ? 1 : 0;
    case PlistType::Integer:
        return plist().integer(*f);
    case PlistType::Real: {
        const double d = plist().real(*f);
        // The range is tested before the cast because converting a double outside qint64's range
        // is undefined in C++. The bound 9.2e18 lies just below 2^63, about 9.223e18. Within it
        // the fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        return qint64(d);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> RichTextCoding::Source::dataField(quint32 object, QLatin1StringView key) const
{
    const auto f = plist().valueForKey(object, key);
    if (!f || plist().type(*f) != PlistType::Data)
        return std::nullopt;
    return plist().data(*f);
}

// Unlike dataField this hands out a view, which owns no bytes: it must not be used longer than the
// storage it points into.
std::optional<QByteArrayView> RichTextCoding::Source::dataViewField(quint32 object, QLatin1StringView key) const
{
    const auto f = plist().valueForKey(object, key);
    if (!f || plist().type(*f) != PlistType::Data)
        return std::nullopt;
    return plist().dataView(*f);
}

std::optional<quint64> RichTextCoding::Source::uidField(quint32 object, QLatin1StringView key) const
{
    // An inline value is not taken for a reference. decodeText and decodeBytes rely on this: they
    // try the inline form first and then ask for the reference.
    const auto f = plist().valueForKey(object, key);
    if (!f || plist().type(*f) != PlistType::Uid)
        return std::nullopt;
    return plist().uid(*f);
}

// An empty result has two meanings: the field is absent or no reference, or decoding it failed.
// Callers tell them apart by failed_, as decodeUrl does. A nil reference gives a present but null
// Value. The depth is raised here, so callers pass their own.
std::optional<Value> RichTextCoding::Source::objectField(quint32 object, QLatin1StringView key, int depth)
{
    const auto uid = uidField(object, key);
    if (!uid)
        return std::nullopt;
    return decode(*uid, depth + 1);
}

// One decoding run for one top-level request. It holds references to the unarchiver and its
// property list and so must not outlive them; decodeTopLevel keeps it on the stack.
class KeyedUnarchiver::Decoder : public RichTextCoding::Source {
public:
    // Members are initialised in the order they are declared, so count_ must stay declared before
    // states_, which takes its length from it. A state of 0 means the object has not been met yet.
    explicit Decoder(const KeyedUnarchiver& u, const Stream* stream = nullptr)
        : u_(u),
          stream_(stream),
          p_(u.plist_),
          count_(u.plist_.count(u.objects_)),
          budget_(ExpansionBudget::forDataSize(u.dataSize_)),
          states_(count_, 0)
    {
    }

    const QString& error() const { return error_; }

    const BinaryPropertyList& plist() const override { return p_; }

    // Keeps the first text, since a failure deep in the graph passes through many callers on its
    // way up. It returns false in every case, so a bool function can end with "return fail(...)".
    bool fail(const QString& text) override
    {
        if (error_.isEmpty())
            error_ = text;
        failed_ = true;
        return false;
    }

    std::optional<Value> decode(quint64 uid, int depth) override
    {
        // The order of the checks matters: nil returns before any charge, and the range test has
        // to come before states_ is indexed by the UID.
        if (failed_)
            return std::nullopt;
        if (uid == 0)
            return Value();
        if (uid >= count_) {
            fail(QStringLiteral("The archive refers to object %1, which does not exist").arg(uid));
            return std::nullopt;
        }
        if (depth > MaximumDepth) {
            fail(QStringLiteral("The archive is nested too deeply"));
            return std::nullopt;
        }
        // A kept object is charged its full expanded size at each reference, although the value is
        // only copied from the cache. One of size 1000 referred to 50 times counts 50000, so
        // sharing cannot get round the budget.
        if (states_[uid] & Cached) {
            const Shared& shared = cache_[states_[uid] >> PayloadShift];
            if (!charge(shared.expanded))
                return std::nullopt;
            return shared.value;
        }
        // The flag is set only while the object is being decoded further up the call chain, so
        // meeting it now would recurse without end. Two siblings that share an object do not trip
        // this, as the flag is cleared between them.
        if (states_[uid] & OnPath) {
            fail(QStringLiteral("The archive contains a cycle through object %1").arg(uid));
            return std::nullopt;
        }
        states_[uid] |= OnPath;
        // The object's own expanded size is summed apart, then charged to
        // the object that refers to it.
        const qint64 outer = current_;
        // A string object of 5 characters is charged 1 here and 5 in chargedText, so its own size
        // is 6. An array that holds it twice ends at 1 + 6 + 6 = 13.
        current_ = 0;
        std::optional<Value> v = charge(1) ? decodeAt(uid, depth) : std::nullopt;
        const qint64 own = current_;
        current_ = outer;
        quint64& state = states_[uid];
        state &= ~quint64(OnPath);
        if (!v)
            return std::nullopt;
        // Seen has to be read before the state is overwritten. An own size of 6 is stored as 6 <<
        // 3 | 2 = 50. The first reference decodes and notes the size, the second decodes again and
        // keeps the value, and from the third on it comes from cache_.
        const bool seen = state & Seen;
        state = Seen | quint64(own) << PayloadShift;
        if (!charge(own))
            return std::nullopt;
        // An object met a second time is kept, so shared objects cost their
        // size once whatever the sharing pattern.
        if (seen) {
            // The slot is taken from cache_.size() before the push, so it is the index the new
            // entry gets. It replaces the size in the state word; the size moves to
            // Shared::expanded, where expandedSize finds it.
            state = Seen | Cached | quint64(cache_.size()) << PayloadShift;
            cache_.push_back(Shared{*v, own});
        }
        return v;
    }

    bool charge(qint64 units) override
    {
        // Every partial sum is part of the root's, so the first one past the
        // bound already decides; sums stay far from overflowing since each
        // part was within the bound.
        current_ += units;
        // A sum equal to the budget still passes; one unit more fails the whole run.
        if (current_ > budget_)
            return fail(QStringLiteral("The archive refers to its objects too often: they expand beyond %1 times its size")
                            .arg(ExpansionBudget::Factor));
        return true;
    }

    // Which of two places holds the size depends on Cached: without the flag the payload is the
    // size itself, with it the payload is a slot number and must not be read as a size.
    qint64 expandedSize(quint64 uid) const override
    {
        if (uid >= count_)
            return 0;
        const quint64 state = states_[uid];
        if (state & Cached)
            return cache_[state >> PayloadShift].expanded;
        return qint64(state >> PayloadShift);  // 0 until decoded
    }

    // Resolves a UID to its dictionary and accepted class name instead of a Value, leaving the
    // state and the running sum untouched. Nil is refused here, unlike in decode, as there is no
    // dictionary to give back. *className is written only on success.
    std::optional<quint32> archivedObject(quint64 uid, QString* className) override
    {
        if (failed_)
            return std::nullopt;
        if (uid == 0 || uid >= count_) {
            fail(QStringLiteral("The archive refers to object %1, which does not exist").arg(uid));
            return std::nullopt;
        }
        const quint32 o = p_.element(u_.objects_, quint32(uid));
        if (p_.type(o) != PlistType::Dictionary) {
            fail(QStringLiteral("Object %1 of the archive is no archived object").arg(uid));
            return std::nullopt;
        }
        const ClassInfo* info = classOf(uid, o);
        if (!info)
            return std::nullopt;
        *className = info->name;
        return o;
    }

private:
    // What the decoder knows of each object, in one word: flags, and above
    // them its expanded size once decoded, or its slot in cache_ once kept.
    // Expanded sizes stay within the budget, far below 2^61.
    enum : quint64 { OnPath = 1, Seen = 2, Cached = 4 };
    // The three flags fill bits 0 to 2, so the payload starts at bit 3. A further flag would need
    // a larger shift.
    static constexpr int PayloadShift = 3;

    // The size travels with the value because each later hand-out has to charge it again without
    // decoding.
    struct Shared {
        Value value;
        qint64 expanded;
    };

    enum class Kind : quint8 { String, Data, Array, Dictionary, Date, Url, Null, RichText };
    struct ClassInfo {
        QString name;  // the allow-listed name
        Kind kind;
        bool isMutable;
        RichTextCoding::Kind richText = RichTextCoding::Kind::Other;
    };

    // Called by decode alone, which has checked the UID and the depth, set OnPath and charged the
    // object's one unit. Numbers and dates cost nothing more, while texts and data add their
    // length.
    std::optional<Value> decodeAt(quint64 uid, int depth)
    {
        const quint32 o = p_.element(u_.objects_, quint32(uid));
        switch (p_.type(o)) {
        case PlistType::String:
            // An item's text and its attributed form's are two objects of the
            // same characters, read one after the other: the second shares
            // the first's storage.
            if (lastText_.isEmpty() || !p_.stringEquals(o, lastText_))
                lastText_ = p_.string(o);
            return chargedText(lastText_);
        case PlistType::Data:
            return chargedBytes(p_.data(o));
        case PlistType::Boolean:
            return Value::boolean(p_.boolean(o));
        case PlistType::Integer:
            if (p_.isLargeUnsigned(o))
                return Value::uint64(p_.unsignedInteger(o));
            return Value::int64(p_.integer(o));
        case PlistType::Real:
            // The stored width is carried over, so a 32-bit real comes back as a 32-bit Value and
            // not as a double.
            if (p_.isFloat32(o))
                return Value::float32(float(p_.real(o)));
            return Value::float64(p_.real(o));
        case PlistType::Date:
            return Value(Date::fromTimeIntervalSinceReferenceDate(p_.real(o)));
        // In the object table a property-list dictionary stands for an archived object of whatever
        // class its "$class" names; NSDictionary is only one of them.
        case PlistType::Dictionary:
            return decodeObject(uid, o, depth);
        default:
            fail(QStringLiteral("Object %1 of the archive is of no archived kind").arg(uid));
            return std::nullopt;
        }
    }

    // The class of an archived object: the first allow-listed name of its
    // "$classes" chain (or its "$classname" when it has no chain).
    const ClassInfo* classOf(quint64 uid, quint32 o)
    {
        // The class is itself an entry of "$objects", so its UID must be in range before
        // resolveClass looks it up, and nil cannot be a class.
        const auto classUid = uidField(o, QLatin1StringView("$class"));
        if (!classUid || *classUid == 0 || *classUid >= count_) {
            fail(QStringLiteral("Object %1 of the archive has no valid class").arg(uid));
            return nullptr;
        }
        // An archive names few classes, each shared by many objects: each is
        // resolved once, to what decoding it takes, and the first few are
        // found again in a flat list, without hashing.
        for (const auto& [resolvedUid, info] : firstClasses_)
            if (resolvedUid == *classUid)
                return info;
        if (const auto resolved = classes_.find(*classUid); resolved != classes_.end())
            return &resolved->second;
        QString known, named;
        if (!resolveClass(uid, *classUid, known, named))
            return nullptr;
        // Mutability is read off the accepted name: NSMutableArray gives Kind::Array with
        // isMutable set, which decodeObject applies at the end. The address taken here is kept in
        // firstClasses_, so classes_ must be a map that does not move its entries.
        const ClassInfo* info =
            &classes_
                 .emplace(*classUid, ClassInfo{known, kindOf(known), known.startsWith(QLatin1StringView("NSMutable")),
                                               RichTextCoding::kindOf(known)})
                 .first->second;
        // The list fills in order of first use and is never reordered. A seventeenth class is
        // still resolved once, but is then found through classes_.
        if (firstClasses_.size() < MaxFirstClasses)
            firstClasses_.emplace_back(*classUid, info);
        return info;
    }

    // The name has passed the allow-list, so whatever matches no branch, such as NSFont or
    // NSTextTab, is a rich-text class. A new class of another sort in KeyedClasses needs its own
    // branch here, or it would go to RichTextCoding.
    static Kind kindOf(const QString& name)
    {
        if (name == QLatin1StringView("NSString") || name == QLatin1StringView("NSMutableString"))
            return Kind::String;
        if (name == QLatin1StringView("NSData") || name == QLatin1StringView("NSMutableData"))
            return Kind::Data;
        if (name == QLatin1StringView("NSArray") || name == QLatin1StringView("NSMutableArray"))
            return Kind::Array;
        if (name == QLatin1StringView("NSDictionary") || name == QLatin1StringView("NSMutableDictionary"))
            return Kind::Dictionary;
        if (name == QLatin1StringView("NSDate"))
            return Kind::Date;
        if (name == QLatin1StringView("NSURL"))
            return Kind::Url;
        if (name == QLatin1StringView("NSNull"))
            return Kind::Null;
        return Kind::RichText;
    }

    // Walks "$classes" from the most derived name and takes the first accepted one, so an unknown
    // subclass is read as its nearest accepted ancestor: MyList, NSMutableArray, NSArray, NSObject
    // gives NSMutableArray. When there is such a chain, "$classname" serves only the error text
    // and does not decide acceptance.
    bool resolveClass(quint64 uid, quint64 classUid, QString& known, QString& named)
    {
        const quint32 c = p_.element(u_.objects_, quint32(classUid));
        if (p_.type(c) != PlistType::Dictionary)
            return fail(QStringLiteral("Object %1 of the archive has no valid class").arg(uid));
        const auto nameField = p_.valueForKey(c, QLatin1StringView("$classname"));
        if (nameField && p_.type(*nameField) == PlistType::String)
            named = p_.string(*nameField);
        const auto chain = p_.valueForKey(c, QLatin1StringView("$classes"));
        if (chain && p_.type(*chain) == PlistType::Array) {
            const quint32 n = p_.count(*chain);
            for (quint32 k = 0; k < n; ++k) {
                const quint32 e = p_.element(*chain, k);
                if (p_.type(e) != PlistType::String)
                    continue;
                const QString name = p_.string(e);
                if (named.isEmpty())
                    named = name;
                if (KeyedClasses::isKnown(name)) {
                    known = name;
                    return true;
                }
            }
        } else if (KeyedClasses::isKnown(named)) {
            known = named;
            return true;
        }
        // Nothing was accepted by now. named is empty when neither "$classname" nor the chain gave
        // a name, and then the message can only point to the object's number.
        if (named.isEmpty())
            return fail(QStringLiteral("Object %1 of the archive has no valid class").arg(uid));
        return fail(QStringLiteral("The archive holds an object of class %1, which is not accepted here").arg(named));
    }

    std::optional<Value> decodeObject(quint64 uid, quint32 o, int depth)
    {
        const ClassInfo* info = classOf(uid, o);
        if (!info)
            return std::nullopt;
        const bool isMutable = info->isMutable;
        std::optional<Value> v;
        switch (info->kind) {
        case Kind::String:
            v = decodeText(o, QLatin1StringView("NS.string"), depth);
            break;
        case Kind::Data:
            v = decodeBytes(o, depth);
            break;
        case Kind::Array:
            v = decodeArray(o, depth);
            break;
        case Kind::Dictionary:
            v = decodeDictionary(o, depth);
            break;
        case Kind::Date:
            // A date without a numeric "NS.time" reads as the reference date itself, the start of
            // 2001 in UTC.
            v = Value(Date::fromTimeIntervalSinceReferenceDate(numberField(o, QLatin1StringView("NS.time")).value_or(0)));
            break;
        case Kind::Url:
            v = decodeUrl(o, depth);
            break;
        // NSNull gives the same null Value as a nil reference, but as a real object it passes the
        // nil test in members. This is how a collection can hold a null.
        case Kind::Null:
            v = Value();
            break;
        case Kind::RichText:
            // classes_ keeps its entries in place as it grows (a node map).
            v = RichTextCoding::decode(*this, info->richText, info->isMutable, info->name, o, depth);
            break;
        }
        if (!v)
            return std::nullopt;
        // The mark comes from this object's own class and is set after the contents are made,
        // before decode keeps the value, so a copy from the cache carries it too.
        if (isMutable)
            v->setMutable(true);
        return v;
    }

    // The charge is one unit per UTF-16 code unit and is made before the Value is built. An empty
    // text adds nothing to the unit decode has charged.
    std::optional<Value> chargedText(const QString& text)
    {
        if (!charge(text.size()))
            return std::nullopt;
        return Value(text);
    }

    std::optional<Value> chargedBytes(const QByteArray& bytes)
    {
        if (!charge(bytes.size()))
            return std::nullopt;
        return Value(bytes);
    }

    // A string stored inline or as a reference to a string object.
    std::optional<Value> decodeText(quint32 o, QLatin1StringView key, int depth)
    {
        const auto f = p_.valueForKey(o, key);
        if (f && p_.type(*f) == PlistType::String)
            return chargedText(p_.string(*f));
        // Text reached by reference was charged while decode read it, so it is not charged again.
        // A new Value is made around the text, leaving the referenced object's own one as it is.
        if (auto v = objectField(o, key, depth); v && v->isString())
            return Value(v->string());
        // Only a failed run gives nothing. A field that is absent or refers to something other
        // than a string reads as an empty string.
        if (failed_)
            return std::nullopt;
        return Value(QString());
    }

    std::optional<Value> decodeBytes(quint32 o, int depth)
    {
        // Follows decodeText: inline bytes are charged here, referenced ones were charged by
        // decode, and a missing field reads as empty data.
        if (auto d = dataField(o, QLatin1StringView("NS.data")))
            return chargedBytes(*d);
        if (auto v = objectField(o, QLatin1StringView("NS.data"), depth); v && v->isData())
            return Value(v->data());
        if (failed_)
            return std::nullopt;
        return Value(QByteArray());
    }

    // The members of an inline array of UIDs, decoded onto the end of
    // scratch_; a nil member is refused, since collections cannot hold nil.
    // Nested collections decode theirs above and take them off again, so a
    // caller finds its members from where scratch_ ended before the call.
    // With skip, that member is only checked and its UID kept in *skipped;
    // its place holds Null.
    bool members(quint32 o, QLatin1StringView key, int depth, qsizetype skip = -1, quint64* skipped = nullptr)
    {
        return members(o, key, depth, scratch_, skip, skipped);
    }

    bool members(quint32 o, QLatin1StringView key, int depth, std::vector<Value>& out, qsizetype skip = -1,
                 quint64* skipped = nullptr)
    {
        // A missing list counts as having no members and is no error here. decodeDictionary
        // compares the counts later, so a dictionary without both lists reads as empty, while one
        // that lacks only its values fails there.
        const auto f = p_.valueForKey(o, key);
        if (!f || p_.type(*f) != PlistType::Array)
            return true;
        const quint32 n = p_.count(*f);
        // Growth at least doubles the capacity, since many small lists land on scratch_ in turn
        // and exact reserves could move it each time. With size 8, capacity 10 and 4 members it
        // reserves max(12, 20) = 20. A new vector gets exactly n.
        if (out.capacity() - out.size() < n)
            out.reserve(std::max(out.size() + n, 2 * out.capacity()));
        for (quint32 k = 0; k < n; ++k) {
            const quint32 e = p_.element(*f, k);
            if (p_.type(e) != PlistType::Uid)
                return fail(QStringLiteral("A collection in the archive holds a member that is no reference"));
            const quint64 uid = p_.uid(e);
            if (uid == 0)
                return fail(QStringLiteral("A collection in the archive holds a nil member"));
            // The skipped member still takes a place, so that value k stays in line with key k in
            // decodeDictionary.
            if (qsizetype(k) == skip) {
                *skipped = uid;
                out.emplace_back();
                continue;
            }
            // An object kept from before is copied straight into its place.
            if (uid < count_ && (states_[uid] & Cached) && !failed_ && depth + 1 <= MaximumDepth) {
                // The conditions repeat decode's own checks; if one does not hold, the member goes
                // through decode, which reports the error. The reference must not be held across a
                // decode, as that can grow cache_ and move its entries.
                const Shared& shared = cache_[states_[uid] >> PayloadShift];
                if (!charge(shared.expanded))
                    return false;
                out.push_back(shared.value);
                continue;
            }
            // Decoding may push onto this same vector and move it, so the result waits in a local
            // and is appended only when the nested members are gone again.
            std::optional<Value> v = decode(uid, depth + 1);
            if (!v)
                return false;
            out.push_back(std::move(*v));
        }
        return true;
    }

    // Takes the members from `from` on off scratch_ again.
    struct ScratchFrame {
        std::vector<Value>& scratch;
        const size_t from;
        // Runs on each way out, early failures included, so an enclosing collection finds scratch_
        // at the length it left. The capacity stays for the next list.
        ~ScratchFrame() { scratch.erase(scratch.begin() + qsizetype(from), scratch.end()); }
    };

    std::optional<Value> decodeArray(quint32 o, int depth)
    {
        // Straight into the array's own table, sized once.
        std::vector<Value> values;
        if (!members(o, QLatin1StringView("NS.objects"), depth, values))
            return std::nullopt;
        // Empty arrays share one table (arrays copy on write).
        if (values.empty())
            return Value(emptyArray_);
        return Value(Array(std::move(values)));
    }

    std::optional<Value> decodeDictionary(quint32 o, int depth)
    {
        // Keys and then values lie one after the other on scratch_. With 5 entries there on
        // arrival and 3 pairs, keys are at 5 to 7 and values at 8 to 10. Positions are kept as
        // indexes, not pointers, because scratch_ can move while the values decode.
        const ScratchFrame frame{scratch_, scratch_.size()};
        const size_t keysAt = frame.from;
        // Only the object "$top" refers to is decoded at depth 0, so a nested dictionary with the
        // same key is not streamed. The exchange also clears stream_, so it is used once.
        const Stream* stream = depth == 0 ? std::exchange(stream_, nullptr) : nullptr;
        if (!members(o, QLatin1StringView("NS.keys"), depth))
            return std::nullopt;
        const size_t valuesAt = scratch_.size();
        const size_t keyCount = valuesAt - keysAt;
        auto keyAt = [&](size_t k) -> const Value& { return scratch_[keysAt + k]; };
        // The streamed entry's value is decoded last, member by member.
        qsizetype streamed = -1;
        // The first matching key wins. Without a match streamed stays -1, neither callback runs,
        // and the entry list is decoded in the usual way.
        if (stream) {
            for (size_t k = 0; k < keyCount && streamed < 0; ++k)
                if (keyAt(k).isString() && keyAt(k).string() == stream->key)
                    streamed = qsizetype(k);
        }
        quint64 streamedUid = 0;
        if (!members(o, QLatin1StringView("NS.objects"), depth, streamed, &streamedUid))
            return std::nullopt;
        const size_t valueCount = scratch_.size() - valuesAt;
        auto valueAt = [&](size_t k) -> Value& { return scratch_[valuesAt + k]; };
        // The value list may be shorter than the key list, as the counts are compared only further
        // down. The callbacks can therefore have run before a failure is found, and what they
        // received is complete only once the whole decoding has returned a value.
        if (streamed >= 0 && size_t(streamed) < valueCount) {
            // The other entries are handed over before the first member. They are copied, not
            // moved, since the dictionary returned at the end still needs them.
            if (stream->rest) {
                Dictionary rest;
                for (size_t k = 0; k < keyCount && k < valueCount; ++k)
                    if (qsizetype(k) != streamed && keyAt(k).isString())
                        rest.setObject(keyAt(k).string(), valueAt(k));
                stream->rest(rest);
            }
            bool handed = false;
            // An array handed over leaves a null in its place and streamed as it was, which drops
            // the entry from the result below. Any other value comes back decoded and is kept as
            // an ordinary entry.
            std::optional<Value> kept = streamArray(streamedUid, depth + 1, *stream, handed);
            if (!kept)
                return std::nullopt;
            valueAt(size_t(streamed)) = std::move(*kept);
            if (!handed)
                streamed = -1;  // not an array: kept as it is
        }
        // This test must come before the loops below, which use one index for both lists.
        if (keyCount != valueCount) {
            fail(QStringLiteral("A dictionary in the archive has different numbers of keys and values"));
            return std::nullopt;
        }
        for (size_t k = 0; k < keyCount; ++k) {
            if (!keyAt(k).isString()) {
                fail(QStringLiteral("A dictionary in the archive has a key that is not a string"));
                return std::nullopt;
            }
        }
        // A dictionary whose streamed entry was left out is neither looked up nor remembered, as
        // it does not hold all that its archived object does.
        if (streamed < 0) {
            if (const Dictionary* same = sharedDictionary(keysAt, valuesAt, keyCount))
                return Value(*same);
        }
        std::vector<Dictionary::Entry> entries;
        entries.reserve(keyCount);
        // The values can be moved out because the frame removes their places from scratch_ on
        // return.
        for (size_t k = 0; k < keyCount; ++k)
            if (qsizetype(k) != streamed)
                entries.emplace_back(*keyAt(k).stringPointer(), std::move(valueAt(k)));
        Dictionary d = Dictionary::withEntries(std::move(entries));
        if (streamed < 0)
            remember(d);
        return Value(std::move(d));
    }

    // Small dictionaries of values shared already (a text's attributes: a
    // font and a colour read once each) are mostly the same dictionary over
    // and over: the first one made is handed out again, as an archive of
    // the same values would read. Only values that are identical, not just
    // equal, count, so what reads back is exactly what a new one would hold.
    static constexpr size_t MaxSharedDictionaries = 32;
    // The two limits bound the cost of a lookup that finds nothing: at most 32 times 8, or 256,
    // entries are compared.
    static constexpr size_t MaxSharedDictionarySize = 8;

    // One value of another kind rules out the whole dictionary. Lookup and remember use the same
    // test, so nothing is stored that could not be found again.
    static bool isShareable(const Value& v)
    {
        return v.isObject() || v.isNumber() || v.isNull();
    }

    static bool identical(const Value& a, const Value& b)
    {
        // Marks are compared first, so a mutable value does not stand in for an immutable one with
        // the same contents.
        if (a.isMutable() != b.isMutable())
            return false;
        if (a.isObject())
            return b.isObject() && a.object() == b.object();
        return a.isIdenticalTo(b);
    }

    // The keys must have been checked to be strings, as stringPointer is dereferenced here. The
    // result points into dictionaries_, which remember can move, so decodeDictionary copies it at
    // once.
    const Dictionary* sharedDictionary(size_t keysAt, size_t valuesAt, size_t n) const
    {
        if (n == 0 || n > MaxSharedDictionarySize)
            return nullptr;
        for (size_t k = 0; k < n; ++k)
            if (!isShareable(scratch_[valuesAt + k]))
                return nullptr;
        for (const Dictionary& d : dictionaries_) {
            if (size_t(d.size()) != n)
                continue;
            const std::vector<Dictionary::Entry>& e = d.entries();
            size_t k = 0;
            // Entries are compared place by place. The same pairs in another order do not match
            // and simply get a dictionary of their own.
            while (k < n && identical(e[k].second, scratch_[valuesAt + k]) &&
                   e[k].first == *scratch_[keysAt + k].stringPointer())
                ++k;
            if (k == n)
                return &d;
        }
        return nullptr;
    }

    void remember(const Dictionary& d)
    {
        const size_t n = size_t(d.size());
        // Once 32 are stored nothing is replaced: the first ones found stay for the whole run, and
        // later ones are built anew each time.
        if (dictionaries_.size() >= MaxSharedDictionaries || n == 0 || n > MaxSharedDictionarySize)
            return;
        for (const Dictionary::Entry& e : d.entries())
            if (!isShareable(e.second))
                return;
        dictionaries_.push_back(d);
    }

    // The members of an array object handed over one at a time, charged
    // and checked as decoding the array would; anything but an array met
    // for the first time decodes as usual (and is kept).
    std::optional<Value> streamArray(quint64 uid, int depth, const Stream& stream, bool& handed)
    {
        // An object met before has a state other than 0 and is left to decode, which knows about
        // kept values and cycles. Bad UIDs and too great a depth also go there for their error
        // text. The range test must precede the index into states_.
        if (uid == 0 || uid >= count_ || depth > MaximumDepth || states_[uid] != 0)
            return decode(uid, depth);
        const quint32 o = p_.element(u_.objects_, quint32(uid));
        if (p_.type(o) != PlistType::Dictionary)
            return decode(uid, depth);
        const ClassInfo* info = classOf(uid, o);
        if (!info)
            return std::nullopt;
        if (info->kind != Kind::Array)
            return decode(uid, depth);
        // From here the bookkeeping of decode is done by hand: mark the path, sum apart from the
        // outer object, charge one unit for the array. Without the mark, a member that refers back
        // to the array would not be found to be a cycle.
        states_[uid] |= OnPath;
        const qint64 outer = current_;
        current_ = 0;
        bool ok = charge(1);
        if (ok) {
            if (const auto f = p_.valueForKey(o, QLatin1StringView("NS.objects")); f && p_.type(*f) == PlistType::Array) {
                const quint32 n = p_.count(*f);
                for (quint32 k = 0; k < n && ok; ++k) {
                    const quint32 e = p_.element(*f, k);
                    if (p_.type(e) != PlistType::Uid)
                        ok = fail(QStringLiteral("A collection in the archive holds a member that is no reference"));
                    else if (p_.uid(e) == 0)
                        ok = fail(QStringLiteral("A collection in the archive holds a nil member"));
                    else if (std::optional<Value> v = decode(p_.uid(e), depth + 1))
                        stream.member(*v);
                    else
                        ok = false;
                }
            }
        }
        const qint64 own = current_;
        current_ = outer;
        // Leaves the state a first decoding would leave: an array of three numbers has size 1 + 3
        // = 4, stored as 4 << 3 | 2 = 34. No value is kept, so a later reference to the array
        // decodes it in full.
        states_[uid] = ok ? Seen | quint64(own) << PayloadShift : 0;
        if (!ok || !charge(own))
            return std::nullopt;
        // Set only after the last charge has passed, so the caller drops the entry only when each
        // member was delivered.
        handed = true;
        return Value();
    }

    std::optional<Value> decodeUrl(quint32 o, int depth)
    {
        std::optional<Value> relative = decodeText(o, QLatin1StringView("NS.relative"), depth);
        if (!relative)
            return std::nullopt;
        QString text = relative->string();
        // The base is optional: an absent field or a nil reference leaves the text as it is. Only
        // failed_ tells a broken base from a missing one.
        std::optional<Value> base = objectField(o, QLatin1StringView("NS.base"), depth);
        if (failed_)
            return std::nullopt;
        // A relative "c" against a base path "/a/b" gives "/a/c". The result is written fully
        // encoded, so that URLWithString is given percent-encoded text.
        if (base && base->isUrl())
            text = QUrl(base->url()->absoluteString()).resolved(QUrl(text)).toString(QUrl::FullyEncoded);
        std::optional<Url> url = Url::URLWithString(text);
        if (!url) {
            fail(QStringLiteral("The archive holds a URL that is not valid: %1").arg(text.left(200)));
            return std::nullopt;
        }
        return Value(*url);
    }

    const KeyedUnarchiver& u_;
    const Stream* stream_;  // for the dictionary decoded first
    const BinaryPropertyList& p_;
    const quint64 count_;
    const qint64 budget_;
    std::vector<quint64> states_;  // by UID
    qint64 current_ = 0;           // expanded size of the object being decoded
    // Objects met more than once, kept in the order they were first met
    // twice; each one's state holds its slot. A flat table, since shared
    // objects are looked up at every reference.
    std::vector<Shared> cache_;
    std::unordered_map<quint64, ClassInfo> classes_;  // by class UID
    static constexpr size_t MaxFirstClasses = 16;
    std::vector<std::pair<quint64, const ClassInfo*>> firstClasses_;  // the first classes resolved
    std::vector<Value> scratch_;                       // members being decoded, innermost last
    std::vector<Dictionary> dictionaries_;             // small dictionaries handed out again
    QString lastText_;                                 // the string object read last
    const Array emptyArray_;
    QString error_;
};

std::optional<KeyedUnarchiver> KeyedUnarchiver::forReadingFromData(const QByteArray& data, QString* error)
{
    std::optional<BinaryPropertyList> plist = BinaryPropertyList::fromData(data, error);
    if (!plist)
        return std::nullopt;
    // Writes the text only if the caller asked for one, and returns the empty result so that each
    // check stays a single statement.
    auto failWith = [&](const QString& text) -> std::optional<KeyedUnarchiver> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const quint32 root = plist->topObject();
    if (plist->type(root) != PlistType::Dictionary)
        return failWith(QStringLiteral("The property list is no keyed archive"));
    const auto archiver = plist->valueForKey(root, QLatin1StringView("$archiver"));
    if (!archiver || plist->string(*archiver) != KeyedClasses::Archiver)
        return failWith(QStringLiteral("The property list is no keyed archive (no \"$archiver\")"));
    const auto version = plist->valueForKey(root, QLatin1StringView("$version"));
    // The version has to be present and an integer, but its value is not compared with
    // KeyedClasses::Version.
    if (!version || plist->type(*version) != PlistType::Integer)
        return failWith(QStringLiteral("The keyed archive has no version"));
    const auto objects = plist->valueForKey(root, QLatin1StringView("$objects"));
    if (!objects || plist->type(*objects) != PlistType::Array)
        return failWith(QStringLiteral("The keyed archive has no object table"));
    const auto top = plist->valueForKey(root, QLatin1StringView("$top"));
    if (!top || plist->type(*top) != PlistType::Dictionary)
        return failWith(QStringLiteral("The keyed archive has no \"$top\""));
    // objects_ and top_ are numbers that index the property list, not pointers, so they hold good
    // after it is moved. The data's size goes along because the Decoder derives its budget from
    // it.
    KeyedUnarchiver u(std::move(*plist), data.size());
    u.objects_ = *objects;
    u.top_ = *top;
    return u;
}

// Tells only that "$top" has the key. Decoding it can still fail, for instance when the entry is
// no reference.
bool KeyedUnarchiver::containsValueForKey(const QString& key) const
{
    const quint32 n = plist_.count(top_);
    for (quint32 k = 0; k < n; ++k)
        if (plist_.string(plist_.key(top_, k)) == key)
            return true;
    return false;
}

std::optional<Value> KeyedUnarchiver::decodeObjectForKey(const QString& key, QString* error) const
{
    return decodeTopLevel(key, nullptr, error);
}

// The Decoder that holds the stream's address is gone when this returns, so the stream need only
// live as long as the call.
std::optional<Value> KeyedUnarchiver::decodeObjectForKey(const QString& key, const Stream& stream, QString* error) const
{
    return decodeTopLevel(key, &stream, error);
}

std::optional<Value> KeyedUnarchiver::decodeTopLevel(const QString& key, const Stream* stream, QString* error) const
{
    auto failWith = [&](const QString& text) -> std::optional<Value> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const quint32 n = plist_.count(top_);
    for (quint32 k = 0; k < n; ++k) {
        // The first entry with this key decides; a later one of the same name is not looked at.
        if (plist_.string(plist_.key(top_, k)) != key)
            continue;
        const quint32 ref = plist_.value(top_, k);
        if (plist_.type(ref) != PlistType::Uid)
            return failWith(QStringLiteral("The keyed archive's entry for \"%1\" is no reference").arg(key));
        // A new Decoder for each request gives it the full budget and a clean error state, and
        // lets this method stay const. In return, objects shared between two top-level keys are
        // decoded once for each.
        Decoder d(*this, stream);
        // A key that holds a nil reference succeeds with a null Value, so callers must not take a
        // null result for a failure.
        std::optional<Value> v = d.decode(plist_.uid(ref), 0);
        if (!v)
            return failWith(d.error());
        return v;
    }
    return failWith(QStringLiteral("The keyed archive has no object for the key \"%1\"").arg(key));
}

// Either step may fill the error text: opening the archive or decoding the key. The stream's
// callbacks run before this returns.
std::optional<Value> KeyedUnarchiver::unarchivedObject(const QByteArray& data, const QString& key, const Stream& stream,
                                                       QString* error)
{
    std::optional<KeyedUnarchiver> u = forReadingFromData(data, error);
    if (!u)
        return std::nullopt;
    return u->decodeTopLevel(key, &stream, error);
}

// The property list is parsed anew on each call. To read several keys from the same data, open it
// once with forReadingFromData and call decodeObjectForKey for each.
std::optional<Value> KeyedUnarchiver::unarchivedObject(const QByteArray& data, const QString& key, QString* error)
{
    std::optional<KeyedUnarchiver> u = forReadingFromData(data, error);
    if (!u)
        return std::nullopt;
    return u->decodeTopLevel(key, nullptr, error);
}

}  // namespace platform
