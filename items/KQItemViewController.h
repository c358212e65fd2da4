#pragma once

#include "foundation/KQOutlineStyleObserver.h"
#include "foundation/KQTheming.h"
#include "items/KQEditorTextViewItem.h"
#include "items/KQImageAttachmentItem.h"
#include "items/KQIndicatorItem.h"
#include "items/KQItemEditor.h"
#include "items/KQItemLook.h"
#include "platform/core/base/Geometry.h"
#include "platform/core/base/Value.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/ui/pasteboard/PasteboardReading.h"
#include "platform/ui/pasteboard/PasteboardWriting.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/views/ViewController.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Box;
class Button;
class ImageView;
class Pasteboard;
class LayoutConstraint;
class TextField;
class TextStorage;
class TextView;
class Timer;
class View;
}  // namespace platform

// One line of the outline: the model of one item (position, level, text,
// note, category, check mark, fold and hide state) and the controller of the
// row that shows it. Everything about other items and undo lives in the
// editor, reached through a weak reference.
class GrayBackView;
class KQCategoryLabelView;
class KQCheckboxButton;
class KQItemAttachmentContainerView;
class KQItemBackView;
class KQItemPlaces;
class KQPrintingItemView;
class KQItemIndicatorView;
class KQItemTextView;
class KQNotesTextView;
class KQTextMatcher;
class KQTriangleButton;

class KQItemViewController : public platform::ViewController,
                             public KQImageAttachmentItem,
                             public KQIndicatorItem,
                             public KQEditorTextViewItem,
                             public KQTheming,
                             public KQOutlineStyleObserver,
                             public platform::TextViewDelegate,
                             public platform::PasteboardWriting {
public:
    static inline const QString NibName = QStringLiteral("KQItemViewController");
    static inline const QString PasteboardType = QStringLiteral("com.Kelquor.KQOutlineItem");

    // Gives the item a new local UUID; the view loads on first request.
    KQItemViewController();
    static std::shared_ptr<KQItemViewController> make();
    QString className() const override { return QStringLiteral("KQItemViewController"); }
    QString description() const override;

    // Creation and wiring.
    void loadView() override;
    void awakeFromNib() override;
    void viewDidLayout() override;
    const platform::ActionTable& actionTable() const override;
    void setUp();
    // The item's model without its row: the text view (which holds the
    // text) and the item's settings. The row's other views are made when
    // the row is first asked for (view()), and read the settings then.
    void loadModel();
    bool rowIsBuilt() const { return itemView_ != nullptr; }
    void setEditor(const std::shared_ptr<KQItemEditor>& editor);
    std::shared_ptr<KQItemEditor> editor() const { return editor_.lock(); }
    void loadAppearanceDataFromEditor();

    // The stored and exchanged form: thirteen keys in a fixed order. Reading
    // takes a missing or mistyped value as absent.
    platform::Dictionary getRepresentationDict() const;
    void loadRepresenationDict_setIndex(const platform::Dictionary& dict, bool setIndex);
    void reloadRepresentationDictSetIndex(bool setIndex);
    const std::optional<platform::Dictionary>& representationToLoad() const { return representationToLoad_; }
    // A new item of the same editor with the same content and new UUIDs.
    std::shared_ptr<KQItemViewController> copy() const;

    // Pasteboard: one item per outline item, its data a keyed archive of the
    // item dictionary.
    QStringList writableTypesForPasteboard(platform::Pasteboard* pasteboard) const override;
    platform::Value pasteboardPropertyListForType(const QString& type) const override;
    static QStringList readableTypesForPasteboard(platform::Pasteboard* pasteboard);
    static platform::PasteboardReading pasteboardReading();
    // Nothing when the data is no archive of a dictionary.
    static std::shared_ptr<KQItemViewController> initWithPasteboardPropertyList_ofType(const platform::Value& data,
                                                                                     const QString& type);

    // Image attachments: data, type, scale and view of each, in display
    // order. The lists change only here; user edits reach them through the
    // editor so they can be undone.
    using ImageViewPtr = std::shared_ptr<KQInlineImageView>;
    // Nothing when the data is no image. A position past the end appends.
    ImageViewPtr attachImageData_withType_scaling_atPosition_reuseImageView(const QByteArray& data,
                                                                           const QString& type, float scaling,
                                                                           std::optional<unsigned long> position,
                                                                           const ImageViewPtr& reuseImageView);
    // {"image", "type", "scaling", "position"}; nothing for a view not the item's.
    std::optional<platform::Dictionary> detachImageView(const ImageViewPtr& view);
    bool moveAttachedImageWithView_inDirectionDown(const ImageViewPtr& view, bool down);
    // Changes nothing for a view not the item's or a scale not above 0.
    void scaleImageWithView_to(const ImageViewPtr& view, float scale);
    bool canMoveImageWithView(const ImageViewPtr& view, bool down) const override;
    bool hasAttachedImages() const { return images_ && !images_->data.empty(); }
    const std::vector<QByteArray>& getAttachedImagesData() const { return imagesOrNone().data; }
    const std::vector<QString>& getAttachedImagesTypes() const { return imagesOrNone().types; }
    const std::vector<float>& getAttachedImagesScales() const { return imagesOrNone().scales; }
    const std::vector<ImageViewPtr>& attachedImageViews() const { return imagesOrNone().views; }
    // 1.0 for a view not the item's.
    float getAttachedImagesScaleForImageView(const ImageViewPtr& view) const;
    std::optional<platform::Dictionary> getImageAndTypeInImageView(const ImageViewPtr& view) const override;
    bool displayAttachmentsCompact() const { return displayAttachmentsCompact_; }
    void setDisplayAttachmentsCompact(bool compact) { displayAttachmentsCompact_ = compact; }
    // Requests passed to the editor.
    void addImageDataAttachment_withType(const QByteArray& data, const QString& type) override;
    void addImageFileAttachment(const platform::Url& file);
    void removeAttachedImageWithView(const ImageViewPtr& view) override;
    void requestMoveImageWithView(const ImageViewPtr& view, bool down) override;
    void imageScalingDidChange(const ImageViewPtr& view, float scale) override;

    // Identity and position.
    const QString& localUuid() const { return localUuid_; }
    // "local@editor" once the item has been given to an editor, empty before.
    QString globalUuid() const;
    // Index and rank are the item's places in its editor's outline and
    // display list. The editor doesn't write them into every item after an
    // edit: a stale one is brought up to date when read.
    int index() const;
    void setIndex(int index);
    void setItemIndex(int index);
    int getItemIndex() const { return index(); }
    int rank() const;
    void setRank(int rank);
    // The rank alone: the row takes its ground when next drawn or asked.
    void setRankWithoutRedraw(int rank);
    // The editor's side: the item entering or leaving its lists. An entering
    // item keeps its old number until the editor gives it one.
    void enterNumbering(const std::shared_ptr<KQItemPlaces>& places, bool display);
    void leaveNumbering(bool display);
    // The stored number as it stands, without bringing it up to date.
    int storedIndex() const { return index_; }
    // The odd/even ground follows the rank; a rank brought up to date late
    // reaches the ground when the row is drawn or its colour is asked.
    void settleStripe();
    bool containsContentName(const QString& name) const;

    // Level.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }  // unbounded, for loading
    void setLayerIndex(int layer);                // at most maxAllowedLevel
    int getLayerIndex() const override { return layer_; }
    void setLayerIndexAndRedrawForLayer_animated(int layer, bool animated);
    void layerShift_Check_UpdateEditor_Animate(bool deeper, bool check, bool updateEditor, bool animate) override;
    float indentationForLayer(int layer) const;
    void drawForLayer_Animate(int layer, bool animate);
    float indentationDepth() const { return indentationDepth_; }
    int maxAllowedLevel() const { return maxAllowedLevel_; }

    // Item text. An empty attributed text leaves the current text in place.
    void setItemString(const QString& string);
    void setItemStringAttributed(const platform::AttributedString& text);
    QString getItemString() const override;
    platform::AttributedString getAttributedItemString() const { return getAttributedItemStringWithZoom(false); }
    platform::AttributedString getAttributedItemStringWithZoom(bool zoom) const;
    QString getItemStringWithXMLStyleInfo() const;
    void setItemFont_size_color(const QString& fontName, float size, const platform::Color& color);
    void setNoteFont_size_color(const QString& fontName, float size, const platform::Color& color);

    // Note.
    void setNote(const QString& string);
    void setNoteAttributed(const platform::AttributedString& text);
    QString getNoteString() const;
    platform::AttributedString getAttributedNoteString() const;
    platform::AttributedString getAttributedNoteStringWithZoom() const;
    QString getNoteStringWithXMLStyleInfo() const;
    bool hasNote() const override { return notesTextView_ != nullptr; }
    void addNote();
    void addAndEditNote() override;
    void removeNote();

    // Counting and search.
    qint64 wordsCount();
    qint64 charactersCount();
    qint64 lastWordsCount() const { return lastWordsCount_; }
    void setLastWordsCount(qint64 count) { lastWordsCount_ = count; }
    qint64 lastCharactersCount() const { return lastCharactersCount_; }
    void setLastCharactersCount(qint64 count) { lastCharactersCount_ = count; }
    // {"item", "resultsCount", "stringResultRanges", "noteResultRanges"}; the
    // item is recorded by its local UUID, since a value cannot hold the item.
    platform::Dictionary searchForString(const QString& string) const;
    struct SearchMatches {
        qint64 inText = 0;
        qint64 inNote = 0;
    };
    // The same search without building values: the ranges of the matches in
    // the text, then those in the note, go onto the end of ranges.
    SearchMatches appendSearchMatches(const KQTextMatcher& matcher, std::vector<platform::Range>& ranges) const;
    // A hint for walks that search many items: asks for the memory of one
    // step on the way to the item's texts, step 0 being the item's own hold
    // on its texts' storages and the others those of
    // TextStorage::prefetchString.
    static constexpr int SearchPrefetchSteps = 3;
    void prefetchForSearch(int step) const;

    // Printing: the item lays itself out as one block of a printed page, in
    // print views of its own that are made once and reused by every layout.
    void redrawPrintingViewForWidth_includeImages(float width, bool includeImages);
    std::shared_ptr<KQPrintingItemView> printingItemView() const;
    std::shared_ptr<platform::TextView> printingTextView() const;
    std::shared_ptr<platform::ImageView> printingIndicator() const;
    std::shared_ptr<platform::TextView> printingNotesTextView() const;
    const std::vector<std::shared_ptr<platform::ImageView>>& printImageViews() const;
    const std::vector<std::shared_ptr<platform::ImageView>>& dottedLineImageViewsPrinting() const;
    int dottedLineDrawnWidthPrinting() const;
    std::shared_ptr<platform::Button> printingBtnCheckbox() const;
    void setPrintingBtnCheckbox(const std::shared_ptr<platform::Button>& button);

    // Measuring.
    static platform::Size stringSize_Width_Height(const platform::AttributedString& text, float width, float height);
    static float calcAttributedStringSize_forWidth(const platform::AttributedString& text, float width);
    static float calcAttributedStringSize_forHeight(const platform::AttributedString& text, float height);

    // Category.
    void setCategoryByID(int categoryId);
    int getCategory() const override { return categoryID_; }
    bool hasCategory() const { return categoryID_ >= 0; }
    void refreshCategory();
    void refreshCategoryColor();
    bool showCategoryNameLabel() const { return showCategoryNameLabel_; }
    void setShowCategoryNameLabel(bool show);
    // The colour the row shows for the category; none without one.
    std::optional<platform::Color> categoryColor() const;

    // Check mark, fold and hide state.
    void setIsChecked(bool checked);
    bool itemIsChecked() const { return isChecked_; }
    bool isChecked() const { return isChecked_; }
    void showCheckbox(bool show);
    bool checkboxShown() const { return showCheckbox_; }
    bool subitemsAreHidden() const final { return subitemsAreHidden_; }
    void setSubitemsAreHidden(bool hidden) { subitemsAreHidden_ = hidden; }
    bool hasSubitems() const override;
    bool itemIsHidden() const { return itemIsHidden_; }
    void setItemIsHidden(bool hidden) { itemIsHidden_ = hidden; }
    // Where the editor's hidden list holds the item, or -1. Only the editor
    // writes it: taking an item off that list then needs no lookup table.
    qint32 hiddenListSlot() const { return hiddenListSlot_; }
    void setHiddenListSlot(qint32 slot) { hiddenListSlot_ = slot; }
    void hideItem(bool hide);
    bool itemIsVisible() const { return !itemIsHidden_; }
    // Walks over many items ask for the memory they will read some items
    // ahead: in a long outline each item is a trip to memory, and these
    // trips overlap instead of following one another. The place and hidden
    // state is what hiding, showing and numbering read and write, and the
    // lists that take or drop an item change its shared count, which
    // make_shared keeps right before the object; the row height is what
    // rows coming back ask.
    static constexpr size_t PrefetchDistance = 16;
    void prefetchSharedCount() const
    {
        // The count lies just before the object, on its first line or, for
        // an object starting a line, on the one before.
        __builtin_prefetch(reinterpret_cast<const char*>(this) - sizeof(int) * 2, 1);
    }
    void prefetchPlaceState() const
    {
        prefetchSharedCount();
        __builtin_prefetch(this, 1);
        __builtin_prefetch(&index_, 1);
        __builtin_prefetch(&itemIsHidden_, 1);
    }
    void prefetchRowHeight() const { __builtin_prefetch(&rowHeight_); }

    // Plain flags.
    bool itemGroupLocked() const { return itemGroupLocked_; }
    void setItemGroupLocked(bool locked) { itemGroupLocked_ = locked; }
    bool selectionEndFlag() const override { return selectionEndFlag_; }
    void setSelectionEndFlag(bool flag) override { selectionEndFlag_ = flag; }
    bool dontInformOthersAboutTextChanges() const { return dontInformOthersAboutTextChanges_; }
    void setDontInformOthersAboutTextChanges(bool dont) { dontInformOthersAboutTextChanges_ = dont; }
    bool drawSeperatorLine() const { return drawSeperatorLine_; }
    void setDrawSeperatorLine(bool draw) { drawSeperatorLine_ = draw; }
    bool drawForCategoryFilter() const { return drawForCategoryFilter_; }
    // Stores the flag only; callers redraw the disclosure and separator.
    void drawItemForCategoryFilter(bool draw) { drawForCategoryFilter_ = draw; }

    // Fonts and colours.
    const platform::Font& itemTextFont() const { return look_->textFont; }
    void setItemTextFont(const platform::Font& font);
    const platform::Font& itemNoteFont() const { return look_->noteFont; }
    void setItemNoteFont(const platform::Font& font);
    const platform::Color& itemTextColor() const { return look_->textColor; }
    void setItemTextColor(const platform::Color& color);
    const platform::Color& itemNoteColor() const { return look_->noteColor; }
    void setItemNoteColor(const platform::Color& color);

    // Appearance.
    void setTheme(KQThemeKind theme) override;
    KQThemeKind currentTheme() const override { return currentThemeColor_; }
    void setAccentColor(const platform::Color& color) override;
    platform::Color currentAccentColor() const override { return look_->accent; }
    void updateThemeFromEditor();
    void outlineStyleDidChange(const KQOutlineStyle& style) override;
    void setBackgroundColor(const platform::Color& color);
    void removeBackgroundColor();
    // The root view's background; none when it shows no colour of its own.
    std::optional<platform::Color> backgroundColor() const;
    void useOddRowBackgroundColor(bool odd);
    void visibleRankDidChange();
    // Hooks; the index hook does nothing yet.
    virtual void indexDidChange() {}
    // Every item after the document window's live resize: the row is laid
    // out again and text changes reach the statistics again.
    void windowDidEndLiveResize();
    void rowContentSizeMayHaveChanged() override;
    void textLayoutMayHaveChanged() override { forgetRowHeight(); }

    // Editing life cycle. The end-editing mode: 0 only ends editing, 1 adds
    // an item after this one, 2 activates the previous visible item, 3 the
    // note or the next visible item, 4 adds an item before this one; Shift
    // turns 2 and 3 into growing or shrinking the multiple selection.
    void beginEditing() override;
    void endItemEditing(unsigned mode) override;
    void endItemEditingNormal();
    void endItemEditingNewAfter();
    void endItemEditingActivateBefore();
    void endItemEditingActivateAfter();
    void endItemEditingNewBefore();
    void textDidChange(const platform::Notification& notification) override;
    void textDidEndEditing(const platform::Notification& notification) override;
    void normalizeItemStringsIfUserSelected() override;
    void normalizeItemStrings();
    void replaceTextViewCharacters();
    void lockTextInput(bool lock);
    void highlightTextRange_select(platform::Range range, bool select);
    void highlightNotesRange_select(platform::Range range, bool select);
    void removeAllHighlightedRanges();
    void updateTouchbarContent();

    // Row display. A full re-layout of the row; the category shape follows
    // the indicator and the text.
    void redrawItem() override;
    void updateContentBoundingRect();
    // The row height that shows the text and the attachments unclipped, from
    // the views' last layout; the row view reports it as its intrinsic height.
    double contentHeight() const;
    // The same height for a row of the given width, from the text laid out
    // at the width the row's constraints give its text view, without laying
    // the row out (KQItemRowHeight.cpp). A row that has been laid out at
    // this width gets exactly this height.
    // The height last worked out is kept with the text width it was for, so
    // a row coming back to the table (unhoisting, unfolding, a filter off)
    // gives it without laying its text out again; every change that can
    // alter the height lets it go (forgetRowHeight).
    double rowHeightForWidth(double rowWidth) const;
    // The same, always worked out afresh; it keeps nothing.
    double measureRowHeightForWidth(double rowWidth) const;
    void forgetRowHeight() const { rowHeightRowWidth_ = -1; }
    // Whether the row's views were last laid out for a row of this width.
    bool isLaidOutForRowWidth(double rowWidth) const;
    // The text view never gets shorter than a single line of the interface.
    static constexpr double MinimumTextHeight = 24;
    void subitemsDidChange() { redrawDisclosureInterface(); }
    // Triangle (state on = unfolded), the "+n" label of folded subitems.
    void redrawDisclosureInterface();
    // Dotted tiles along the bottom edge while drawSeperatorLine is on;
    // tiles are only ever added as the row grows.
    void redrawSeperatorLine();
    const std::vector<std::shared_ptr<platform::ImageView>>& dottedLineImageViews() const;
    qint32 dottedLineDrawnWidth() const { return marks_ ? marks_->dottedLineDrawnWidth : 0; }
    // The insert line a drag over the row shows: along the bottom edge for
    // after, along the top edge for before.
    void drawInsertLine_afterNoteBefore(bool draw, bool after);
    std::shared_ptr<platform::Box> seperatorLineBox() const { return marks_ ? marks_->seperatorLineBox : nullptr; }
    // The grey highlight and its blinking. A new highlight cancels the one
    // still running, so no chain ever ends with the highlight shown.
    void displayHighlightingMask(bool display);
    void highlightItemWithNumberOfBlinks_delay(int blinks, float delay);
    void performBlinking();
    void performLockBlinking();
    std::shared_ptr<GrayBackView> highlightingMask() const { return marks_ ? marks_->highlightingMask : nullptr; }
    qint32 blinkCount() const { return marks_ ? marks_->blinkCount : 0; }
    bool blinkStateOn() const { return marks_ && marks_->blinkStateOn; }
    std::shared_ptr<platform::Timer> animationTimer() const { return marks_ ? marks_->animationTimer : nullptr; }
    // The button that reveals the item while the category filter shows it.
    void showShowItemButton(bool show);
    std::shared_ptr<platform::Button> showItemButton() const { return marks_ ? marks_->showItemButton : nullptr; }
    // Shown only while the category filter is off and hoisting is possible.
    void showHoistButton(bool show);
    // 0 none, 1 head, 2 middle, 3 end of the editor's group line.
    void drawItemGroupLinePartOfType_ForLayer(unsigned type, int level);
    void itemWillBecomeVisible() {}
    platform::Rect itemSizeForWidth(float /*width*/) const { return platform::Rect(); }

    // Button actions and hover. Each asks the editor, which makes the change.
    void pushFoldItem(const platform::ObjectPtr& sender = nullptr);
    void pushLock(const platform::ObjectPtr& sender = nullptr);
    void pushaddAndEditNote(const platform::ObjectPtr& sender = nullptr);
    void pushCheckbox(const platform::ObjectPtr& sender = nullptr);
    void pushShowItem(const platform::ObjectPtr& sender = nullptr);
    // The fold triangle's hover shows and hides the group line.
    void triangleButtonHoverBegan() override;
    void triangleButtonHoverEnded() override;
    // The pointer entered or left the row.
    void itemHoverBegan();
    void itemHoverEnded();
    void visuallyPrepareForDragging();

    // Requests passed on to the editor: hoisting, and drops of dragged items
    // on this item's row.
    void requestHoisting();
    void requestHoistingOfSelfOrSuperitem();
    void moveItemWithGlobalUuid_afterNotBeforeSelf(const QString& globalUuid, bool afterNotBefore);
    void moveItemsWithGlobalUuids_afterNotBeforeSelf(const std::vector<QString>& globalUuids, bool afterNotBefore);

    // Requests of the text views passed on to the editor.
    std::shared_ptr<KQEditorTextViewEditor> textViewEditor() const override { return editor(); }
    std::shared_ptr<platform::Responder> itemResponder() override { return self(); }
    void makeVisibleByScrolling() override;
    void moveSelectedItemsInDirectionDown(bool down) override;
    void requestShiftLayer(bool indent) override;
    void deleteItem() override;

    // Layout measures taken from the interface file's frames.
    float baseLayerIndent_Indicator() const { return baseLayerIndent_Indicator_; }
    float baseLayerIndent_TextView() const { return baseLayerIndent_TextView_; }
    float frameSpaceHeight() const { return frameSpaceHeight_; }
    float spaceItemTxtNotes() const { return spaceItemTxtNotes_; }
    float spaceRight_TextView() const { return spaceRight_TextView_; }
    float spaceTop_TextView() const { return spaceTop_TextView_; }
    float spaceTop_Indicator() const { return spaceTop_Indicator_; }

    // Views. The text view (and a note's) exist with the model; the row,
    // indicator, triangle and container only once the row is built, and
    // are null before.
    std::shared_ptr<platform::View> itemView() const override { return itemView_; }
    void setItemView(const std::shared_ptr<platform::View>& view) { itemView_ = view; }
    std::shared_ptr<KQItemTextView> textView() const override { return textView_; }
    void setTextView(const std::shared_ptr<KQItemTextView>& view);
    std::shared_ptr<KQNotesTextView> notesTextView() const override { return notesTextView_; }
    std::shared_ptr<KQCategoryLabelView> categoryLabelView() const { return categoryLabelView_; }
    std::shared_ptr<KQItemIndicatorView> indicator() const { return indicator_; }
    void setIndicator(const std::shared_ptr<KQItemIndicatorView>& view) { indicator_ = view; }
    std::shared_ptr<KQTriangleButton> disclosureTriangle() const { return disclosureTriangle_; }
    void setDisclosureTriangle(const std::shared_ptr<KQTriangleButton>& button) { disclosureTriangle_ = button; }
    // The count, add-note, hoist and checkbox parts are made, hidden, when
    // first asked for (most rows never show them); nothing before the view.
    std::shared_ptr<platform::TextField> subitemsLabel();
    std::shared_ptr<platform::LayoutConstraint> indicatorLeadingConstraint() const { return indicatorLeading_.lock(); }
    void setIndicatorLeadingConstraint(const std::shared_ptr<platform::LayoutConstraint>& c) { indicatorLeading_ = c; }
    std::shared_ptr<KQItemAttachmentContainerView> attachmentContainer() const { return attachmentContainer_.lock(); }
    void setAttachmentContainer(const std::shared_ptr<KQItemAttachmentContainerView>& view)
    {
        attachmentContainer_ = view;
    }
    std::shared_ptr<platform::Button> hoistButton();
    std::shared_ptr<platform::Button> btnaddAndEditNote();
    std::shared_ptr<KQCheckboxButton> btnCheckbox();

private:
    std::shared_ptr<KQItemViewController> self();
    // The row view, when the item's view is one.
    std::shared_ptr<KQItemBackView> backView() const;
    long indexOfImageView(const ImageViewPtr& view) const;
    void loadImagesFromRepresentation(const platform::Value& data, const platform::Value& types,
                                      const platform::Value& scales);
    platform::Array imageDataArray() const;
    platform::Array imageTypesArray() const;
    platform::Array imageScalesArray() const;
    std::shared_ptr<KQNotesTextView> makeNotesTextView();
    // The common steps of leaving the item in modes 0, 1 and 4.
    void leaveEditing();
    void coverTextViews();
    void collapseSelection();
    void fitNoteHeight();
    void addToContainer(const std::shared_ptr<platform::View>& view);
    void addRowPart(const std::shared_ptr<platform::View>& part);
    // The style's fonts and colours for the text and the note; whether any
    // of them changed.
    bool applyStyleFonts(const KQOutlineStyle& style);
    void removeFromContainer(const std::shared_ptr<platform::View>& view);
    void setLook(const KQItemLook& look);
    static platform::AttributedString unified(const platform::TextView& view, float size);
    void setCheckedAlpha(double alpha);
    void setUpModel();
    void storeTextStorages();
    // Brings a row built late up to what the item's settings say.
    void applyModelToRow();
    // What the attachment container holds, or would hold once built.
    std::vector<std::shared_ptr<platform::View>> attachmentsInOrder() const;
    std::vector<std::shared_ptr<platform::View>> attachmentsOfModel() const;
    // The category colour as the categories give it now.
    std::optional<platform::Color> categoryColorFromCategories() const;
    // An unbuilt row has no view to hear of its size changing; the editor
    // is told directly.
    void noteHeightChangeOfUnbuiltRow();
    double textWidthForRowWidth(double rowWidth) const;

    // Identity and position.
    QString localUuid_;
    // The editor's uuid, sharing the editor's string: the global uuid is
    // made when asked rather than held by every item. Null until setEditor.
    QString editorUuid_;
    mutable int index_ = 0;
    mutable int rank_ = -1;
    mutable quint32 indexStamp_ = 0;
    mutable quint32 rankStamp_ = 0;
    std::shared_ptr<KQItemPlaces> places_;
    bool inOutline_ = false;
    bool inDisplay_ = false;
    // The ground last applied: -1 none yet, 0 even, 1 odd.
    qint8 appliedStripe_ = -1;
    int layer_ = 0;
    qint32 hiddenListSlot_ = -1;

    // State.
    int categoryID_ = -1;
    bool isChecked_ = false;
    bool subitemsAreHidden_ = false;
    bool itemIsHidden_ = false;
    bool itemGroupLocked_ = false;
    bool selectionEndFlag_ = false;
    bool showCheckbox_ = false;
    bool showCategoryNameLabel_ = false;
    bool drawSeperatorLine_ = false;
    bool drawForCategoryFilter_ = false;
    bool dontInformOthersAboutTextChanges_ = false;
    bool inBeginEditing_ = false;
    // The last height rowHeightForWidth worked out and the row width it was
    // for (negative: none). Beside the level and the hidden flags, which
    // hiding and showing read anyway: rows coming back in their thousands
    // answer from memory already at hand.
    mutable double rowHeightRowWidth_ = -1;
    mutable double rowHeight_ = 0;
    qint64 lastWordsCount_ = 0;
    qint64 lastCharactersCount_ = 0;

    // Appearance.
    KQThemeKind currentThemeColor_ = KQThemeKindLight;
    std::shared_ptr<const KQItemLook> look_;
    float indentationDepth_ = 0;
    int maxAllowedLevel_ = 0;
    // What the row's views show, kept while they are not built: the
    // indicator's offset for the level, the level its marks are hidden
    // from, the theme and whether an accent was given to it.
    float indentation_ = 0;
    long hideIndicatorsFromLevel_ = 10000;
    KQThemeKind indicatorTheme_ = KQThemeKindLight;
    bool indicatorHasAccent_ = false;
    bool modelReady_ = false;

    // What a row shows only while the user works with it (separator tiles,
    // insert line, highlight and its blinking, the show-item button): most
    // rows never do, so it is made on first use.
    struct Marks {
        std::vector<std::shared_ptr<platform::ImageView>> dottedLineImageViews;
        qint32 dottedLineDrawnWidth = 0;
        std::shared_ptr<platform::Box> seperatorLineBox;
        std::shared_ptr<GrayBackView> highlightingMask;
        qint32 blinkCount = 0;
        bool blinkStateOn = false;
        qint32 lockBlinkCount = 0;
        bool lockBlinkStateOn = false;
        std::shared_ptr<platform::Timer> animationTimer;
        std::shared_ptr<platform::Button> showItemButton;
    };
    Marks& marks();
    std::unique_ptr<Marks> marks_;

    // Layout measures.
    float baseLayerIndent_Indicator_ = 0;
    float baseLayerIndent_TextView_ = 0;
    float frameSpaceHeight_ = 0;
    float spaceItemTxtNotes_ = 3;
    float spaceRight_TextView_ = 0;
    float spaceTop_TextView_ = 0;
    float spaceTop_Indicator_ = 0;

    std::optional<platform::Dictionary> representationToLoad_;
    struct PrintViews;
    std::shared_ptr<PrintViews> printViews_;
    // Attached images, side by side by index; made with the first image.
    struct Images {
        std::vector<QByteArray> data;
        std::vector<QString> types;
        std::vector<float> scales;
        std::vector<ImageViewPtr> views;
    };
    Images& images();
    const Images& imagesOrNone() const;
    std::unique_ptr<Images> images_;
    bool displayAttachmentsCompact_ = false;

    // Views.
    std::weak_ptr<KQItemEditor> editor_;
    std::shared_ptr<platform::View> itemView_;
    std::shared_ptr<KQItemTextView> textView_;
    std::shared_ptr<KQNotesTextView> notesTextView_;
    // The storages of those two views (a view keeps its storage for life),
    // kept beside them so that a search reaches the texts without a stop at
    // each view; storeTextStorages() follows every change of either view.
    // Aligned together, the two never lie across two lines of memory.
    alignas(2 * sizeof(void*)) const platform::TextStorage* textStorage_ = nullptr;
    const platform::TextStorage* notesTextStorage_ = nullptr;
    std::shared_ptr<KQNotesTextView> removedNotesTextView_;
    std::shared_ptr<KQCategoryLabelView> categoryLabelView_;
    std::shared_ptr<KQItemIndicatorView> indicator_;
    std::shared_ptr<KQTriangleButton> disclosureTriangle_;
    std::weak_ptr<platform::TextField> subitemsLabel_;
    std::weak_ptr<platform::LayoutConstraint> indicatorLeading_;
    std::weak_ptr<KQItemAttachmentContainerView> attachmentContainer_;
    std::weak_ptr<platform::Button> hoistButton_;
    std::shared_ptr<platform::Button> btnaddAndEditNote_;
    std::weak_ptr<KQCheckboxButton> btnCheckbox_;
};

using KQItemViewControllerPtr = std::shared_ptr<KQItemViewController>;
