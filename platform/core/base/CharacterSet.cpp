/*
 * Answers whether a Unicode code point belongs to a set by calling a stored predicate. The named
 * sets test fixed ranges, categories looked up through QChar, or a 128-entry ASCII table, and are
 * handed out by reference from function-local statics. Sets made from a string, by inversion or by
 * union are new values that own copies of the scalars or predicates they need, so they don't
 * depend on the lifetime of the sets they came from.
 */
#include "platform/core/base/CharacterSet.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Highest Unicode code point. A char32_t can hold larger values, and the category-based sets
// answer false for those without a lookup.
constexpr char32_t LastScalar = 0x10FFFF;

QChar::Category categoryOf(char32_t c)
{
    return QChar::category(c);
}

bool isLetterCategory(QChar::Category cat)
{
    switch (cat) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

bool isMarkCategory(QChar::Category cat)
{
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

bool isNumberCategory(QChar::Category cat)
{
    return cat == QChar::Number_DecimalDigit || cat == QChar::Number_Letter || cat == QChar::Number_Other;
}

bool isAsciiAlphanumeric(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

// ASCII letters and digits plus the given ASCII punctuation.
CharacterSet asciiAlphanumericPlus(const char* extra)
{
    // The predicate captures the table by value, so it stays usable after this function returns.
    // The c < 128 test must come before the indexing, which has no bounds check of its own.
    std::array<bool, 128> table{};
    for (char32_t c = 0; c < 128; ++c)
        table[c] = isAsciiAlphanumeric(c);
    // The mask keeps the index inside the table whatever byte is passed, but a non-ASCII byte
    // would mark an unrelated entry: 0xC3 would mark 0x43, 'C'. Pass ASCII only.
    for (const char* p = extra; *p; ++p)
        table[static_cast<unsigned char>(*p) & 0x7F] = true;
    return CharacterSet([table](char32_t c) { return c < 128 && table[c]; });
}

}  // namespace

// An empty function is accepted here, but contains() would then throw std::bad_function_call.
CharacterSet::CharacterSet(std::function<bool(char32_t)> predicate) : predicate_(std::move(predicate)) {}

// Each named set is built on first use and shared by the whole process; the
// predicates hold no mutable state, so concurrent lookups are safe.
const CharacterSet& CharacterSet::whitespace()
{
    static const CharacterSet set([](char32_t c) {
        // Tab is a control character, not a space separator, so the category test alone would miss
        // it.
        return c == U'\t' || (c <= LastScalar && categoryOf(c) == QChar::Separator_Space);
    });
    return set;
}

const CharacterSet& CharacterSet::newline()
{
    static const CharacterSet set([](char32_t c) {
        return (c >= 0x000A && c <= 0x000D) || c == 0x0085 || c == 0x2028 || c == 0x2029;
    });
    return set;
}

const CharacterSet& CharacterSet::whitespaceAndNewline()
{
    static const CharacterSet set([](char32_t c) {
        return whitespace().contains(c) || newline().contains(c);
    });
    return set;
}

const CharacterSet& CharacterSet::xmlAllowed()
{
    static const CharacterSet set([](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
    });
    return set;
}

const CharacterSet& CharacterSet::alphanumeric()
{
    static const CharacterSet set([](char32_t c) {
        if (c > LastScalar)
            return false;
        const QChar::Category cat = categoryOf(c);
        // Takes all three number categories, so '²' and 'Ⅳ' are in this set though decimalDigits()
        // leaves them out.
        return isLetterCategory(cat) || isMarkCategory(cat) || isNumberCategory(cat);
    });
    return set;
}

const CharacterSet& CharacterSet::decimalDigits()
{
    static const CharacterSet set([](char32_t c) {
        return c <= LastScalar && categoryOf(c) == QChar::Number_DecimalDigit;
    });
    return set;
}

const CharacterSet& CharacterSet::letters()
{
    static const CharacterSet set([](char32_t c) {
        if (c > LastScalar)
            return false;
        const QChar::Category cat = categoryOf(c);
        // Marks are included so that a decomposed letter, such as 'e' followed by U+0301, stays
        // wholly inside the set.
        return isLetterCategory(cat) || isMarkCategory(cat);
    });
    return set;
}

const CharacterSet& CharacterSet::urlPathAllowed()
{
    // '?' is left out because it would end the path. '%' is in none of the URL sets, so text that
    // is already escaped still holds characters outside them.
    static const CharacterSet set = asciiAlphanumericPlus("-._~!$&'()*+,;=:@/");
    return set;
}

const CharacterSet& CharacterSet::urlQueryAllowed()
{
    static const CharacterSet set = asciiAlphanumericPlus("-._~!$&'()*+,;=:@/?");
    return set;
}

const CharacterSet& CharacterSet::urlHostAllowed()
{
    // The brackets enclose IPv6 literals; '/', '?' and '@' are left out because they delimit the
    // host.
    static const CharacterSet set = asciiAlphanumericPlus("-._~!$&'()*+,;=:[]");
    return set;
}

const CharacterSet& CharacterSet::urlFragmentAllowed()
{
    return urlQueryAllowed();
}

const CharacterSet& CharacterSet::asciiAlphanumeric()
{
    static const CharacterSet set([](char32_t c) { return isAsciiAlphanumeric(c); });
    return set;
}

CharacterSet CharacterSet::withCharactersInString(const QString& chars)
{
    std::vector<char32_t> scalars;
    // Works on whole scalars, so a character stored as a surrogate pair becomes one entry. Sorting
    // serves both unique(), which drops only adjacent duplicates, and the binary search: "cabc"
    // becomes a, b, c. An empty string gives a set that contains nothing.
    const QList<uint> ucs4 = chars.toUcs4();
    scalars.assign(ucs4.begin(), ucs4.end());
    std::sort(scalars.begin(), scalars.end());
    scalars.erase(std::unique(scalars.begin(), scalars.end()), scalars.end());
    return CharacterSet([scalars = std::move(scalars)](char32_t c) {
        return std::binary_search(scalars.begin(), scalars.end(), c);
    });
}

CharacterSet CharacterSet::inverted() const
{
    // The complement covers every char32_t value, so inverting alphanumeric() also admits
    // surrogates and values above LastScalar.
    return CharacterSet([p = predicate_](char32_t c) { return !p(c); });
}

CharacterSet CharacterSet::unionWith(const CharacterSet& other) const
{
    return CharacterSet([a = predicate_, b = other.predicate_](char32_t c) { return a(c) || b(c); });
}

}  // namespace platform
