/*
 * Builds a synthetic outline document in memory, with contents that depend solely on the requested
 * item count, so repeated runs measure the same data. One helper turns plain text into styled
 * text; the other calls it for the title and for the text and note of each item, then wraps the
 * item array and the document settings in a single Value. A caller that needs the dictionary
 * itself unwraps it with dictionary().
 */
#pragma once

// The generated document dictionaries the benchmarks load, save and preview:
// the 15 keys of a saved document and items with attributed texts and notes.
#include "platform/core/base/Value.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"

inline platform::AttributedString kqBenchStyled(const QString& text, double size)
{
    using namespace platform;
    // Font and colour are the same for each caller; size alone varies: 18 for the title, 14 for
    // item text, 12 for notes.
    return AttributedString(text, Dictionary{{NSFontAttributeName, Font::fontWithName(QStringLiteral("Helvetica Neue"), size)},
                                             {NSForegroundColorAttributeName, Color::blackColor()}});
}

inline platform::Value kqGeneratedDocument(int items)
{
    using namespace platform;
    Array content;
    content.reserve(items);
    for (int i = 0; i < items; ++i) {
        const QString text = QStringLiteral("Item %1: a line of an outline with a few words").arg(i);
        // Items 0, 4, 8 and so on get a note; the rest carry a null string, which is still styled
        // below so that the set of keys stays the same for each item.
        const QString note = i % 4 == 0 ? QStringLiteral("A note for item %1").arg(i) : QString();
        // The remainders vary the items without randomness: item 21 gets layer 1, category 9 and a
        // checked box, while item 22 gets layer 2, category -1 and an unchecked one. Layers climb
        // from 0 to 4 and then drop back to 0.
        content.append(Dictionary{{"index", Value::int32(i)},
                                  {"layer", Value::int32(i % 5)},
                                  {"itemText", text},
                                  {"itemTextAttributed", Value(kqBenchStyled(text, 14))},
                                  {"notesText", note},
                                  {"notesTextAttributed", Value(kqBenchStyled(note, 12))},
                                  {"category", Value::int32(i % 11 - 1)},
                                  {"isChecked", Value::boolean(i % 3 == 0)},
                                  {"subitemsHidden", Value::boolean(false)},
                                  {"itemGroupLocked", Value::boolean(false)},
                                  {"imageAttachments", Array{}},
                                  {"imageAttachmentTypes", Array{}},
                                  {"imageAttachmentScales", Array{}}});
    }
    // With zero items the loop adds nothing, and the document still has its full set of keys
    // around an empty outlineContent.
    return Value(Dictionary{
        {"createdWithVersion", Value::uint32(300)},
        {"containsAttributedStrings", Value::boolean(true)},
        {"title", "Benchmark"},
        {"titleAttributed", Value(kqBenchStyled(QStringLiteral("Benchmark"), 18))},
        {"outlineContent", content},
        {"quickStats", Array{"items", "words"}},
        {"quickStatsData", Dictionary{{"time", Value::int32(0)}}},
        {"showCheckboxes", Value::boolean(true)},
        {"enableGuidelines", Value::boolean(false)},
        {"docWindowAttributes", Dictionary{}},
        {"theme", Value::uint32(0)},
        {"opmlExportAttributes", Dictionary{{"path", ""}, {"noteOption", Value::int8(0)}}},
        {"pdfExportAttributes", Dictionary{{"path", ""}, {"includeFolded", Value::boolean(false)}}},
    });
}
