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

AttributedString KQAttributedStringHelper::unifyAttributedStringStyle(const AttributedString& text, float size,
                                                                      const Color& color)
{
    // The rule depends only on a character's attributes, so it is applied
    // once per run, and the result is built in one pass.
    std::vector<platform::AttributeRun> runs;
    runs.reserve(text.runs().size());
    for (const platform::AttributeRun& run : text.runs()) {
        const Font* font = run.attributes.value(platform::NSFontAttributeName).as<Font>();
        const QString name = font ? font->fontName() : QStringLiteral("Helvetica Neue");
        Dictionary changed = run.attributes;
        changed.setObject(platform::NSFontAttributeName, Font::fontWithName(name, size));
        changed.setObject(platform::NSForegroundColorAttributeName, color);
        runs.push_back({run.length, changed});
    }
    AttributedString unified = AttributedString::withRuns(text.string(), runs).value_or(text);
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
