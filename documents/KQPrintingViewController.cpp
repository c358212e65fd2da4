/*
 * Stacks a title, the printed items' blocks and a category legend from top to bottom in a new
 * print view. A running y carries the position: each part is placed at y, and its height moves y
 * on for the next. The editor supplies the items, zoom, filter and hoisting state, and receives
 * the new view and title field. The print view starts with height 0 and gets its real size once
 * the legend has been placed. Paper width and scaling must be set beforehand, as both start from
 * defaults and the width default is 0.
 */
#include "documents/KQPrintingViewController.h"

#include "accessories/KQCategoriesSymbolTextView.h"
#include "documents/KQPrintingEditor.h"
#include "documents/printing/KQPrintView.h"
#include "documents/printing/KQPrintingItemView.h"
#include "foundation/KQColorHelper.h"
#include "foundation/ui/WhiteBackView.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/text/TextMeasurer.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextView.h"

#include <algorithm>

using platform::AttributedString;
using platform::Rect;

namespace {

constexpr double TitleX = 36;
constexpr double TitleY = 20;
constexpr double TitleRightMargin = 15;
constexpr double TitleHeight = 23;
constexpr double LegendRowHeight = 15;
constexpr double LegendRowStep = 21;
constexpr double LegendWrapGrowth = 22;
constexpr double LegendLabelHeight = 14;
constexpr double LegendGap = 40;

// The localized placeholder text counts as no title, so it is not printed.
bool outlineHasTitle(const QString& title)
{
    return !title.isEmpty() && title != platform::localized("Add a title");
}

// Folding is tested first, so an invisible item is dropped unless folded items are included, even
// inside the hoisted branch.
bool itemPrints(const KQPrintingEditor& editor, const KQPrintingEditor::ItemPtr& item, bool includeFolded)
{
    if (!item->itemIsVisible() && !includeFolded)
        return false;
    const auto hoisted = editor.hoistedItem();
    if (!editor.categoriesFilterActive() && !hoisted)
        return true;
    // Items below the hoisted one print even when they are marked hidden; other items, with a
    // filter or hoisting on, print only if not hidden.
    if (hoisted) {
        const auto supers = editor.getSuperItemsOfSubitem(item);
        if (std::find(supers.begin(), supers.end(), hoisted) != supers.end())
            return true;
    }
    return !item->itemIsHidden();
}

// At a layout width of 500 the field is 500 - 36 - 15 = 449 wide. With a category filter on, the
// title is followed by a colon and the filter's header in bold, scaled by the zoom.
std::shared_ptr<platform::TextView> makeTitleField(const KQPrintingEditor& editor, double width, float zoom)
{
    auto field = std::make_shared<platform::TextView>(Rect(TitleX, TitleY, width - TitleX - TitleRightMargin, TitleHeight));
    field->setDrawsBackground(false);
    field->setFocusRingType(1);
    AttributedString title = editor.getTitleAttributedWithZoom(true);
    if (editor.categoriesFilterActive()) {
        const platform::Dictionary bold{{platform::NSFontAttributeName,
                                         platform::Value(platform::Font::fontWithName(
                                             QStringLiteral("Helvetica Neue Bold"), 18.0 * zoom))}};
        title.appendAttributedString(AttributedString(QStringLiteral(": ") + editor.categoriesHeaderTitle(), bold));
    }
    field->textStorage()->setAttributedString(title);
    field->setTextColor(platform::Color::blackColor());
    return field;
}

// The legend of the categories in use, wrapped into rows that fit the
// layout width.
std::shared_ptr<WhiteBackView> makeLegend(const KQPrintingEditor& editor, double width, double paperWidth,
                                          bool includeFolded)
{
    auto footer = std::make_shared<WhiteBackView>(Rect(0, 0, width, LegendRowHeight));
    footer->setAutoresizingMask(platform::AutoresizingMask::WidthSizable);
    const auto& items = editor.outlineItemList();
    // The legend lines up with the first item's base indent, or with 0 in an empty outline.
    const double baseIndent = items.empty() ? 0.0 : double(items.front()->baseLayerIndent_Indicator());
    double x = baseIndent + 2;
    double rowY = 0;
    const platform::Font font = platform::Font::fontWithName(QStringLiteral("Helvetica"), 12);
    const platform::Array categories = editor.categoriesArray();
    for (qsizetype c = 0; c < categories.size(); ++c) {
        // A category's position in the array serves as its id, so the array must stay in id order.
        const int id = int(c);
        // The count follows the folded setting, so categories found just on folded items are
        // listed only when those items may print.
        const int used = includeFolded ? editor.numberOfItemsWithCategory(id)
                                       : editor.numberOfItemsVisibleWithCategory(id);
        if (used <= 0)
            continue;
        const platform::Dictionary& record = categories.at(c).dictionary();
        const QString name = record.value(QStringLiteral("name")).string();
        auto label = std::make_shared<KQCategoriesSymbolTextView>();
        label->setWantsLayer(false);
        label->setSelectable(true);
        label->setVerticallyResizable(false);
        label->setFont(font);
        label->setString(name);
        label->setAlignment(platform::TextAlignment::Center);
        const platform::Color color = editor.categoryColorForId(record.value(QStringLiteral("colorId")));
        label->setColor_textColor(color, KQColorHelper::darkerColorForColor(color));
        const double t = platform::TextMeasurer::size(
                             AttributedString(name, {{platform::NSFontAttributeName, platform::Value(font)}}))
                             .width;
        // Starts a new row when the label would not fit. Two wraps put the third row at y = 42 and
        // the footer height at 15 + 2 * 22 = 59, enough for a label ending at 42 + 14 = 56.
        if (t + x + 14 > width) {
            x = baseIndent;
            rowY += LegendRowStep;
            footer->setFrameSize({paperWidth, footer->frame().size.height + LegendWrapGrowth});
        }
        label->setFrame(Rect(x, rowY, t + 16, LegendLabelHeight));
        footer->addSubview(label);
        // A name 40 wide gives a label of 56, and the next label starts 8 after it.
        x += label->frame().size.width + 8;
    }
    return footer;
}

}  // namespace

// The controller holds the editor weakly, so the caller must keep the editor alive until the
// layout is done.
std::shared_ptr<KQPrintingViewController> KQPrintingViewController::initWithEditor(
    const std::shared_ptr<KQPrintingEditor>& editor)
{
    return std::make_shared<KQPrintingViewController>(editor);
}

void KQPrintingViewController::drawPrintingView()
{
    const auto ed = editor();
    if (!ed)
        return;
    const float width = paperWidth_ * scaling_;
    const double W = double(width);
    const double z = double(ed->textSizeZoomfactor());
    auto printView = std::make_shared<KQPrintView>(Rect(0, 0, W, 0));
    ed->setPrintView(printView);

    const bool hasTitle = outlineHasTitle(ed->getTitle());
    double y = hasTitle ? 23 : 15;
    if (hasTitle && ed->hasTitleField()) {
        auto field = makeTitleField(*ed, W, float(z));
        ed->setPrintingTitleTextField(field);
        printView->addSubview(field);
        // With zoom 1 and a field 22 high, y becomes 23 + 10 + 22 = 55, and the shared step below
        // makes it 65. Without a title the items start at 15 + 10 = 25.
        y += 10 * z + field->intrinsicContentSize().height;
    } else if (auto old = ed->printingTitleTextField()) {
        // A field from an earlier layout is taken out of its view when this layout makes none.
        old->removeFromSuperview();
    }
    y += 10 * z;

    for (const auto& item : ed->outlineItemList()) {
        if (!itemPrints(*ed, item, includeFolded_))
            continue;
        // The redraw comes before the block is fetched and measured, since y advances by the
        // block's height. An item without a block takes no space.
        item->redrawPrintingViewForWidth_includeImages(width, includeImages_);
        const auto block = item->printingItemView();
        if (!block)
            continue;
        // The block may still sit in the print view of an earlier layout.
        block->removeFromSuperview();
        block->setFrameOrigin({0, y});
        printView->addSubview(block);
        y += block->frame().size.height;
    }

    auto footer = makeLegend(*ed, W, double(paperWidth_), includeFolded_);
    footer->setFrameOrigin({0, y + LegendGap});
    printView->addSubview(footer);
    // The gap is counted again because y was not advanced for the legend. With y = 165 and a
    // legend 15 high, the view is 165 + 15 + 40 = 220 high.
    printView->setFrameSize({W, y + footer->frame().size.height + LegendGap});
}
