/*
 * Keeps the list of category ids that an editor is filtered by and brings the editor's display
 * into line with it. A menu choice becomes an id through its position in the submenu and is then
 * added or removed. The list is changed first and passed whole to the editor's filter operation;
 * the header, category bar and submenu follow, as they show the new state. Taking out the last id,
 * or an add that leaves no item visible, switches the filter off altogether. The editor is held
 * weakly, so it is looked up again for each action.
 */
#include "accessories/KQCategoryFilterController.h"

#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQCategoryFilterEditor.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Strings.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/Application.h"

using platform::Array;
using platform::Value;

namespace {

constexpr unsigned kInformationKind = 0;
// The main menu's entry whose submenu holds the filter submenu, and that entry.
constexpr long kFilterMenuTag = 5;
constexpr long kFilterSubmenuTag = 600;

}  // namespace

KQCategoryFilterController::KQCategoryFilterController(const std::shared_ptr<KQCategoryFilterEditor>& editor)
    : editor_(editor)
{
}

// A list never created and one emptied by switching off both count as off.
bool KQCategoryFilterController::filterActive() const
{
    return categoryIds_ && !categoryIds_->isEmpty();
}

bool KQCategoryFilterController::categoryActiveInFilterById(int categoryId) const
{
    return categoryIds_ && categoryIds_->contains(Value(categoryId));
}

// Appends without looking for duplicates, so callers check first that the id is not in the filter;
// a repeated id would show its name twice in the header.
void KQCategoryFilterController::addCategoryToFilterAndActivateById(int categoryId)
{
    const auto ed = editor();
    if (!ed)
        return;
    ed->unhoist();
    if (!categoryIds_)
        categoryIds_ = Array();
    categoryIds_->append(Value(categoryId));

    const KQCategoryFilterEditor::FilterOutcome outcome = ed->filterItemsIncludingCategories(*categoryIds_);
    // The item count means nothing before the results are ready. The id stays in the list, but
    // neither the header nor the switch-off below acts on it.
    if (!outcome.resultsReady)
        return;
    if (outcome.itemsVisibleInFilterAfterOp > 0) {
        if (ed->effectiveActiveItemIsShown())
            ed->showShowItemButtonOfEffectiveActiveItem(true);
        showHeaderAndRedraw();
        return;
    }
    // A filter that shows nothing is never left on.
    disableCategoryFilter();
    ed->scheduleBlinkInformation(
        platform::localized("No items in category") + QStringLiteral(" ") + nameForFilterId(categoryId),
        kInformationKind);
}

void KQCategoryFilterController::removeCategoryFromFilterById(int categoryId)
{
    const auto ed = editor();
    if (!ed || !categoryIds_)
        return;
    const qsizetype index = categoryIds_->indexOf(Value(categoryId));
    // The last id is not just taken out: filtering by an empty list would hide every item, whereas
    // switching off shows them again.
    if (index >= 0 && categoryIds_->size() < 2) {
        disableCategoryFilter();
        return;
    }
    if (index >= 0)
        categoryIds_->removeAt(index);
    ed->filterItemsIncludingCategories(*categoryIds_);
    showHeaderAndRedraw();
}

void KQCategoryFilterController::disableCategoryFilter()
{
    const auto ed = editor();
    // Makes a repeated call harmless, with no second filter operation or redraw.
    if (!ed || !filterActive())
        return;
    // Emptied before the neighbours are redrawn, so that they find the filter off when they ask.
    categoryIds_ = Array();
    ed->filterItemsDisablingFilter();
    ed->removeFilterHeaderTop();
    ed->showShowItemButtonOfEffectiveActiveItem(false);
    redrawNeighbours();
}

void KQCategoryFilterController::disableCategoryFilterIfRenumberedByRemovalOf(int categoryId)
{
    if (!categoryIds_)
        return;
    for (const Value& id : *categoryIds_) {
        // With category 2 removed, a filter on 0 and 3 goes off because 3 would become 2, while
        // one on 0 and 1 stays. The id -1 is not a position and is never renumbered.
        if (id.intValue() >= categoryId && id.intValue() >= 0) {
            disableCategoryFilter();
            // Leaving at once is required, as switching off has replaced the list this loop walks
            // over.
            return;
        }
    }
}

// Joins the names in the order in which the ids were added. Ids without a name are left out, and
// line breaks within names are removed to keep the title on one line.
QString KQCategoryFilterController::categoriesHeaderTitle() const
{
    if (!categoryIds_)
        return QString(QLatin1String(""));
    QStringList names;
    const auto ed = editor();
    const auto categories = ed ? ed->categoriesController() : nullptr;
    for (const Value& id : *categoryIds_) {
        if (id.intValue() == -1)
            names << platform::localized("No Category");
        else if (categories) {
            if (const std::optional<QString> name = categories->nameForCategoryId(id.intValue()))
                names << *name;
        }
    }
    return platform::strings::removingCharacters(names.join(QStringLiteral(", ")),
                                                 platform::CharacterSet::newline());
}

void KQCategoryFilterController::pushShowCategoryFilter(const std::shared_ptr<platform::MenuItem>& sender)
{
    const auto mainMenu = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu());
    const auto filterMenuItem = mainMenu ? mainMenu->itemWithTag(kFilterMenuTag) : nullptr;
    const auto filterMenu = filterMenuItem ? filterMenuItem->submenu() : nullptr;
    const auto submenuItem = filterMenu ? filterMenu->itemWithTag(kFilterSubmenuTag) : nullptr;
    const auto submenu = submenuItem ? submenuItem->submenu() : nullptr;
    if (!submenu || !sender)
        return;
    // The submenu lists the categories in id order.
    const long categoryId = submenu->indexOfItem(sender.get());
    // An entry that is not found yields -1, which must stop here because the filter reads -1 as
    // the items without a category.
    if (categoryId < 0)
        return;
    if (categoryActiveInFilterById(int(categoryId)))
        removeCategoryFromFilterById(int(categoryId));
    else
        addCategoryToFilterAndActivateById(int(categoryId));
}

// With categories 0 to 2 and a filter on 1, the result is 0, 2 and -1, provided those adds leave
// items visible. With no filter on, the categories are added but -1 is not.
void KQCategoryFilterController::pushInvertFilter()
{
    // A copy, since the removals change the list during the loop and the adds below still need the
    // old ids.
    const Array previous = categoryIds_.value_or(Array());
    for (const Value& id : previous)
        removeCategoryFromFilterById(id.intValue());
    const auto ed = editor();
    const auto categories = ed ? ed->categoriesController() : nullptr;
    const int count = categories ? categories->numberOfCategories() : 0;
    for (int id = 0; id < count; ++id) {
        if (!previous.contains(Value(id)))
            addCategoryToFilterAndActivateById(id);
    }
    if (!previous.isEmpty() && !previous.contains(Value(-1)))
        addCategoryToFilterAndActivateById(-1);
}

// Expects a live editor and does not test for one; both callers hold a shared pointer to it during
// the call.
void KQCategoryFilterController::showHeaderAndRedraw()
{
    const auto ed = editor();
    ed->showFilterHeaderExclusivelyTop();
    ed->setCategoryFilterTitle(categoriesHeaderTitle());
    redrawNeighbours();
}

void KQCategoryFilterController::redrawNeighbours()
{
    const auto ed = editor();
    if (const auto categories = ed->categoriesController())
        categories->redrawCategoriesFooter();
    ed->updateCategoriesFilterSubmenu();
}

// An id without a name gives an empty string, so the message built from it still works.
QString KQCategoryFilterController::nameForFilterId(int categoryId) const
{
    if (categoryId == -1)
        return platform::localized("No Category");
    const auto ed = editor();
    const auto categories = ed ? ed->categoriesController() : nullptr;
    const std::optional<QString> name = categories ? categories->nameForCategoryId(categoryId) : std::nullopt;
    return name.value_or(QString());
}
