/*
 * Holds the categories of a document as a list of records, resolves their colours and makes single
 * removals undoable. Because ids are list positions, a removal clears the id from the items,
 * shortens the list and moves the higher ids down. Two colour lists run side by side: the legacy
 * one decides whether another category can be added and translates old records, while colour ids
 * are looked up in the current scheme. Both lists are filled by initialise, which has to run
 * before categories are loaded.
 */
#include "accessories/KQCategoriesViewController.h"

#include "accessories/KQCategoriesEditor.h"
#include "accessories/KQCategoriesEditorAccessoryView.h"
#include "accessories/KQCategoryFilterController.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQBuiltInColorSchemes.h"
#include "foundation/KQCapabilityManager.h"
#include "foundation/KQColorHelper.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Strings.h"
#include "platform/core/runtime/UndoManager.h"

using platform::Array;
using platform::Color;
using platform::Dictionary;
using platform::Value;

namespace {

const QString kName = QStringLiteral("name");
const QString kColorId = QStringLiteral("colorId");
const QString kColor = QStringLiteral("color");

// The colours older documents gave their categories, in the order new
// categories still take them.
const char* const kLegacyColorTexts[] = {"#b5d1d9", "#d4f1ab", "#fff9a4", "#f3b8a9", "#f0bfc9"};
// The colours the built-in table lists as "Original"; first-party loading
// knows them as "Classic".
const char* const kClassicColorTexts[] = {"#acc8d8", "#d0f1b4", "#fff5ae", "#f2b8c4", "#c5c5ef"};

// Below this difference per channel a colour counts as the same colour.
constexpr int kColorTolerance = 5;

// Without the larger palette only the first five colours are offered.
qsizetype colorLimit(qsizetype available)
{
    // With ten colours available and no larger palette the limit is 5; with three it stays 3, so
    // the callers never index past their list.
    return KQCapabilityManager::moreCategoriesPossible() ? available : qMin<qsizetype>(available, 5);
}

// The parameter type admits only arrays of exactly five texts, so a table of another length fails
// to compile.
Array colorsFromTexts(const char* const (&texts)[5])
{
    Array colors;
    for (const char* text : texts)
        colors.append(KQColorHelper::colorFromHexadecimalValue(QString::fromLatin1(text)));
    return colors;
}

void appendFallbackColors(Array& fiveColors)
{
    for (const Value& color : KQColorHelper::fallbackExtendedColorsForFiveColors(fiveColors))
        fiveColors.append(color);
}

// Added, renamed and upgraded records all pass through here and are marked mutable; loaded ones
// that need no upgrade are kept as they came.
Value mutableRecord(Dictionary record)
{
    Value value(std::move(record));
    value.setMutable(true);
    return value;
}

}  // namespace

KQCategoriesViewController::KQCategoriesViewController()
    : platform::ViewController(QStringLiteral("KQCategoriesViewController")), currentAccent_(Color::blackColor())
{
}

// Runs after construction because sharedAs needs the controller to be owned by a shared pointer
// already. The view comes first, since the loop uses the panels it builds. "Classic" leaves usable
// colours in place when no preferred scheme is stored.
void KQCategoriesViewController::initialise()
{
    // Loading the view builds the bar and both panels.
    footerDisplayView_ = view();
    const auto self = sharedAs<KQCategoriesViewController>();
    for (const auto& panel : {editCategoriesView_, editColorsView_}) {
        panel->setCategoriesViewController(self);
        panel->setLongevity(KQAccessoryViewLongevity::UntilItemActivation);
    }
    editColorsView_->setDelegate(std::shared_ptr<KQEditorAccessoryViewDelegate>(self));
    categoryColors_ = colorsFromTexts(kLegacyColorTexts);
    appendFallbackColors(categoryColors_);
    loadFirstPartyColorSchemeNamed(QStringLiteral("Classic"));
    const QString preferred = KQAppPrefsController().getPrefStringForKey(QStringLiteral("default color scheme"));
    if (!preferred.isNull())
        loadColorSchemeNamed(preferred);
}

Array KQCategoriesViewController::colorSchemes()
{
    return KQBuiltInColorSchemes::entries();
}

void KQCategoriesViewController::loadFromCategoryArray(const Array& records)
{
    categoriesArray_ = records;
    // Only the first record tells an old document; later records are taken
    // as stored.
    if (!categoriesArray_.isEmpty() && !categoriesArray_.first().dictionary().contains(kColorId))
        upgradeCategoryDataModel();
    redrawCategoriesFooter();
}

void KQCategoriesViewController::setCustomCategoryColors(const Array& colors)
{
    // Five colours are padded with fallbacks computed from them. Ten are kept unless their last
    // five match the older padding, in which case those five are replaced. A list of another
    // length is stored as given.
    customCategoryColors_ = colors;
    if (customCategoryColors_.size() == 5) {
        platform::log(QStringLiteral("ONLY FIVE COLORS DETECTED - Replace with fallback colors"));
        appendFallbackColors(customCategoryColors_);
    } else if (customCategoryColors_.size() == 10) {
        Array lastFive;
        for (qsizetype i = 5; i < 10; ++i)
            lastFive.append(customCategoryColors_[i]);
        // Earlier versions padded five-colour schemes with near-white.
        if (KQColorHelper::colorHexStrings(KQColorHelper::convertColorsToHexStrings(lastFive),
                                           KQColorHelper::convertColorsToHexStrings(
                                               KQColorHelper::fallbackExtendedColors()),
                                           kColorTolerance)) {
            platform::log(QStringLiteral("FALLBACK COLORS DETECTED - Replace with new fallback colors"));
            Array firstFive;
            for (qsizetype i = 0; i < 5; ++i)
                firstFive.append(customCategoryColors_[i]);
            appendFallbackColors(firstFive);
            customCategoryColors_ = firstFive;
        }
    }
}

// Finds the lowest colour index that no record uses, so gaps left by removals are filled: with 0,
// 1 and 3 in use the result is 2. Records without a colour id block nothing.
std::optional<Value> KQCategoriesViewController::colorIdForNextCategory() const
{
    Array used;
    for (const Value& record : categoriesArray_) {
        const Value& colorId = record.dictionary().value(kColorId);
        if (!colorId.isNull())
            used.append(colorId);
    }
    const qsizetype limit = colorLimit(customCategoryColors_.size());
    for (qsizetype n = 0; n < limit; ++n) {
        const Value candidate = Value::uint32(quint32(n));
        if (!used.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

// Returns the first legacy colour that no record holds under "color", compared for equality. When
// all colours within the limit are taken it returns nothing, and addCategoryNamed then refuses.
std::optional<Color> KQCategoriesViewController::colorForNextCategory_Legacy() const
{
    const qsizetype limit = colorLimit(categoryColors_.size());
    for (qsizetype i = 0; i < limit; ++i) {
        const Value& candidate = categoryColors_[i];
        bool taken = false;
        for (const Value& record : categoriesArray_)
            taken = taken || record.dictionary().value(kColor) == candidate;
        if (!taken)
            return *candidate.as<Color>();
    }
    return std::nullopt;
}

int KQCategoriesViewController::addCategoryNamed(const QString& name)
{
    if (categoryExistsWithName(name))
        return -2;
    const std::optional<Color> legacyColor = colorForNextCategory_Legacy();
    if (!legacyColor)
        return -1;
    // The record gets both a legacy colour and a colour id, chosen separately: the first decides
    // whether there is room, the second what is drawn. The new id is the last index, so a fourth
    // category gets 3.
    Dictionary record{{kName, name}, {kColor, *legacyColor}};
    // Without a free colour id the record reads as colour 0.
    if (const std::optional<Value> colorId = colorIdForNextCategory())
        record.setObject(kColorId, *colorId);
    categoriesArray_.append(mutableRecord(std::move(record)));
    redrawCategoriesFooter();
    return numberOfCategories() - 1;
}

// With four categories, removing 1 gives its items -1, cuts the list to three and then renumbers 2
// to 1 and 3 to 2. Nothing is redrawn here, unlike in the two undo handlers.
bool KQCategoriesViewController::removeCategoryByID(int categoryId)
{
    if (categoryId < 0 || categoryId >= numberOfCategories())
        return false;
    const auto ed = editor();
    // The filter holds ids: one that this removal renumbers or removes would
    // point at another category afterwards, so the filter goes off instead.
    if (ed) {
        if (const auto filter = ed->categoryFilterController())
            filter->disableCategoryFilterIfRenumberedByRemovalOf(categoryId);
    }
    // The items' cleared ids, their renumbering and the list all land in the
    // event's undo group: one step gives back ids and category together.
    if (ed)
        ed->removeCategoryFromItems(categoryId);
    const Value removed = categoriesArray_[categoryId];
    categoriesArray_.removeAt(categoryId);
    if (ed) {
        // Ids must move in ascending order, after the removed one was cleared. Going down from the
        // top, 3 would become 2 first and then, together with the real 2, become 1.
        for (int k = categoryId; k < numberOfCategories(); ++k)
            ed->replaceCategory_withCategory(k + 1, k);
    }
    // Undo runs the latest step first, so registering this last puts the record back before the
    // editor's steps restore the items' ids.
    if (const auto undoManager = ed ? ed->undoManager() : nullptr)
        undoManager->registerUndo(sharedAs<KQCategoriesViewController>(), removed,
                                  [categoryId](KQCategoriesViewController& self, Value& record) {
                                      self.restoreRemovedCategory(record, categoryId);
                                  });
    return true;
}

void KQCategoriesViewController::restoreRemovedCategory(const Value& record, int categoryId)
{
    // The position is clamped to the list: id 4 with only two categories left inserts at 2, the
    // end. The opposite step is registered with the clamped position, so redo drops the record
    // from where it went.
    const int at = qBound(0, categoryId, numberOfCategories());
    categoriesArray_.insert(at, record);
    if (const auto ed = editor()) {
        if (const auto undoManager = ed->undoManager())
            undoManager->registerUndo(sharedAs<KQCategoriesViewController>(),
                                      [at](KQCategoriesViewController& self) { self.dropRestoredCategory(at); });
    }
    redrawCategoriesFooter();
}

// Changes the list only. The editor's own undo steps handle the items' ids, and going through
// removeCategoryByID would change them a second time. Registering the restore again lets undo and
// redo alternate.
void KQCategoriesViewController::dropRestoredCategory(int categoryId)
{
    if (categoryId < 0 || categoryId >= numberOfCategories())
        return;
    const Value record = categoriesArray_[categoryId];
    categoriesArray_.removeAt(categoryId);
    if (const auto ed = editor()) {
        if (const auto undoManager = ed->undoManager())
            undoManager->registerUndo(sharedAs<KQCategoriesViewController>(), record,
                                      [categoryId](KQCategoriesViewController& self, Value& restored) {
                                          self.restoreRemovedCategory(restored, categoryId);
                                      });
    }
    redrawCategoriesFooter();
}

bool KQCategoriesViewController::removeCategory(const Value& record)
{
    const int index = idOfCategory(record);
    return index >= 0 && removeCategoryByID(index);
}

void KQCategoriesViewController::removeAllCategoriesFromAllItems()
{
    const auto ed = editor();
    if (!ed)
        return;
    for (int k = 0; k < numberOfCategories(); ++k)
        ed->removeCategoryFromItems(k);
}

bool KQCategoriesViewController::removeAllCategories()
{
    // The items are cleared first because that loop runs over the current number of categories;
    // with the list already empty it would clear nothing.
    removeAllCategoriesFromAllItems();
    categoriesArray_ = Array();
    redrawCategoriesFooterForEditing();
    redrawCategoriesFooter();
    updateAddCategoryFieldColor();
    return true;
}

void KQCategoriesViewController::renameCategoryFromChipText(int categoryId, const QString& chipText)
{
    // Surrounding white space goes, so " Work " becomes "Work". A name already in the list, the
    // category's own included, leaves the record alone, yet the refresh and the relayout still
    // run.
    const QString newName = platform::strings::trimmingWhitespaceAndNewlines(chipText);
    if (categoryId >= 0 && categoryId < numberOfCategories() && !categoryExistsWithName(newName)) {
        Value& record = categoriesArray_[categoryId];
        Dictionary renamed = record.dictionary();
        renamed.setObject(kName, newName);
        record = mutableRecord(std::move(renamed));
    }
    if (const auto ed = editor())
        ed->refeshCategories();
    layoutCategoriesFooterForEditingWithoutAddingViews();
}

bool KQCategoriesViewController::categoryExists(int categoryId) const
{
    // -1 stands for no category and passes: with three categories, -1 to 2 are accepted.
    return categoryId >= -1 && categoryId < numberOfCategories();
}

int KQCategoriesViewController::getIdOfCategory(const QString& name) const
{
    for (qsizetype i = 0; i < categoriesArray_.size(); ++i) {
        // Names are compared exactly, case included, and the first match wins. The type check
        // keeps a record without a text name from matching.
        const Value& stored = categoriesArray_[i].dictionary().value(kName);
        if (stored.isString() && stored.string() == name)
            return int(i);
    }
    return -1;
}

int KQCategoriesViewController::idOfCategory(const Value& record) const
{
    return int(categoriesArray_.indexOf(record));
}

std::optional<Dictionary> KQCategoriesViewController::getCategoryByNumber(unsigned categoryId) const
{
    // A negative id turned unsigned becomes very large, so this one check rejects it too.
    if (categoryId >= unsigned(numberOfCategories()))
        return std::nullopt;
    return categoriesArray_[qsizetype(categoryId)].dictionary();
}

std::optional<QString> KQCategoriesViewController::nameForCategoryId(int categoryId) const
{
    if (categoryId < 0 || categoryId >= numberOfCategories())
        return std::nullopt;
    return categoriesArray_[categoryId].dictionary().value(kName).string();
}

Color KQCategoriesViewController::categoryColorForId(const Value& colorId) const
{
    // An index past the current scheme, or an entry that is no colour, falls through to light
    // grey: with ten colours, id 10 does.
    const unsigned index = colorId.unsignedIntValue();
    if (index < unsigned(customCategoryColors_.size())) {
        if (const Color* color = customCategoryColors_[qsizetype(index)].as<Color>())
            return *color;
    }
    return Color::lightGrayColor();
}

int KQCategoriesViewController::numberOfItemsWithCategory(int categoryId) const
{
    return countItemsWithCategory(categoryId, false);
}

int KQCategoriesViewController::numberOfItemsVisibleWithCategory(int categoryId) const
{
    return countItemsWithCategory(categoryId, true);
}

int KQCategoriesViewController::countItemsWithCategory(int categoryId, bool visibleOnly) const
{
    const auto ed = editor();
    if (!ed)
        return 0;
    int count = 0;
    // With three items of one category, one of them hidden, the full count is 3 and the visible
    // count 2.
    for (const auto& item : ed->outlineItemCategories())
        count += item.categoryId == categoryId && !(visibleOnly && item.hidden) ? 1 : 0;
    return count;
}

bool KQCategoriesViewController::loadFirstPartyColorSchemeNamed(const QString& name)
{
    if (name == QLatin1String("Original"))
        customCategoryColors_ = colorsFromTexts(kLegacyColorTexts);
    else if (name == QLatin1String("Classic"))
        customCategoryColors_ = colorsFromTexts(kClassicColorTexts);
    else {
        platform::logf(QStringLiteral("Color scheme %@ unknown."), name);
        return false;
    }
    appendFallbackColors(customCategoryColors_);
    return true;
}

// Unknown or empty schemes fall back to "Modern"; if that is missing too, the colour list becomes
// empty and every category turns light grey. The colours are set before the display calls so that
// these find the new ones.
void KQCategoriesViewController::loadColorSchemeNamed(const QString& name)
{
    KQAppPrefsController prefs;
    std::optional<Array> texts = prefs.colorOfSchemeNamed(name);
    if (!texts || texts->isEmpty()) {
        platform::logf(QStringLiteral("Color scheme %@ does not exist."), name);
        texts = prefs.colorOfSchemeNamed(QStringLiteral("Modern"));
    }
    setColorsFromHexStrings(texts.value_or(Array()));
    displayAvailableColorSchemes();
    displayColorSchemeNameInPopupButton(name);
    updateFavoriteOrRemoveButton();
    redrawCategoriesFooterForColorSelection();
}

void KQCategoriesViewController::setColorsFromHexStrings(const Array& hexStrings)
{
    Array colors;
    for (const Value& text : hexStrings)
        colors.append(KQColorHelper::colorFromHexadecimalValue(text.string()));
    if (colors.size() == 5)
        appendFallbackColors(colors);
    customCategoryColors_ = colors;
}

bool KQCategoriesViewController::saveCurrentColorScheme(const QString& name)
{
    // "Custom" titles the unsaved colours in the scheme menu; "Angepasst" is
    // its German title.
    if (name == QLatin1String("Custom") || name == QLatin1String("Angepasst") || name.isEmpty())
        return false;
    KQAppPrefsController prefs;
    // The current list goes in whole, so a scheme loaded with five colours is saved with its
    // fallbacks. The schemes are written to disk even when this one was not added.
    const bool added = prefs.addColorScheme(KQColorHelper::convertColorsToHexStrings(customCategoryColors_), name);
    prefs.writeColorSchemesToDisk();
    return added;
}

void KQCategoriesViewController::upgradeCategoryDataModel()
{
    for (qsizetype i = 0; i < categoriesArray_.size(); ++i) {
        Value& record = categoriesArray_[i];
        Dictionary upgraded = record.dictionary();
        const Color* legacy = upgraded.value(kColor).as<Color>();
        // A record without a legacy colour gets the index one past the legacy list. The "color"
        // entry stays, so that colour still counts as taken for new categories.
        upgraded.setObject(kColorId, legacy ? translateLegacyColorToColorId(*legacy)
                                            : Value::uint32(quint32(categoryColors_.size())));
        record = mutableRecord(std::move(upgraded));
    }
}

// The match is exact: "#fff9a4", third in the legacy table, gives 2. A colour not found gives the
// list's length, an index that categoryColorForId shows in light grey unless the current scheme is
// longer.
Value KQCategoriesViewController::translateLegacyColorToColorId(const Color& color) const
{
    const qsizetype index = categoryColors_.indexOf(Value(color));
    return Value::uint32(quint32(index >= 0 ? index : categoryColors_.size()));
}
