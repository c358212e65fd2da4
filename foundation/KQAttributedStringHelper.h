#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"

#include <QString>

#include <utility>
#include <vector>

// Operations on styled text that many components share. Stateless; safe to
// call from any thread on separate values.
class KQAttributedStringHelper {
public:
    // A copy in one size and one colour: every character keeps its font's name
    // (so its face) at the new size, "Helvetica Neue" where it had no font;
    // every other attribute stays.
    static platform::AttributedString unifyAttributedStringStyle(const platform::AttributedString& text, float size,
                                                                 const platform::Color& color);
    // Attributes already restyled for one size and colour, by the attributes
    // they came from. The texts of a file mostly share their attributes, and
    // restyling those once lets the restyled texts share theirs as well.
    class UnifiedAttributes {
    public:
        UnifiedAttributes(float size, const platform::Color& color);
        platform::AttributedString unify(const platform::AttributedString& text);

    private:
        friend class KQAttributedStringHelper;
        const platform::Dictionary& restyled(const platform::Dictionary& attributes);
        float size_;
        platform::Color color_;
        std::vector<std::pair<platform::Dictionary, platform::Dictionary>> seen_;
    };

    // The space the text takes laid out in a box of that size; an empty last
    // line after a final line break does not count.
    static platform::Size stringSize(const platform::AttributedString& text, float width, float height);
    // The height the text needs at a width.
    static float calcAttributedStringSize_forWidth(const platform::AttributedString& text, float width);
    // The width the text needs at a height.
    static float calcAttributedStringSize_forHeight(const platform::AttributedString& text, float height);

    // Without leading and trailing whitespace and line breaks; inside the
    // text nothing changes.
    static QString normalizeString(const QString& string);
    static platform::AttributedString normalizeAttributedString(const platform::AttributedString& text);

    // Words by the platform's language-aware word boundaries.
    static unsigned long numberOfWordsInString(const QString& string);

    KQAttributedStringHelper() = delete;
};
