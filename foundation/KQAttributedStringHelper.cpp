#include "foundation/KQAttributedStringHelper.h"

#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Strings.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/text/TextMeasurer.h"

#include <limits>
#include <vector>

using platform::AttributedString;
using platform::Color;
using platform::Dictionary;
using platform::Font;
using platform::Range;
using platform::Value;

namespace {

// The rule for one run's attributes: its font's name at the size ("Helvetica
// Neue" without a font) and the colour; every other attribute stays.
Dictionary unifiedAttributes(const Dictionary& attributes, float size, const Color& color)
{
    const Font* font = attributes.value(platform::NSFontAttributeName).as<Font>();
    const QString name = font ? font->fontName() : QStringLiteral("Helvetica Neue");
    Dictionary changed = attributes;
    changed.setObject(platform::NSFontAttributeName, Font::fontWithName(name, size));
    changed.setObject(platform::NSForegroundColorAttributeName, color);
    return changed;
}

// Only the last few distinct attributes are looked for: a file's texts take
// theirs from a handful, and a long list would cost more than it saves.
constexpr size_t kUnifiedAttributesKept = 8;

}  // namespace

AttributedString KQAttributedStringHelper::unifyAttributedStringStyle(const AttributedString& text, float size,
                                                                      const Color& color)
{
    return UnifiedAttributes(size, color).unify(text);
}

KQAttributedStringHelper::UnifiedAttributes::UnifiedAttributes(float size, const Color& color)
    : size_(size), color_(color)
{
}

const Dictionary& KQAttributedStringHelper::UnifiedAttributes::restyled(const Dictionary& attributes)
{
    for (const auto& [from, to] : seen_)
        if (from.sharesStorageWith(attributes))
            return to;
    if (seen_.size() >= kUnifiedAttributesKept)
        seen_.erase(seen_.begin());
    seen_.emplace_back(attributes, unifiedAttributes(attributes, size_, color_));
    return seen_.back().second;
}

AttributedString KQAttributedStringHelper::UnifiedAttributes::unify(const AttributedString& text)
{
    // The rule depends only on a character's attributes, so it is applied
    // once per run, and the result is built in one pass.
    std::vector<platform::AttributeRun> runs;
    runs.reserve(text.runs().size());
    for (const platform::AttributeRun& run : text.runs())
        runs.push_back({run.length, restyled(run.attributes)});
    AttributedString unified = AttributedString::withRuns(text.string(), std::move(runs)).value_or(text);
    unified.setMutable(true);
    return unified;
}

platform::Size KQAttributedStringHelper::stringSize(const AttributedString& text, float width, float height)
{
    if (text.length() == 0)
        return platform::Size{0, 0};
    return platform::TextMeasurer::sizeInBox(text, platform::Size{width, height});
}

float KQAttributedStringHelper::calcAttributedStringSize_forWidth(const AttributedString& text, float width)
{
    return static_cast<float>(stringSize(text, width, std::numeric_limits<float>::max()).height);
}

float KQAttributedStringHelper::calcAttributedStringSize_forHeight(const AttributedString& text, float height)
{
    return static_cast<float>(stringSize(text, std::numeric_limits<float>::max(), height).width);
}

QString KQAttributedStringHelper::normalizeString(const QString& string)
{
    return platform::strings::trimmingWhitespaceAndNewlines(string);
}

AttributedString KQAttributedStringHelper::normalizeAttributedString(const AttributedString& text)
{
    const platform::CharacterSet& whitespace = platform::CharacterSet::whitespaceAndNewline();
    const QString& string = text.string();
    qint64 start = 0;
    qint64 end = string.size();
    while (start < end && whitespace.contains(string.at(start).unicode()))
        ++start;
    while (end > start && whitespace.contains(string.at(end - 1).unicode()))
        --end;
    return text.attributedSubstringFromRange(Range{start, end - start}).mutableCopy();
}

unsigned long KQAttributedStringHelper::numberOfWordsInString(const QString& string)
{
    return static_cast<unsigned long>(platform::strings::numberOfWords(string));
}
