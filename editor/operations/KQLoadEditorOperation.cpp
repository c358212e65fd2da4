/*
 * Applies a stored document dictionary to the editor in a fixed order. Window size and the item
 * count for the activity indicator are read from the dictionary as given; everything later reads
 * the patched copy. Title, categories, items, display settings and statistics follow, the
 * statistics last so that they are computed with the items in place. Missing or mistyped values
 * fall back to empty or off, or are skipped, so the load runs through and answers true.
 */
#include "editor/operations/KQLoadEditorOperation.h"

#include "documents/KQOutlinePatcher.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQQuickStatsService.h"
#include "editor/KQTitleTextField.h"
#include "items/KQItemCategories.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/views/Window.h"

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Every value comes from a file: one of another kind than its key's reads
// as absent.

namespace {

const Value& valueFor(const Dictionary& dict, const char* key)
{
    return dict.value(QString::fromLatin1(key));
}

// True only for a stored number that converts to true; a missing key or a text value reads as off.
bool flag(const Dictionary& dict, const char* key)
{
    const Value& v = valueFor(dict, key);
    return v.isNumber() && v.boolValue();
}

}  // namespace

// Width decides whether anything changes: without a numeric one above 0 the frame is left alone. A
// stored 600 by 0 gives a width of 600 at the present height.
void KQLoadEditorOperation::applyWindowSize(KQEditorViewController& editor) const
{
    const Value& attributes = valueFor(dataDict_, "docWindowAttributes");
    auto window = editor.docWindow();
    if (!window || !attributes.isDictionary())
        return;
    const Value& width = valueFor(attributes.dictionary(), "width");
    if (!width.isNumber())
        return;
    const Value& height = valueFor(attributes.dictionary(), "height");
    platform::Rect frame = window->frame();
    frame.size.width = width.floatValue();
    // A window of no height could not be used: without a stored height the
    // window keeps its own.
    if (height.isNumber() && height.floatValue() > 0)
        frame.size.height = height.floatValue();
    if (frame.size.width > 0) {
        window->setFrame(frame, true);
        window->display();
    }
}

bool KQLoadEditorOperation::executeOn(KQEditorViewController& editor)
{
    editor_ = editor.sharedAs<KQEditorViewController>();
    applyWindowSize(editor);

    const Value& givenContent = valueFor(dataDict_, "outlineContent");
    // Strictly above the threshold: 200 items load without the indicator, 201 show it. The pause
    // comes before the patching and loading, so that the indicator can be drawn first.
    if (givenContent.isArray() && givenContent.array().size() > IndicatorThreshold) {
        editor.showActivityIndicatorModal(true);
        editor.pauseLoadingForDrawing(0.05);
    }

    // Held for the rest of the method, because references taken from it, such as content, are read
    // much later.
    const Dictionary dict = KQOutlinePatcher::checkAndPatchOutlineDict(dataDict_);
    const Value& content = valueFor(dict, "outlineContent");
    const Value& attributes = valueFor(dict, "docWindowAttributes");
    const bool checkboxes = flag(dict, "showCheckboxes");
    const bool floats = attributes.isDictionary() && flag(attributes.dictionary(), "windowFloats");

    // The attributed title whenever the key is there, whatever its value.
    if (dict.contains(QStringLiteral("containsAttributedStrings"))) {
        // A value of another kind gives null and so an empty title; the plain title is not tried
        // instead.
        const auto* title = valueFor(dict, "titleAttributed").as<platform::AttributedString>();
        editor.setTitleAttributed_RegisterUndo_AcceptEmptyString(title ? *title : platform::AttributedString(), false,
                                                                 false);
    } else {
        const Value& title = valueFor(dict, "title");
        editor.setTitle_RegisterUndo_AcceptEmptyString(title.isString() ? title.string() : QString(), false, false);
    }
    if (auto field = editor.titleTextField())
        if (field->string() != platform::localized(QStringLiteral("Add a title")))
            field->greyOut_animated(false, false);

    if (auto categories = editor.categoriesController()) {
        // Colours are device RGB already on this platform: the conversion
        // to generic RGB keeps them as they are.
        const Value& colors = valueFor(dict, "categoryColors");
        if (colors.isArray())
            categories->setCustomCategoryColors(colors.array());
        const Value& records = valueFor(dict, "categories");
        if (records.isArray())
            categories->loadFromCategoryArray(records.array());
    }

    // Without a usable array an empty one is loaded, rather than the call being skipped.
    editor.loadOutlineData(content.isArray() ? content.array() : Array());

    editor.showCheckboxes(checkboxes);
    editor.makeWindowFloatOnTop(floats);

    if (auto stats = editor.quickStatsController()) {
        const Value& names = valueFor(dict, "quickStats");
        if (names.isArray())
            stats->addStatsFromArray(names);
        const Value& data = valueFor(dict, "quickStatsData");
        if (data.isDictionary())
            stats->loadDataFromDict(data);
        // Dropped after the names and data are in and before the update, so that no figure cached
        // earlier is reused.
        stats->invalidateCache();
        stats->updateAllStats();
    }
    return true;
}
