#pragma once

#include <QString>
#include <functional>

namespace platform {

// A set of Unicode scalar values, matching the original platform's sets exactly:
//   whitespace              Unicode Zs plus U+0009
//   newline                 U+000A-U+000D, U+0085, U+2028, U+2029
//   whitespaceAndNewline    the union of the two
//   xmlAllowed              U+0009, U+000A, U+000D, U+0020-U+D7FF, U+E000-U+FFFD
//                           (characters beyond U+FFFF are not in it)
//   alphanumeric            Unicode letters (L*), marks (M*) and numbers (N*)
//   decimalDigits           Unicode Nd
//   letters                 Unicode L* and M*
//   urlPathAllowed          ASCII letters, digits and -._~!$&'()*+,;=:@/
//   urlQueryAllowed         ASCII letters, digits and -._~!$&'()*+,;=:@/?
//   urlHostAllowed          ASCII letters, digits and -._~!$&'()*+,;=:[]
//   urlFragmentAllowed      as the query set
class CharacterSet {
public:
    static const CharacterSet& whitespace();
    static const CharacterSet& newline();
    static const CharacterSet& whitespaceAndNewline();
    static const CharacterSet& xmlAllowed();
    static const CharacterSet& alphanumeric();
    static const CharacterSet& decimalDigits();
    static const CharacterSet& letters();
    static const CharacterSet& urlPathAllowed();
    static const CharacterSet& urlQueryAllowed();
    static const CharacterSet& urlHostAllowed();
    static const CharacterSet& urlFragmentAllowed();
    // ASCII letters and digits only.
    static const CharacterSet& asciiAlphanumeric();

    static CharacterSet withCharactersInString(const QString& chars);
    explicit CharacterSet(std::function<bool(char32_t)> predicate);

    bool contains(char32_t c) const { return predicate_(c); }
    CharacterSet inverted() const;
    CharacterSet unionWith(const CharacterSet& other) const;

private:
    std::function<bool(char32_t)> predicate_;
};

}  // namespace platform
