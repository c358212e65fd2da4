/*
 * Stores text beside a list of attribute runs whose lengths add up to the text's length, with
 * neighbouring runs holding different attributes. Lookups find a run by binary search in starts_,
 * a table of run start positions that is left empty while a single run needs none. Edits clamp
 * their range, split runs at its two ends, change the runs between, then coalesce, which merges
 * equal neighbours and rebuilds the table. Comparison and effective ranges rely on that merged
 * form, so code that touches runs_ directly has to end with the same step.
 */
#include "platform/core/text/AttributedString.h"

#include <algorithm>
#include <limits>

namespace platform {

AttributedString::AttributedString() = default;

AttributedString::AttributedString(const QString& string) : AttributedString(string, Dictionary()) {}

AttributedString::AttributedString(const QString& string, const Dictionary& attributes) : string_(string)
{
    // Empty text has no run at all, so the given attributes are lost and zero-length runs stay out
    // of the list.
    if (!string_.isEmpty()) {
        runs_.push_back(AttributeRun{string_.size(), attributes});
    }
}

std::optional<AttributedString> AttributedString::withRuns(const QString& string, std::vector<AttributeRun> runs,
                                                           QString* error)
{
    qint64 total = 0;
    for (const AttributeRun& run : runs) {
        // Comparing with the room left, rather than adding first, keeps total from overflowing on
        // huge lengths. For 5 characters, runs of 3 and 3 fail here because 3 > 2, while 3 and 1
        // pass here and fail the sum check below.
        if (run.length < 0 || run.length > string.size() - total) {
            if (error)
                *error = QStringLiteral("Attribute runs reach past the text (%1 characters)").arg(string.size());
            return std::nullopt;
        }
        total += run.length;
    }
    if (total != string.size()) {
        if (error)
            *error = QStringLiteral("Attribute runs cover %1 of %2 characters").arg(total).arg(string.size());
        return std::nullopt;
    }
    AttributedString s;
    s.string_ = string;
    s.runs_ = std::move(runs);
    // Incoming runs may be empty or equal to their neighbour; merging them makes the result
    // compare equal to the same text built by edits.
    s.coalesce();
    return s;
}

// Cuts a range down to the part inside the text, so the result can be used for indexing without
// further checks. With 10 characters, {8, 5} becomes {8, 2} and {-2, 5} becomes {0, 3}, because
// the end is computed from the original location. A negative length counts as 0.
Range AttributedString::clamped(Range range) const
{
    const qint64 len = length();
    const qint64 start = std::clamp<qint64>(range.location, 0, len);
    // The sum would overflow for a range such as "from here to the largest length", so that case
    // goes straight to the end of the text.
    qint64 end = range.length > 0 && range.location > std::numeric_limits<qint64>::max() - range.length
                     ? len
                     : range.location + std::max<qint64>(range.length, 0);
    end = std::clamp<qint64>(end, start, len);
    return Range{start, end - start};
}

size_t AttributedString::runIndexAt(qint64 index) const
{
    if (starts_.empty())
        return 0;  // one run
    // upper_bound finds the first start beyond index, and the run before it holds the index. With
    // starts 0, 4, 9, index 4 yields the entry 9 at position 2, so run 1. The index must not be
    // negative, or the subtraction wraps.
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), index);
    return static_cast<size_t>(it - starts_.begin()) - 1;
}

// Makes a run begin exactly at index and returns its position, or runs_.size() at the end of the
// text. Splitting one run of 10 at 4 leaves lengths 4 and 6, starts 0 and 4, and returns 1. Both
// halves carry the same attributes, so the merged form is broken until the caller coalesces.
size_t AttributedString::splitAt(qint64 index)
{
    if (index >= length())
        return runs_.size();
    const size_t i = runIndexAt(index);
    if (startOf(i) == index)
        return i;
    // The table is absent only for a single run, so one zero entry is enough to start it before
    // the insert below.
    if (starts_.empty())
        starts_.assign(runs_.size(), 0);
    const qint64 head = index - starts_[i];
    AttributeRun tail{runs_[i].length - head, runs_[i].attributes};
    runs_[i].length = head;
    runs_.insert(runs_.begin() + static_cast<qsizetype>(i) + 1, std::move(tail));
    starts_.insert(starts_.begin() + static_cast<qsizetype>(i) + 1, index);
    return i + 1;
}

void AttributedString::coalesce()
{
    // In place: decoded texts mostly arrive as one run, already merged.
    size_t kept = 0;
    // kept counts the finished runs at the front and never passes i. Runs A2, A3, B0, B4 become
    // A5, B4: the second joins the first, the empty one is skipped, and the last moves down to
    // slot 1. The kept++ != i test avoids moving a run onto itself.
    for (size_t i = 0; i < runs_.size(); ++i) {
        AttributeRun& run = runs_[i];
        if (run.length <= 0)
            continue;
        if (kept > 0 && runs_[kept - 1].attributes == run.attributes)
            runs_[kept - 1].length += run.length;
        else if (kept++ != i)
            runs_[kept - 1] = std::move(run);
    }
    runs_.erase(runs_.begin() + static_cast<qsizetype>(kept), runs_.end());
    rebuildStarts();
}

// Merges only around an edit of runs from up to but not including to. The window also takes one
// run on each side, since the edit may have made a border run equal to its neighbour: for 1 and 2
// it covers runs 0 to 2. Runs outside were already merged, so the cost of comparing attributes
// stays local.
void AttributedString::coalesce(size_t from, size_t to)
{
    const size_t lo = std::min(from > 0 ? from - 1 : 0, runs_.size());
    const size_t hi = std::min(to + 1, runs_.size());
    std::vector<AttributeRun> merged;
    merged.reserve(hi > lo ? hi - lo : 0);
    for (size_t i = lo; i < hi; ++i) {
        AttributeRun& run = runs_[i];
        if (run.length <= 0)
            continue;
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().length += run.length;
        else
            merged.push_back(std::move(run));
    }
    runs_.erase(runs_.begin() + static_cast<qsizetype>(lo), runs_.begin() + static_cast<qsizetype>(hi));
    runs_.insert(runs_.begin() + static_cast<qsizetype>(lo), std::make_move_iterator(merged.begin()),
                 std::make_move_iterator(merged.end()));
    rebuildStarts(lo);
}

void AttributedString::rebuildStarts(size_t from)
{
    // Starts before `from` are still right: edits only touch runs from there on.
    from = std::min(from, runs_.size());
    // A single run has no table (it starts at 0): most texts are one run.
    if (starts_.empty()) {
        if (runs_.size() <= 1)
            return;
        // Without a table there are no earlier starts to build on, so the count begins at the
        // first run.
        from = 0;
    }
    // Resumes from the end of the last run before from, which needs that run's length to be
    // unchanged too.
    qint64 at = from > 0 ? starts_[from - 1] + runs_[from - 1].length : 0;
    starts_.resize(runs_.size());
    for (size_t i = from; i < runs_.size(); ++i) {
        starts_[i] = at;
        at += runs_[i].length;
    }
}

Dictionary AttributedString::attributesAtIndex(qint64 index, Range* effectiveRange) const
{
    if (index < 0 || index >= length()) {
        // An index outside the text is answered with an empty range at the nearest end, so a
        // caller that reads the range never gets a stale one.
        if (effectiveRange)
            *effectiveRange = Range{std::clamp<qint64>(index, 0, length()), 0};
        return Dictionary();
    }
    const size_t i = runIndexAt(index);
    if (effectiveRange)
        *effectiveRange = Range{startOf(i), runs_[i].length};
    return runs_[i].attributes;
}

Value AttributedString::attributeAtIndex(const QString& name, qint64 index, Range* effectiveRange) const
{
    if (index < 0 || index >= length()) {
        if (effectiveRange)
            *effectiveRange = Range{std::clamp<qint64>(index, 0, length()), 0};
        return Value();
    }
    const size_t i = runIndexAt(index);
    const Value& value = runs_[i].attributes.value(name);
    // The range covers neighbouring runs with the same value for this name, even where their other
    // attributes differ. If runs 0-3 and 3-5 share a font but not a colour, asking for the font at
    // 4 gives {0, 5}, while attributesAtIndex gives {3, 2}.
    if (effectiveRange) {
        size_t first = i;
        size_t last = i;
        while (first > 0 && runs_[first - 1].attributes.value(name) == value)
            --first;
        while (last + 1 < runs_.size() && runs_[last + 1].attributes.value(name) == value)
            ++last;
        *effectiveRange = Range{startOf(first), startOf(last) + runs_[last].length - startOf(first)};
    }
    return value;
}

AttributedString AttributedString::attributedSubstringFromRange(Range range) const
{
    const Range r = clamped(range);
    AttributedString sub;
    sub.string_ = string_.mid(r.location, r.length);
    if (r.length == 0)
        return sub;
    // The first and last runs may stick out of the range, so each piece is cut to the overlap.
    // Neighbours differed before the cut and still do, so rebuilding the table is enough and no
    // merge is needed.
    for (size_t i = runIndexAt(r.location); i < runs_.size() && startOf(i) < r.max(); ++i) {
        const qint64 from = std::max(startOf(i), r.location);
        const qint64 to = std::min(startOf(i) + runs_[i].length, r.max());
        sub.runs_.push_back(AttributeRun{to - from, runs_[i].attributes});
    }
    sub.rebuildStarts();
    return sub;
}

void AttributedString::enumerateAttribute(const QString& name, Range inRange,
                                          const std::function<void(const Value&, Range, bool*)>& visit) const
{
    const Range r = clamped(inRange);
    qint64 at = r.location;
    bool stop = false;
    while (at < r.max() && !stop) {
        Range effective;
        const Value value = attributeAtIndex(name, at, &effective);
        // The effective range may reach past the requested one on both sides, so its end is cut
        // and the visit starts at at. For a request of {2, 6} and a value change at 5, the visits
        // are {2, 3} and {5, 3}. Each step covers at least one character, so the loop ends.
        const qint64 end = std::min(effective.max(), r.max());
        visit(value, Range{at, end - at}, &stop);
        at = end;
    }
}

// Visits run by run, so a piece ends where any attribute changes. The dictionary passed to visit
// is a reference into runs_, and must not be kept or have the runs changed under it during the
// call.
void AttributedString::enumerateAttributes(Range inRange,
                                           const std::function<void(const Dictionary&, Range, bool*)>& visit) const
{
    const Range r = clamped(inRange);
    if (r.length == 0)
        return;
    bool stop = false;
    for (size_t i = runIndexAt(r.location); i < runs_.size() && startOf(i) < r.max() && !stop; ++i) {
        const qint64 from = std::max(startOf(i), r.location);
        const qint64 to = std::min(startOf(i) + runs_[i].length, r.max());
        visit(runs_[i].attributes, Range{from, to - from}, &stop);
    }
}

bool operator==(const AttributedString& a, const AttributedString& b)
{
    // Comparing runs directly works because equal text and attributes always have the same merged
    // runs. Whether either side is mutable plays no part.
    return a.string_ == b.string_ && a.runs_ == b.runs_;
}

template <typename Edit>
void AttributedString::editAttributes(Range range, Edit edit)
{
    const Range r = clamped(range);
    if (r.length == 0)
        return;
    // The order matters: splitting the end second inserts only behind first, so first stays valid,
    // whereas end would shift if it were taken before the start was split. For {2, 3} in one run
    // of 10, the pieces are 2, 3 and 5, with first 1 and end 2, so edit sees just the middle one.
    const size_t first = splitAt(r.location);
    const size_t end = splitAt(r.max());
    for (size_t i = first; i < end; ++i)
        edit(runs_[i].attributes);
    coalesce(first, end);
}

void AttributedString::setAttributes(const Dictionary& attributes, Range range)
{
    editAttributes(range, [&](Dictionary& d) { d = attributes; });
}

void AttributedString::addAttribute(const QString& name, const Value& value, Range range)
{
    if (value.isNull()) {
        removeAttribute(name, range);
        return;
    }
    editAttributes(range, [&](Dictionary& d) { d.setObject(name, value); });
}

void AttributedString::addAttributes(const Dictionary& attributes, Range range)
{
    editAttributes(range, [&](Dictionary& d) {
        for (const auto& [key, value] : attributes) {
            // Null means removal here as in addAttribute, so one call can set some attributes and
            // clear others.
            if (value.isNull())
                d.removeObjectForKey(key);
            else
                d.setObject(key, value);
        }
    });
}

void AttributedString::removeAttribute(const QString& name, Range range)
{
    editAttributes(range, [&](Dictionary& d) { d.removeObjectForKey(name); });
}

// Plain text takes the attributes of the first character it replaces. A pure insertion takes those
// of the character before it, or of the first character when inserted at the start; empty text
// gives none.
void AttributedString::replaceCharactersInRange(Range range, const QString& string)
{
    const Range r = clamped(range);
    Dictionary attributes;
    if (r.length > 0)
        attributes = attributesAtIndex(r.location);
    else if (r.location > 0)
        attributes = attributesAtIndex(r.location - 1);
    else if (length() > 0)
        attributes = attributesAtIndex(0);
    replaceCharactersInRange(r, AttributedString(string, attributes));
}

void AttributedString::replaceCharactersInRange(Range range, const AttributedString& attributedString)
{
    const AttributedString replacement = attributedString;  // may be *this
    const Range r = clamped(range);
    const size_t first = splitAt(r.location);
    const size_t end = splitAt(r.max());
    runs_.erase(runs_.begin() + static_cast<qsizetype>(first), runs_.begin() + static_cast<qsizetype>(end));
    runs_.insert(runs_.begin() + static_cast<qsizetype>(first), replacement.runs_.begin(), replacement.runs_.end());
    // The text changes only after both splits, which measure the range against the old length.
    // From the erase above until coalesce returns, starts_ no longer matches runs_, so nothing in
    // between may look up a run.
    string_.replace(r.location, r.length, replacement.string_);
    coalesce(first, first + replacement.runs_.size());
}

void AttributedString::deleteCharactersInRange(Range range)
{
    replaceCharactersInRange(range, AttributedString());
}

void AttributedString::insertAttributedString(const AttributedString& attributedString, qint64 index)
{
    // Clamping applies to the index as well: a negative one inserts at the front, one past the end
    // appends.
    replaceCharactersInRange(Range{index, 0}, attributedString);
}

void AttributedString::appendAttributedString(const AttributedString& attributedString)
{
    replaceCharactersInRange(Range{length(), 0}, attributedString);
}

void AttributedString::setAttributedString(const AttributedString& attributedString)
{
    string_ = attributedString.string_;
    runs_ = attributedString.runs_;
    // The table is copied with the runs it describes, so no rebuild is needed.
    starts_ = attributedString.starts_;
}

void AttributedString::endEditing()
{
    // A surplus endEditing is ignored, so the count does not go below zero.
    if (editing_ > 0)
        --editing_;
}

AttributedString AttributedString::mutableCopy() const
{
    AttributedString s = *this;
    s.mutable_ = true;
    // An edit session open on the source does not carry over, since its endEditing call will go to
    // the source and not to the copy.
    s.editing_ = 0;
    return s;
}

AttributedString AttributedString::copy() const
{
    AttributedString s = *this;
    s.mutable_ = false;
    s.editing_ = 0;
    return s;
}

QString AttributedString::className() const
{
    return mutable_ ? QStringLiteral("NSMutableAttributedString") : QStringLiteral("NSAttributedString");
}

bool AttributedString::isEqualTo(const ValueObject& other) const
{
    // The cast gives null for another kind of value, which then compares as unequal.
    const auto* s = dynamic_cast<const AttributedString*>(&other);
    return s && *this == *s;
}

// The original's layout: each run's text followed by its attributes in braces.
QString AttributedString::description() const
{
    QString out;
    for (size_t i = 0; i < runs_.size(); ++i) {
        out += string_.mid(startOf(i), runs_[i].length);
        out += QStringLiteral("{\n");
        for (const auto& [key, value] : runs_[i].attributes)
            out += QStringLiteral("    ") + key + QStringLiteral(" = ") + value.description() + QStringLiteral(";\n");
        out += QStringLiteral("}");
    }
    return out;
}

std::shared_ptr<ValueObject> AttributedString::clone() const
{
    return std::make_shared<AttributedString>(*this);
}

}  // namespace platform
