/*
 * Lays out an item as a block for the printed page, in views separate from those on screen. One
 * method does the work in two passes: it first fills and sizes text, note and pictures from the
 * top down to find the block's height, then places them measured from the bottom edge. Separator
 * tiles and the category shape come last, since they need the finished sizes. The views are
 * created on the first redraw and reused later, except for pictures and tiles, which are made anew
 * each time. The getters answer with null, an empty list or zero while there is nothing to give.
 */
#include "items/KQItemViewController.h"

#include "documents/printing/KQPrintingItemView.h"
#include "foundation/KQAttributedStringHelper.h"
#include "items/KQItemCategories.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "platform/core/base/Format.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextView.h"

using platform::AttributedString;
using platform::Color;
using platform::Image;
using platform::ImageView;
using platform::Rect;
using platform::Size;

// The print views live apart from the row's views: the printing controller
// moves the block from one print view to the next, and nothing on screen
// ever shows them.
struct KQItemViewController::PrintViews {
    std::shared_ptr<KQPrintingItemView> itemView;
    std::shared_ptr<platform::TextView> textView;
    std::shared_ptr<ImageView> indicator;
    std::shared_ptr<platform::TextView> notesTextView;
    std::vector<std::shared_ptr<ImageView>> imageViews;
    std::vector<std::shared_ptr<ImageView>> dottedLineImageViews;
    // Where the next separator tile would begin; 0 when the line is switched off.
    int dottedLineDrawnWidth = 0;
    // Comes only from setPrintingBtnCheckbox; the layout below neither creates nor places it.
    std::shared_ptr<platform::Button> checkbox;
};

namespace {

const QString CheckMarkSuffix = QStringLiteral("  \u2714");
const QString SeparatorTileName = QStringLiteral("dottedLinePartLight_print");
constexpr int DeepestMarkLevel = 4;
constexpr double SeparatorTileAlpha = 0.9;

// A missing view takes part in the layout as an all-zero frame.
Rect frameOf(const std::shared_ptr<platform::View>& view)
{
    return view ? view->frame() : Rect();
}

// A missing resource is an image of size zero.
Image namedImage(const QString& name)
{
    return Image::named(name).value_or(Image());
}

std::shared_ptr<ImageView> scalingImageView(const Image& image)
{
    auto view = std::make_shared<ImageView>();
    view->setImageScaling(platform::ImageScaling::ProportionallyUpOrDown);
    view->setImage(image);
    return view;
}

void setStorage(platform::TextView& view, const AttributedString& text)
{
    auto storage = view.textStorage();
    storage->beginEditing();
    storage->setAttributedString(text);
    storage->endEditing();
}

// Emptying the list alone would not take the views out of the block, so each is removed from it
// first.
void removeAll(std::vector<std::shared_ptr<ImageView>>& views)
{
    for (const auto& view : views)
        view->removeFromSuperview();
    views.clear();
}

}  // namespace

// Can be called again with another width or zoom: whatever depends on them is computed afresh from
// the item's current state.
void KQItemViewController::redrawPrintingViewForWidth_includeImages(float width, bool includeImages)
{
    auto ed = editor();
    // An item that is not part of an editor prints at its own size.
    const double z = ed ? double(ed->textSizeZoomfactor()) : 1.0;
    const float W = width;
    const float L = float(layer_);
    const float D = indentationDepth_;
    const float bT = baseLayerIndent_TextView_;
    const float bI = baseLayerIndent_Indicator_;
    const float sR = spaceRight_TextView_;
    const float sT = spaceTop_TextView_;
    const float sI = spaceTop_Indicator_;
    const float fS = frameSpaceHeight_;
    const float sN = spaceItemTxtNotes_;

    // The left edge of the text. With layer 2, a depth of 20 and a base indent of 30 it is 70.
    float X = L * D + bT;
    if (!printViews_)
        printViews_ = std::make_shared<PrintViews>();
    PrintViews& print = *printViews_;
    // Tested apart from printViews_, because setPrintingBtnCheckbox can create the struct while
    // these views are still missing.
    if (!print.itemView) {
        print.itemView = std::make_shared<KQPrintingItemView>();
        print.textView = std::make_shared<platform::TextView>();
        print.textView->setDrawsBackground(false);
        print.indicator = std::make_shared<ImageView>();
        print.itemView->addSubview(print.textView);
        print.itemView->addSubview(print.indicator);
    }
    KQPrintingItemView& block = *print.itemView;

    // Text, with the check mark spelled out: a printed page has no checkbox.
    AttributedString text = getAttributedItemStringWithZoom(true);
    if (isChecked_ && showCheckbox_) {
        // The mark is scaled by hand to match the zoomed text: a 12 point font at zoom 1.5 gives
        // 18.
        const float markSize = float((textView_ ? textView_->font() : itemTextFont()).pointSize() * z);
        text.appendAttributedString(KQAttributedStringHelper::unifyAttributedStringStyle(
            AttributedString(CheckMarkSuffix), markSize, Color::blackColor()));
    }
    setStorage(*print.textView, text);
    // Must follow setStorage, since the new text brings its own colours with it.
    print.textView->setTextColor(Color::blackColor());

    // Level mark; every level past the deepest picture shares it.
    const int markLevel = layer_ <= DeepestMarkLevel ? layer_ : DeepestMarkLevel;
    // Layer 2 uses the picture "2_print", while layer 7 falls back to "4_print".
    print.indicator->setImage(namedImage(platform::format(QStringLiteral("%i_print"), markLevel)));
    print.indicator->setImageScaling(platform::ImageScaling::ProportionallyUpOrDown);
    const float markSide = float(9 * z);
    print.indicator->setFrameSize(Size{markSide, markSide});
    // The limit is the first hidden level: with 3, layers 0 to 2 show their mark and 3 and deeper
    // don't. The live indicator's limit goes before the stored one.
    print.indicator->setHidden((indicator_ ? indicator_->hiddenFromLevel() : hideIndicatorsFromLevel_) <= long(layer_));

    // For a width of 500, a left edge of 70 and 10 free on the right, text and note get 420.
    const float TW = W - X - sR;
    float y = sT;

    // Empty text takes the height of the text view on screen, or 0 if that view doesn't exist.
    // Other text is measured at the print width, so it may wrap differently from the screen.
    const float TH = text.string().isEmpty() ? float(frameOf(textView_).height())
                                             : calcAttributedStringSize_forWidth(text, TW);
    print.textView->setFrameSize(Size{TW, TH});
    y += TH;

    float NH = 0;
    if (hasNote()) {
        if (!print.notesTextView) {
            print.notesTextView = std::make_shared<platform::TextView>();
            print.notesTextView->setDrawsBackground(false);
        }
        // A note view that an earlier redraw took out has no superview, so this test also brings
        // it back when the item has a note again.
        if (print.notesTextView->superview().get() != &block)
            block.addSubview(print.notesTextView);
        const AttributedString note = getAttributedNoteStringWithZoom();
        setStorage(*print.notesTextView, note);
        if (ed && ed->useHighContrastNotes())
            print.notesTextView->setTextColor(Color::blackColor());
        NH = calcAttributedStringSize_forWidth(note, TW);
        print.notesTextView->setFrameSize(Size{TW, NH});
        y = float(y + sN * z);
        y += NH;
    } else if (print.notesTextView) {
        // Only taken out of the block; the view is kept for a later note.
        print.notesTextView->removeFromSuperview();
    }

    // Adds nothing at zoom 1 and 10 at zoom 1.5. TW was computed before this, so the shift moves
    // text, note and pictures but leaves the text width alone.
    X = float(X + (20 * z - 20));
    removeAll(print.imageViews);

    if (includeImages) {
        const float gap = float(5 * z);
        y += gap;
        const float A = W - X;
        for (size_t i = 0; i < getAttachedImagesData().size(); ++i) {
            // Data that is no image has nothing to print and takes no room.
            const std::optional<Image> image = Image::fromData(getAttachedImagesData()[i]);
            // The width test also guards the division by pw further down. The index still counts a
            // skipped entry, so later pictures keep their own scale.
            if (!image || !image->isValid() || image->pixelsWide() <= 0)
                continue;
            const float pw = float(image->pixelsWide());
            const float ph = float(image->pixelsHigh());
            const float scale = i < getAttachedImagesScales().size() ? getAttachedImagesScales()[i] : 1.0f;
            const double s = double(scale) * z;
            auto view = scalingImageView(*image);
            // A picture wider than the space is shrunk in proportion. With A = 400, a 1000 by 500
            // picture at scale 0.5 and zoom 1 would be 500 wide, so it prints at 400 by 200.
            if (pw * s > A)
                view->setFrameSize(Size{A, A * ph / pw});
            else
                view->setFrameSize(Size{float(pw * s), float(ph * s)});
            block.addSubview(view);
            print.imageViews.push_back(view);
            y = float(y + view->frame().height());
            y += gap;
        }
    }

    // All heights have been added up by now. Nothing can be placed earlier, because each position
    // below is counted from H.
    const float H = float(y + fS * z);
    block.setFrameSize(Size{W, H});

    // Positions, measured up from the block's bottom edge.
    const float markHeight = float(print.indicator->frame().height());
    print.indicator->setFrameOrigin({L * D + bI + 8, H - sI - markHeight - 5});
    // An origin is a view's lower edge, so the text's own height is subtracted as well. With H =
    // 100, a top space of 5, a text height of 20 and zoom 1 it is 75. The last term adds 3 at zoom
    // 1.5.
    const float TY = float(H - sT - TH + (6 * z - 6));
    print.textView->setFrameOrigin({X, TY});
    // Without a note NH is 0, and this is simply the line the pictures hang from.
    const float NY = TY - sN - NH - 4;
    if (print.notesTextView)
        print.notesTextView->setFrameOrigin({X, NY});
    float hanging = 0;
    for (const auto& view : print.imageViews) {
        // Gap and height are added before placing, as the origin is the lower edge. At zoom 1,
        // pictures 50 and 30 high go to NY - 55 and NY - 90.
        hanging = float(hanging + 5 * z + view->frame().height());
        view->setFrameOrigin({X, NY - hanging});
    }

    // Separator tiles, laid anew each time so a second print has one row.
    removeAll(print.dottedLineImageViews);
    print.dottedLineDrawnWidth = int(bI);
    if (drawSeperatorLine_) {
        const Image tile = namedImage(SeparatorTileName);
        const Size tileSize = tile.size();
        // Tiles are laid until the right edge is reached, and the last may stick out. From 10 with
        // tiles 40 wide and a width of 100 they start at 10, 50 and 90, and the drawn width ends
        // at 130.
        while (W > float(print.dottedLineDrawnWidth)) {
            const int next = int(print.dottedLineDrawnWidth + tileSize.width);
            // A tile without width (its picture missing) would never reach the edge.
            if (next <= print.dottedLineDrawnWidth)
                break;
            auto view = std::make_shared<ImageView>(Rect(print.dottedLineDrawnWidth, 1, tileSize.width, tileSize.height));
            view->setImage(tile);
            view->setAlphaValue(SeparatorTileAlpha);
            block.addSubview(view);
            print.dottedLineImageViews.push_back(view);
            print.dottedLineDrawnWidth = next;
        }
    } else {
        print.dottedLineDrawnWidth = 0;
    }

    // Category: an id the categories no longer have (they changed since it
    // was set) prints no shape rather than reading past their end.
    std::optional<Color> color;
    auto categories = ed ? ed->categoriesController() : nullptr;
    // A negative id means the item has no category.
    if (categoryID_ >= 0 && categories) {
        const platform::Array records = categories->categoriesArray();
        if (categoryID_ < records.size())
            color = categories->categoryColorForId(records.at(categoryID_)[QStringLiteral("colorId")]);
    }
    // Set even when there is no colour, so that the one from an earlier redraw doesn't stay on the
    // reused block.
    block.setCategoryColor(color);
    // Both frames are read only now that size and origin are final.
    const Rect I = print.indicator->frame();
    const Rect T = print.textView->frame();
    // The shape surrounds mark and text: it starts 6 to the left of the mark and reaches 4 below
    // and 4 above the text. Note and pictures play no part in its size.
    block.setCategoryShapeRect(Rect(I.origin.x - 6, T.origin.y - 4, T.width() + I.width() + 11, T.height() + 8));
}

// Null until the first redraw, even if a checkbox was set before it.
std::shared_ptr<KQPrintingItemView> KQItemViewController::printingItemView() const
{
    return printViews_ ? printViews_->itemView : nullptr;
}

std::shared_ptr<platform::TextView> KQItemViewController::printingTextView() const
{
    return printViews_ ? printViews_->textView : nullptr;
}

std::shared_ptr<ImageView> KQItemViewController::printingIndicator() const
{
    return printViews_ ? printViews_->indicator : nullptr;
}

std::shared_ptr<platform::TextView> KQItemViewController::printingNotesTextView() const
{
    return printViews_ ? printViews_->notesTextView : nullptr;
}

const std::vector<std::shared_ptr<ImageView>>& KQItemViewController::printImageViews() const
{
    // A shared empty list, so the returned reference is valid without any print views.
    static const std::vector<std::shared_ptr<ImageView>> none;
    return printViews_ ? printViews_->imageViews : none;
}

const std::vector<std::shared_ptr<ImageView>>& KQItemViewController::dottedLineImageViewsPrinting() const
{
    static const std::vector<std::shared_ptr<ImageView>> none;
    return printViews_ ? printViews_->dottedLineImageViews : none;
}

int KQItemViewController::dottedLineDrawnWidthPrinting() const
{
    return printViews_ ? printViews_->dottedLineDrawnWidth : 0;
}

std::shared_ptr<platform::Button> KQItemViewController::printingBtnCheckbox() const
{
    return printViews_ ? printViews_->checkbox : nullptr;
}

void KQItemViewController::setPrintingBtnCheckbox(const std::shared_ptr<platform::Button>& button)
{
    // A checkbox may arrive before the first redraw, so the struct is created here if needed; the
    // redraw then adds its views to the same one.
    if (!printViews_)
        printViews_ = std::make_shared<PrintViews>();
    printViews_->checkbox = button;
}
