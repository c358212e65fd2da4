#pragma once

#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Geometry.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// String operations with the original platform's semantics. Every index,
// length and range is in UTF-16 code units.
namespace platform::strings {

enum SearchOption : unsigned {
    Literal = 0,
    CaseInsensitive = 1,
    Backwards = 4,
    Anchored = 8,
};

// First (or last, with Backwards) occurrence of needle inside searchRange;
// Range::notFound() when absent or the needle is empty.
Range rangeOfString(const QString& haystack, const QString& needle, unsigned options = Literal);
Range rangeOfString(const QString& haystack, const QString& needle, unsigned options, Range searchRange);
// First character of the set within the range, or not found.
Range rangeOfCharacterFromSet(const QString& s, const CharacterSet& set, unsigned options = Literal);

// Literal, case-sensitive replacement of every non-overlapping occurrence, left to right.
QString replacingOccurrences(const QString& s, const QString& target, const QString& replacement);

QString trimming(const QString& s, const CharacterSet& set);
QString trimmingWhitespaceAndNewlines(const QString& s);
// Splits at every character of the set, each one separately, keeping empty pieces.
QStringList componentsSeparatedByCharacters(const QString& s, const CharacterSet& set);
QStringList componentsSeparatedByString(const QString& s, const QString& separator);
// Removes every character of the set.
QString removingCharacters(const QString& s, const CharacterSet& set);
// True when every character is in the set ("" answers true).
bool consistsOfCharacters(const QString& s, const CharacterSet& set);

// Words by language-aware boundaries; a word is a segment that holds a letter,
// a digit or an ideograph. "hello, world" has 2 words.
void enumerateWords(const QString& s, const std::function<void(Range)>& visit);
int numberOfWords(const QString& s);

// NSString intValue: leading whitespace and newlines skipped, an optional sign,
// decimal digits, the rest ignored; 0 without digits; saturating on overflow.
int intValue(const QString& s);
qint64 longLongValue(const QString& s);
// NSString doubleValue/floatValue: leading number in C syntax, 0 when none.
double doubleValue(const QString& s);
float floatValue(const QString& s);
// NSString boolValue: skips whitespace and leading zeros... YES on "Y", "y",
// "T", "t" or a digit 1-9 after an optional sign and zeros.
bool boolValue(const QString& s);

// NSScanner scanInt: from *position, skips whitespace and newlines, optional
// sign, at least one digit (else fails, position kept), saturates; the
// position moves past what was read.
std::optional<int> scanInt(const QString& s, qsizetype* position = nullptr);
// NSScanner scanHexInt: optional "0x"/"0X", hex digits up to the first other
// character; nothing readable answers nothing.
std::optional<unsigned int> scanHexInt(const QString& s, qsizetype* position = nullptr);

QString uppercase(const QString& s);
QString lowercase(const QString& s);
// Upper-cases only the first character, leaving the rest as it is.
QString capitalizingFirstLetter(const QString& s);
// NSString capitalizedString: in every word (a run between whitespace and
// newline characters) the first character becomes title case and the rest
// lower case: "mARY o'neil" gives "Mary O'neil".
QString capitalizedString(const QString& s);

// Percent encoding of UTF-8 bytes: every character outside the allowed set
// becomes %XX (upper-case hex) per byte.
QString percentEncoded(const QString& s, const CharacterSet& allowed);
// Nothing when an escape is malformed or the bytes are not UTF-8.
std::optional<QString> percentDecoded(const QString& s);

// Strict UTF-8 decoding: nothing for invalid input. A leading byte-order mark
// is kept as U+FEFF, as the original decoder keeps it.
std::optional<QString> decodeUtf8(const QByteArray& bytes);

// Standard Base64 (RFC 4648, "=" padding, no line breaks).
QString base64Encoded(const QByteArray& data);

}  // namespace platform::strings
