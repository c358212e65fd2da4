#include "editor/operations/KQFilterItemsOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/operations/KQHideItemsEditorOperation.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"

#include <QSet>
#include <vector>

KQFilterItemsOperation::KQFilterItemsOperation()
{
    setRemovesMutlipleSelection(true);
}

QString KQFilterItemsOperation::actionName() const
{
    return platform::localized("Filter Items");
}

bool KQFilterItemsOperation::executeOn(KQEditorViewController& editor)
{
    if (disableFilter_) {
        disableFilterInEditor(editor);
        return true;
    }
    bool answer = false;
    switch (filterType_) {
    case Categories: answer = enableFilterCategoriesInEditor(editor); break;
    case ItemGroup: answer = enableFilterItemGroupInEditor(editor); break;
    default: platform::log(QStringLiteral("Unkown filter operation type")); return false;
    }
    editor.setActiveItemToFirstDisplayRelevant();
    return answer;
}

void KQFilterItemsOperation::runHideOperation(KQEditorViewController& editor,
                                              std::function<bool(const ItemPtr&)> condition)
{
    auto hide = std::make_shared<KQHideItemsEditorOperation>();
    hide->setHideItemCondition(std::move(condition));
    editor.performEditorOperation(hide);
    if (hide->resultsReady())
        itemsVisible_ = hide->visibleItemsCountAfterHideOp();
}

bool KQFilterItemsOperation::enableFilterCategoriesInEditor(KQEditorViewController& editor)
{
    QSet<qint32> include;
    for (const platform::Value& id : categoriesToInclude_)
        include.insert(qint32(id.intValue()));
    runHideOperation(editor, [include](const ItemPtr& item) { return !include.contains(qint32(item->getCategory())); });

    const auto& list = editor.outlineList();
    for (size_t i = 0; i < list.size(); ++i) {
        const ItemPtr& item = list[i];
        item->drawItemForCategoryFilter(true);
        item->redrawDisclosureInterface();
        if (item->itemIsHidden() || i + 1 == list.size())
            continue;
        // The dotted line tells that filtered-out items follow; a folded
        // row already says that its group goes on unseen.
        item->setDrawSeperatorLine(list[i + 1]->itemIsHidden() && !item->subitemsAreHidden());
        item->redrawSeperatorLine();
    }
    return true;
}

bool KQFilterItemsOperation::enableFilterItemGroupInEditor(KQEditorViewController& editor)
{
    if (!itemGroup_)
        return false;
    const auto fetcher = editor.itemsFetcher();
    const qint32 first = qint32(itemGroup_->index());
    const qint32 after = fetcher ? qint32(fetcher->getIndexAfterSubitemsOf(itemGroup_)) : first + 1;
    // Inside the group every item keeps its state, so folded subgroups stay
    // folded. The items are asked in outline order, so a cursor that
    // follows along gives each one's position without reading the item
    // itself: outside the group nothing but the list is touched. An item
    // asked out of turn falls back to its stored index.
    const auto& list = editor.outlineList();
    size_t cursor = 0;
    runHideOperation(editor, [first, after, &list, cursor](const ItemPtr& item) mutable {
        qint32 index;
        if (cursor < list.size() && list[cursor] == item)
            index = qint32(cursor++);
        else if (const long stored = item->index(); stored >= 0 && size_t(stored) < list.size() &&
                                                    list[size_t(stored)] == item) {
            index = qint32(stored);
            cursor = size_t(stored) + 1;
        } else {
            index = qint32(item->index());
        }
        return index < first || index >= after || item->itemIsHidden();
    });
    return true;
}

bool KQFilterItemsOperation::disableFilterInEditor(KQEditorViewController& editor)
{
    // One forward pass with the open ancestors on a stack decides for every
    // item whether some super item is folded; asking each item for its
    // super items would climb the outline once per item. The same pass
    // notes the few items the category filter drew its own way.
    const auto& list = editor.outlineList();
    std::vector<char> insideFold(list.size(), 0);
    std::vector<size_t> drawnForFilter;
    struct Open {
        int level;
        bool folded;
    };
    std::vector<Open> open;
    int foldedOpen = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + KQItemViewController::PrefetchDistance < list.size())
            list[i + KQItemViewController::PrefetchDistance]->prefetchPlaceState();
        const KQItemViewController& item = *list[i];
        const int level = item.layer();
        while (!open.empty() && open.back().level >= level) {
            foldedOpen -= open.back().folded ? 1 : 0;
            open.pop_back();
        }
        insideFold[i] = foldedOpen > 0;
        open.push_back({level, item.subitemsAreHidden()});
        foldedOpen += open.back().folded ? 1 : 0;
        if (item.drawForCategoryFilter() || item.drawSeperatorLine())
            drawnForFilter.push_back(i);
    }
    const auto fetcher = editor.itemsFetcher();
    // Asked in outline order, the items are found by a cursor that follows
    // along; only one asked out of turn is looked up by its stored index.
    size_t cursor = 0;
    runHideOperation(editor, [&insideFold, &list, &fetcher, cursor](const ItemPtr& item) mutable {
        long index;
        if (cursor < list.size() && list[cursor] == item) {
            index = long(cursor);
        } else {
            index = item->index();
            // Inside a caller's transaction a stored index may lag behind.
            if ((index < 0 || size_t(index) >= list.size() || list[size_t(index)] != item) && fetcher)
                index = fetcher->positionOfItem(item);
        }
        if (index >= 0)
            cursor = size_t(index) + 1;
        return index >= 0 && size_t(index) < insideFold.size() && insideFold[size_t(index)];
    });

    // Only the category filter draws items its own way; an item it never
    // touched (the group filter of hoisting sets neither mark) already
    // draws as it should. Redrawing every disclosure would count the
    // subitems of every folded group in the outline. Hiding and showing
    // leave the outline's order as it was.
    for (size_t i : drawnForFilter) {
        if (i >= list.size())
            continue;
        const ItemPtr& item = list[i];
        item->setDrawSeperatorLine(false);
        item->redrawSeperatorLine();
        item->drawItemForCategoryFilter(false);
        item->redrawDisclosureInterface();
    }
    return true;
}
