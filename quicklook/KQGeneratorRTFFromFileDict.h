#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"

#include <memory>

// Renders a document dictionary as the styled text of its preview.
class KQGeneratorRTFFromFileDict {
public:
    // The title, then one line per item: indentation by level, the level's
    // bullet, the text, the note in parentheses, one " <Img.>" per image, the
    // category in brackets and a check mark; all at one size in black (the
    // colour argument is not used).
    static platform::AttributedString exportAsStyledText(const platform::Dictionary& dict, float size,
                                                         const platform::Color& color);
    // The same, but once the text has reached maximumLength characters no
    // further item is rendered: a line of "…" stands for the rest. A file's
    // references can make its items far larger than its bytes (one item
    // listed many times at a deep level), and a preview need not show all.
    static platform::AttributedString exportAsStyledText(const platform::Dictionary& dict, float size,
                                                         const platform::Color& color, qsizetype maximumLength);
    // The text with no attributes.
    static platform::AttributedString stringAttributed(const QString& string);

    // The same text put together item by item, for readers that hand the
    // items over one at a time: begin() with the document (its items are
    // not looked at), then item() for each, then result().
    class Lines {
    public:
        Lines(float size, qsizetype maximumLength);
        ~Lines();
        void begin(const platform::Dictionary& dict);
        void item(const platform::Value& entry);
        platform::AttributedString result();

    private:
        class Text;
        float size_;
        qsizetype maximumLength_;
        std::unique_ptr<Text> text_;
        platform::Array categories_;
        bool hasCategories_ = false;
        bool cut_ = false;
    };
};
