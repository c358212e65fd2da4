#include "items/KQItemViewController.h"

#include "foundation/KQOutlineStyle.h"
#include "items/KQItemPlaces.h"
#include "items/KQCategoryLabelView.h"
#include "items/KQCheckboxButton.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemBackView.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQTriangleButton.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/PoolAllocator.h"
#include "platform/core/base/Uuid.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <cmath>

using platform::Color;
using platform::Font;
using platform::Rect;

namespace {

// A borderless image button of the row that sends its action to the item.
std::shared_ptr<platform::Button> rowButton(Rect frame, const char* image,
                                            const std::shared_ptr<KQItemViewController>& owner, const char* action)
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setButtonType(platform::ButtonType::MomentaryChange);
    button->setBordered(false);
    button->setTitle(QString());
    if (auto artwork = platform::Image::named(QString::fromLatin1(image)))
        button->setImage(*artwork);
    button->setImageScaling(platform::ImageScaling::ProportionallyDown);
    button->setImagePosition(platform::CellImagePosition::ImageOnly);
    button->setTarget(owner);
    button->setAction(QString::fromLatin1(action));
    return button;
}

// The row as the interface file lays it out: the fold triangle and the level
// indicator left of the text, the text view filling the rest, the count of
// folded subitems beside the triangle, the hoist and add-note buttons at the
// right and the checkbox. The frames are the level-0 layout of a 600-point
// row (the item measures its layout metrics from them); constraints then
// carry the indicator, triangle, text and attachments along with the level
// and the text and attachments along with the row's width. Everything hangs
// from the row's top edge, so the row's height can follow its content.
constexpr double InterfaceRowWidth = 600;
const Rect RowFrame{0, 0, InterfaceRowWidth, 30};
const Rect TriangleFrame{4, 9, 12, 12};
const Rect IndicatorFrame{20, 7, 16, 16};
const Rect TextFrame{44, 3, 520, KQItemViewController::MinimumTextHeight};
const Rect ContainerFrame{44, 0, 520, 0};

void buildItemInterface(platform::InterfaceFile& file)
{
    using platform::LayoutConstraint;
    auto owner = file.ownerAs<KQItemViewController>();
    auto root = file.make<KQItemBackView>(RowFrame);
    auto triangle = file.make<KQTriangleButton>(TriangleFrame);
    triangle->setTarget(owner);
    triangle->setAction(QStringLiteral("pushFoldItem:"));
    auto indicator = KQItemIndicatorView::make(IndicatorFrame);
    file.add(indicator);
    // An item that has its model already holds its text in its text view:
    // the row takes that one in, as it stands in a row not yet laid out.
    std::shared_ptr<KQItemTextView> text = owner ? owner->textView() : nullptr;
    if (text)
        text->setFrame(TextFrame);
    else
        text = file.make<KQItemTextView>(TextFrame);
    auto container = file.make<KQItemAttachmentContainerView>(ContainerFrame);
    // Where level 0 puts the indicator: the indentation is measured from
    // here, so the indicator's leading constraint holds nothing but it. Its
    // frame stays put (only its left edge matters), so it needs no
    // constraints of its own.
    auto indentBase = std::make_shared<platform::View>(Rect{IndicatorFrame.origin.x, RowFrame.size.height, 0, 0});
    indentBase->setHidden(true);
    // The add-note, checkbox, hoist and count parts are hidden on most rows
    // for good; the item makes them when it first shows them (rowPart).
    for (const platform::ViewPtr& view : {platform::ViewPtr(indentBase), platform::ViewPtr(triangle),
                                          platform::ViewPtr(indicator), platform::ViewPtr(container),
                                          platform::ViewPtr(text)})
        root->addSubview(view);

    for (const platform::ViewPtr& view : {platform::ViewPtr(triangle), platform::ViewPtr(indicator),
                                          platform::ViewPtr(text), platform::ViewPtr(container)})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto fromTop = [&](const Rect& frame) { return RowFrame.size.height - frame.maxY(); };
    auto leading = indicator->leadingAnchor().constraintEqualToAnchor(indentBase->leadingAnchor(), 0);
    // Each constraint goes straight onto the view activating it would find
    // (the row for two parts, the part itself for its own size): no search
    // for the common ancestor, row after row.
    triangle->addConstraints({
        triangle->widthAnchor().constraintEqualToConstant(TriangleFrame.size.width),
        triangle->heightAnchor().constraintEqualToConstant(TriangleFrame.size.height),
    });
    text->addConstraint(text->heightAnchor().constraintGreaterThanOrEqualToConstant(TextFrame.size.height));
    root->addConstraints({
        leading,
        indicator->topAnchor().constraintEqualToAnchor(root->topAnchor(), fromTop(IndicatorFrame)),
        // The triangle keeps its distance left of the indicator and shares
        // its middle line.
        triangle->trailingAnchor().constraintEqualToAnchor(indicator->leadingAnchor(),
                                                           TriangleFrame.maxX() - IndicatorFrame.origin.x),
        triangle->centerYAnchor().constraintEqualToAnchor(indicator->centerYAnchor()),
        // The text starts the same distance right of the indicator's origin
        // at every level, whatever the indicator's own width, and reaches to
        // the row's right margin. A single line keeps the interface file's
        // height; more lines make it taller.
        text->leadingAnchor().constraintEqualToAnchor(indicator->leadingAnchor(),
                                                      TextFrame.origin.x - IndicatorFrame.origin.x),
        text->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), TextFrame.maxX() - RowFrame.maxX()),
        text->topAnchor().constraintEqualToAnchor(root->topAnchor(), fromTop(TextFrame)),
        // The attachments stand under the text, aligned with it; their own
        // constraints decide the container's height.
        container->leadingAnchor().constraintEqualToAnchor(text->leadingAnchor()),
        container->trailingAnchor().constraintEqualToAnchor(text->trailingAnchor()),
        container->topAnchor().constraintEqualToAnchor(text->bottomAnchor(), TextFrame.origin.y - ContainerFrame.maxY()),
    });
    if (!owner)
        return;
    owner->setView(root);
    owner->setItemView(root);
    owner->setIndicator(indicator);
    owner->setDisclosureTriangle(triangle);
    owner->setIndicatorLeadingConstraint(leading);
    owner->setTextView(text);
    owner->setAttachmentContainer(container);
}

// The parts of the row that most rows never show, as the interface file
// would lay them out: each starts hidden.
std::shared_ptr<platform::Button> makeNoteButton(const std::shared_ptr<KQItemViewController>& owner)
{
    auto button = rowButton(Rect{568, 7, 16, 16}, "moreButton", owner, "pushaddAndEditNote:");
    button->setAutoresizingMask(platform::AutoresizingMask::MinXMargin | platform::AutoresizingMask::MinYMargin);
    button->setHidden(true);
    return button;
}

std::shared_ptr<platform::Button> makeHoistButton(const std::shared_ptr<KQItemViewController>& owner)
{
    auto button = rowButton(Rect{548, 7, 16, 16}, "hoist", owner, "pushLock:");
    button->setAutoresizingMask(platform::AutoresizingMask::MinXMargin | platform::AutoresizingMask::MinYMargin);
    button->setHidden(true);
    return button;
}

std::shared_ptr<KQCheckboxButton> makeCheckbox(const std::shared_ptr<KQItemViewController>& owner)
{
    auto checkbox = std::make_shared<KQCheckboxButton>(Rect{0, 7, 16, 16});
    checkbox->setTarget(owner);
    checkbox->setAction(QStringLiteral("pushCheckbox:"));
    checkbox->setAutoresizingMask(platform::AutoresizingMask::MinYMargin);
    checkbox->setHidden(true);
    return checkbox;
}

std::shared_ptr<platform::TextField> makeCountLabel()
{
    auto count = std::make_shared<platform::TextField>(Rect{516, 7, 30, 16});
    count->setAlignment(platform::TextAlignment::Right);
    count->setEditable(false);
    count->setSelectable(false);
    count->setBordered(false);
    count->setBezeled(false);
    count->setDrawsBackground(false);
    count->setTextColor(platform::Color::lightGrayColor());
    count->setFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 11));
    count->setAutoresizingMask(platform::AutoresizingMask::MinXMargin | platform::AutoresizingMask::MinYMargin);
    count->setHidden(true);
    return count;
}

// A copy of the look with one part changed.
template <typename Part>
KQItemLook changedLook(const KQItemLook& look, Part KQItemLook::*part, const Part& value)
{
    KQItemLook changed = look;
    changed.*part = value;
    return changed;
}

}  // namespace

KQItemViewController::KQItemViewController()
    : platform::ViewController(NibName),
      localUuid_(platform::Uuid::generate()),
      look_(KQItemLook::initial())
{
}

void KQItemViewController::setLook(const KQItemLook& look)
{
    if (!(look == *look_))
        look_ = KQItemLook::shared(look);
}

void KQItemViewController::setItemTextFont(const Font& font)
{
    setLook(changedLook(*look_, &KQItemLook::textFont, font));
}

void KQItemViewController::setItemNoteFont(const Font& font)
{
    setLook(changedLook(*look_, &KQItemLook::noteFont, font));
}

void KQItemViewController::setItemTextColor(const Color& color)
{
    setLook(changedLook(*look_, &KQItemLook::textColor, color));
}

void KQItemViewController::setItemNoteColor(const Color& color)
{
    setLook(changedLook(*look_, &KQItemLook::noteColor, color));
}

std::shared_ptr<KQItemViewController> KQItemViewController::make()
{
    // Items are walked one after another in large numbers (hoisting, filtering):
    // packed together on huge pages they no longer cost a TLB miss each.
    return platform::makePooled<KQItemViewController>();
}

std::shared_ptr<KQItemViewController> KQItemViewController::self()
{
    return sharedAs<KQItemViewController>();
}

QString KQItemViewController::description() const
{
    const QString position = platform::format(QStringLiteral("%i@%i"), index(), layer_);
    const QString state =
        platform::format(QStringLiteral("(group folded:%i, hidden:%i)"), int(subitemsAreHidden_), int(itemIsHidden_));
    const QString texts = platform::format(QStringLiteral("%@ : %@"), getItemString(), getNoteString());
    return platform::format(QStringLiteral("%@ %@: %@"), position, state, texts);
}

void KQItemViewController::loadView()
{
    if (!platform::InterfaceFile::hasBuilder(NibName))
        platform::InterfaceFile::registerBuilder(NibName, buildItemInterface);
    platform::ViewController::loadView();
}

void KQItemViewController::awakeFromNib()
{
    setUp();
}

void KQItemViewController::loadModel()
{
    if (modelReady_ || itemView_)
        return;
    // The text view's storage lies on the way to every item's text in a
    // search; pooled like the item, it is reached without a TLB miss each.
    textView_ = platform::makePooled<KQItemTextView>(TextFrame);
    storeTextStorages();
    textView_->awakeFromNib();
    setUpModel();
}

void KQItemViewController::setTextView(const std::shared_ptr<KQItemTextView>& view)
{
    textView_ = view;
    storeTextStorages();
}

void KQItemViewController::storeTextStorages()
{
    textStorage_ = textView_ ? textView_->textStorage().get() : nullptr;
    notesTextStorage_ = notesTextView_ ? notesTextView_->textStorage().get() : nullptr;
}

void KQItemViewController::setUpModel()
{
    modelReady_ = true;
    rank_ = -1;
    categoryID_ = -1;
    isChecked_ = false;
    selectionEndFlag_ = false;
    drawForCategoryFilter_ = false;
    drawSeperatorLine_ = false;
    images_.reset();
    if (textView_) {
        textView_->setDelegate(self());
        textView_->setItemController(self());
    }

    look_ = KQItemLook::initial();
    if (textView_) {
        textView_->setFont(look_->textFont);
        textView_->setTextColor(look_->textColor);
    }

    // The measures of the interface file's level-0 row.
    baseLayerIndent_TextView_ = float(TextFrame.origin.x);
    frameSpaceHeight_ = float((RowFrame.size.height - TextFrame.size.height) / 2);
    spaceRight_TextView_ = float(RowFrame.size.width - TextFrame.size.width - TextFrame.origin.x);
    spaceTop_TextView_ = float(RowFrame.size.height - TextFrame.size.height - TextFrame.origin.y);
    baseLayerIndent_Indicator_ = float(IndicatorFrame.origin.x);
    spaceTop_Indicator_ = float(RowFrame.size.height - IndicatorFrame.size.height - IndicatorFrame.origin.y);
    spaceItemTxtNotes_ = 3;
    forgetRowHeight();

    loadAppearanceDataFromEditor();
    if (representationToLoad_)
        loadRepresenationDict_setIndex(*representationToLoad_, true);
}

void KQItemViewController::setUp()
{
    if (!modelReady_)
        setUpModel();
    if (itemView_)
        itemView_->setIdentifier(localUuid_);
    if (auto row = backView())
        row->setItem(self());
    if (disclosureTriangle_)
        disclosureTriangle_->setItem(self());
    applyModelToRow();
    redrawItem();
}

void KQItemViewController::applyModelToRow()
{
    forgetRowHeight();
    if (auto leading = indicatorLeadingConstraint())
        leading->setConstant(indentation_);
    if (indicator_) {
        indicator_->setHiddenFromLevel(hideIndicatorsFromLevel_);
        indicator_->setTheme(indicatorTheme_);
        if (indicatorHasAccent_)
            indicator_->setAccentColor(look_->accent);
        indicator_->setDontUseAccentColor(categoryID_ != -1);
        if (textView_)
            indicator_->setAlphaValue(textView_->alphaValue());
    }
    if (auto row = backView()) {
        if (hasCategory())
            row->setCategoryColor(categoryColorFromCategories());
    }
    if (auto container = attachmentContainer())
        for (const platform::ViewPtr& attachment : attachmentsOfModel())
            if (container->indexOfAttachment(attachment) == KQItemAttachmentContainerView::NotFound)
                container->addAttachment(attachment);
    // The ground follows the rank the item has by now.
    appliedStripe_ = -1;
    visibleRankDidChange();
}

std::vector<platform::ViewPtr> KQItemViewController::attachmentsInOrder() const
{
    if (auto container = attachmentContainer())
        return container->attachments();
    return attachmentsOfModel();
}

std::vector<platform::ViewPtr> KQItemViewController::attachmentsOfModel() const
{
    // The order the container keeps: the category label, the note, the images.
    std::vector<platform::ViewPtr> list;
    if (categoryLabelView_)
        list.push_back(categoryLabelView_);
    if (notesTextView_)
        list.push_back(notesTextView_);
    for (const ImageViewPtr& image : attachedImageViews())
        list.push_back(image);
    return list;
}

void KQItemViewController::noteHeightChangeOfUnbuiltRow()
{
    forgetRowHeight();
    if (itemView_)
        return;
    if (auto ed = editor())
        ed->itemRowHeightMayHaveChanged(self());
}

void KQItemViewController::rowContentSizeMayHaveChanged()
{
    noteHeightChangeOfUnbuiltRow();
}

void KQItemViewController::setEditor(const std::shared_ptr<KQItemEditor>& editor)
{
    editorUuid_ = editor ? editor->uuid() : QString();
    if (editorUuid_.isNull())
        editorUuid_ = QStringLiteral("");
    editor_ = editor;
    if (!editor)
        return;
    if (auto style = editor->outlineStyle()) {
        style->addObserver(sharedAs<KQItemViewController>());
        outlineStyleDidChange(*style);
    }
    setTheme(editor->currentTheme());
    setAccentColor(editor->currentAccentColor());
}

QString KQItemViewController::globalUuid() const
{
    if (editorUuid_.isNull())
        return QString();
    return localUuid_ + QLatin1Char('@') + editorUuid_;
}

void KQItemViewController::loadAppearanceDataFromEditor()
{
    auto ed = editor();
    if (!ed)
        return;
    showCheckbox(ed->checkBoxesShown());
    setShowCategoryNameLabel(ed->showCategoryNameLabel());
    if (auto style = ed->outlineStyle())
        outlineStyleDidChange(*style);
    updateThemeFromEditor();
}

// Index and rank

namespace {

// Carries a stored place through the edits logged since it was written.
void bringUpToDate(int& place, quint32& stamp, const KQItemNumbering& numbering, quint32 until)
{
    if (stamp == 0 || stamp >= until)
        return;
    const long followed = numbering.follow(place, stamp, until);
    if (followed >= 0) {
        place = int(followed);
        stamp = until;
    }
}

}  // namespace

int KQItemViewController::index() const
{
    if (inOutline_ && places_)
        bringUpToDate(index_, indexStamp_, places_->indices, places_->indexReadsUntil());
    return index_;
}

void KQItemViewController::setIndex(int index)
{
    index_ = index;
    indexStamp_ = inOutline_ && places_ ? places_->indices.now() : 0;
}

void KQItemViewController::setItemIndex(int index)
{
    // Only a change of the number as stored is news; one the log carried
    // along is written all the same, and stamped.
    const bool changed = index != index_;
    setIndex(index);
    if (changed)
        indexDidChange();
}

int KQItemViewController::rank() const
{
    if (inDisplay_ && places_)
        bringUpToDate(rank_, rankStamp_, places_->ranks, places_->rankReadsUntil());
    return rank_;
}

void KQItemViewController::setRank(int rank)
{
    const bool changed = rank != rank_;
    setRankWithoutRedraw(rank);
    if (changed)
        visibleRankDidChange();
}

void KQItemViewController::setRankWithoutRedraw(int rank)
{
    rank_ = rank;
    rankStamp_ = inDisplay_ && places_ ? places_->ranks.now() : 0;
}

void KQItemViewController::enterNumbering(const std::shared_ptr<KQItemPlaces>& places, bool display)
{
    // Items come and go in their thousands, nearly always with the places
    // they had: no shared count to move then.
    if (places_ != places)
        places_ = places;
    if (display) {
        inDisplay_ = true;
        rankStamp_ = 0;
    } else {
        inOutline_ = true;
        indexStamp_ = 0;
    }
}

void KQItemViewController::leaveNumbering(bool display)
{
    // What the item leaves with is the place it had there.
    if (display) {
        rank();
        inDisplay_ = false;
        rankStamp_ = 0;
    } else {
        index();
        inOutline_ = false;
        indexStamp_ = 0;
    }
}

void KQItemViewController::settleStripe()
{
    const int current = rank();
    if (current >= 0 && appliedStripe_ != current % 2)
        visibleRankDidChange();
}

bool KQItemViewController::containsContentName(const QString& name) const
{
    return name == platform::format(QStringLiteral("items.index.%i"), index());
}

// Level

void KQItemViewController::setLayerIndex(int layer)
{
    layer_ = std::min(layer, maxAllowedLevel_);
}

void KQItemViewController::setLayerIndexAndRedrawForLayer_animated(int layer, bool animated)
{
    setLayerIndex(layer);
    drawForLayer_Animate(layer, animated);
}

void KQItemViewController::layerShift_Check_UpdateEditor_Animate(bool deeper, bool check, bool updateEditor,
                                                                 bool animate)
{
    auto ed = editor();
    if (deeper && check && !(ed && ed->checkLayerShiftAllowed(index())))
        return;
    const auto subitems = ed ? ed->subitemsOfIndex(index()) : std::vector<KQItemEditor::ItemPtr>{};
    if (deeper)
        setLayerIndex(layer_ + 1);
    else if (layer_ >= 1)
        setLayerIndex(layer_ - 1);
    drawForLayer_Animate(layer_, animate);
    auto hoist = hoistButton_.lock();
    if (hoist && !hoist->isHidden() && ed && !ed->hoistingItemAllowed(self()) && ed->hoistedItem().get() != this)
        showHoistButton(false);
    if (!subitems.empty() && subitemsAreHidden_ && layer_ > 0) {
        for (const auto& subitem : subitems)
            if (subitem)
                subitem->layerShift_Check_UpdateEditor_Animate(deeper, true, true, animate);
    }
    if (updateEditor)
        beginEditing();
}

float KQItemViewController::indentationForLayer(int layer) const
{
    const float depth = indentationDepth_;
    const float x = float(layer) * depth;
    // A level at or below 0 never reaches past the threshold by recursing
    // down, so it is taken as it is rather than recursing without end.
    if (x <= 200.0f || layer <= 0 || !(depth > 0))
        return x;
    // Each level past the threshold builds on the one before; walking up
    // from the last linear level gives the same values without recursion.
    qint64 level = qint64(std::floor(200.0f / depth));
    while (level > 0 && float(level) * depth > 200.0f)
        --level;
    float previous = float(level) * depth;
    for (++level; level <= layer; ++level) {
        const float xl = float(level) * depth;
        const float e = xl - 200.0f;
        const float c = 10.0f * std::log2(e);
        float result;
        if (e <= c) {
            result = xl;
        } else {
            float y = 200.0f + c;
            if (y - previous < 6.0f)
                y = previous + 6.0f;
            result = y <= 300.0f ? y : previous + 1.0f;
        }
        previous = result;
        // Past 300 points (and past the short stretch where the curve is
        // linear) every further level adds exactly one point.
        if (result > 300.0f && e > 60.0f && layer - level > 1000)
            return previous + float(layer - level);
    }
    return previous;
}

void KQItemViewController::drawForLayer_Animate(int layer, bool /*animate*/)
{
    if (indicator_)
        indicator_->updateForItem(self(), editor());
    indentation_ = indentationForLayer(layer);
    forgetRowHeight();
    if (auto leading = indicatorLeadingConstraint())
        leading->setConstant(indentation_);
    if (textView_)
        textView_->invalidateInstrinsicSizeIfNecessary();
    if (notesTextView_)
        notesTextView_->invalidateInstrinsicSizeIfNecessary();
}

// Appearance

void KQItemViewController::setTheme(KQThemeKind theme)
{
    if (indicator_)
        indicator_->setTheme(theme);
    if (modelReady_ || indicator_)
        indicatorTheme_ = theme;
    currentThemeColor_ = theme;
    refreshCategoryColor();
    forgetRowHeight();
}

void KQItemViewController::setAccentColor(const Color& color)
{
    setLook(changedLook(*look_, &KQItemLook::accent, color));
    if (modelReady_ || indicator_)
        indicatorHasAccent_ = true;
    if (indicator_)
        indicator_->setAccentColor(color);
    if (auto checkbox = btnCheckbox_.lock())
        checkbox->setAccentColor(color);
}

void KQItemViewController::updateThemeFromEditor()
{
    auto ed = editor();
    if (!ed)
        return;
    if (ed->currentTheme() != currentThemeColor_)
        setTheme(ed->currentTheme());
    const Color accent = ed->currentAccentColor();
    if (!(accent == look_->accent))
        setAccentColor(accent);
}

void KQItemViewController::outlineStyleDidChange(const KQOutlineStyle& style)
{
    const float depth = style.levelDepth();
    const int maxLevel =
        int(std::min<quint32>(style.maxAllowedLevelIndex(), quint32(std::numeric_limits<int>::max())));
    const long hideFrom = long(style.hideIndicatorsFromLevel());
    bool changed = depth != indentationDepth_ || maxLevel != maxAllowedLevel_;
    indentationDepth_ = depth;
    maxAllowedLevel_ = maxLevel;
    changed = changed || hideIndicatorsFromLevel_ != hideFrom;
    hideIndicatorsFromLevel_ = hideFrom;
    if (indicator_)
        indicator_->setHiddenFromLevel(hideFrom);
    changed = applyStyleFonts(style) || changed;
    // The category label's and the attachments' measures follow the style.
    forgetRowHeight();
    // Every row hears every change of the style (a theme applied to the
    // window among them); a row the change leaves as it was is not laid
    // out again, which on a long outline would mean measuring every text.
    if (changed)
        redrawItem();
    visibleRankDidChange();
}

void KQItemViewController::visibleRankDidChange()
{
    const int current = rank();
    if (current == -1)
        return;
    useOddRowBackgroundColor(current % 2 != 0);
}

void KQItemViewController::useOddRowBackgroundColor(bool odd)
{
    appliedStripe_ = odd ? 1 : 0;
    if (!odd) {
        removeBackgroundColor();
        return;
    }
    auto ed = editor();
    auto style = ed ? ed->outlineStyle() : nullptr;
    if (style)
        setBackgroundColor(style->itemBackgroundColorOddIndex());
}

void KQItemViewController::setBackgroundColor(const Color& color)
{
    if (color == Color::colorWithDeviceWhite(0, 0)) {
        removeBackgroundColor();
        return;
    }
    if (auto row = backView())
        row->setBackgroundColor(color);
}

void KQItemViewController::removeBackgroundColor()
{
    if (auto row = backView())
        row->removeBackgroundColor();
}

std::optional<Color> KQItemViewController::backgroundColor() const
{
    // The ground asked for is the one the row shows once it is drawn.
    const_cast<KQItemViewController*>(this)->settleStripe();
    auto row = backView();
    std::optional<Color> color;
    if (row) {
        color = row->backgroundColor();
    } else if (const int current = rank(); current >= 0 && current % 2 != 0) {
        // A row not built yet shows what it will be given when it is.
        auto ed = editor();
        auto style = ed ? ed->outlineStyle() : nullptr;
        if (style && !(style->itemBackgroundColorOddIndex() == Color::colorWithDeviceWhite(0, 0)))
            color = style->itemBackgroundColorOddIndex();
    }
    // A cleared row holds a fully transparent colour: it shows none.
    if (color && color->alphaComponent() == 0)
        return std::nullopt;
    return color;
}

std::shared_ptr<KQItemBackView> KQItemViewController::backView() const
{
    return std::dynamic_pointer_cast<KQItemBackView>(itemView_);
}

double KQItemViewController::contentHeight() const
{
    if (!textView_)
        return platform::ViewNoIntrinsicMetric;
    // Everything hangs from the row's top edge: the text's top margin, the
    // text, the gap and the attachment container, which brings its own
    // bottom margin once it holds anything.
    double height = double(spaceTop_TextView_) + textView_->frame().height() + double(frameSpaceHeight_);
    if (auto container = attachmentContainer(); container && container->frame().height() > 0)
        height += double(spaceItemTxtNotes_) - double(frameSpaceHeight_) + container->frame().height();
    return height;
}

void KQItemViewController::viewDidLayout()
{
    updateContentBoundingRect();
}

void KQItemViewController::windowDidEndLiveResize()
{
    // The resize's start silenced the statistics for every item; typing
    // after it has to reach them again.
    dontInformOthersAboutTextChanges_ = false;
    redrawItem();
}

// Rarely shown parts

void KQItemViewController::addRowPart(const std::shared_ptr<platform::View>& part)
{
    // The part's frame is where it stands in a row of the interface file's
    // size; one kept at the right edge moves along with the row's width, and
    // one kept at the top with the row's height (the row's origin is at the
    // bottom), so that it sits beside the first line of a row of many.
    platform::Point origin = part->frame().origin;
    if (part->autoresizingMask() & platform::AutoresizingMask::MinXMargin)
        origin.x += itemView_->frame().width() - InterfaceRowWidth;
    if (part->autoresizingMask() & platform::AutoresizingMask::MinYMargin)
        origin.y += itemView_->frame().height() - RowFrame.size.height;
    part->setFrameOrigin(origin);
    // The buttons and the count at the right end lie over the end of the
    // text area: they stand above the text so that a click reaches them,
    // and below whatever the row lays over everything (masks, highlights).
    if (textView_ && textView_->superview() == itemView_)
        itemView_->addSubview(part, platform::WindowOrderingMode::Above, textView_);
    else
        itemView_->addSubview(part);
}

std::shared_ptr<platform::Button> KQItemViewController::btnaddAndEditNote()
{
    if (!btnaddAndEditNote_ && itemView_) {
        btnaddAndEditNote_ = makeNoteButton(self());
        addRowPart(btnaddAndEditNote_);
    }
    return btnaddAndEditNote_;
}

std::shared_ptr<platform::Button> KQItemViewController::hoistButton()
{
    auto hoist = hoistButton_.lock();
    if (!hoist && itemView_) {
        hoist = makeHoistButton(self());
        hoistButton_ = hoist;
        addRowPart(hoist);
    }
    return hoist;
}

std::shared_ptr<KQCheckboxButton> KQItemViewController::btnCheckbox()
{
    auto checkbox = btnCheckbox_.lock();
    if (!checkbox && itemView_) {
        checkbox = makeCheckbox(self());
        btnCheckbox_ = checkbox;
        checkbox->setAccentColor(look_->accent);
        checkbox->setChecked(isChecked_);
        checkbox->setHidden(!showCheckbox_);
        addRowPart(checkbox);
    }
    return checkbox;
}

std::shared_ptr<platform::TextField> KQItemViewController::subitemsLabel()
{
    auto label = subitemsLabel_.lock();
    if (!label && itemView_) {
        label = makeCountLabel();
        subitemsLabel_ = label;
        addRowPart(label);
    }
    return label;
}
