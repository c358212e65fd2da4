/*
 * Gives tests of paging and the area views an editor made of plain state. addItems fills the
 * outline and the document view together, so that items and stacked views agree; the queries read
 * from that state, and the setters and order calls store or count what they are given, for a test
 * to read back. The paging controller is null until a test assigns one.
 */
#pragma once

#include "FakeOutlineSource.h"
#include "editor/KQItemPagingController.h"
#include "editor/KQItemPagingEditor.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQOutlineDocumentView.h"
#include "editor/KQOutlineViewsEditor.h"
#include "platform/ui/tables/ScrollView.h"

#include <optional>

// An editor for paging and the area views: an outline of stacked item
// views, each a direct subview of a flipped document view in a scroll view,
// with the calls paging makes recorded.
struct FakePagingEditor : KQItemPagingEditor, KQOutlineViewsEditor {
    FakePagingEditor()
    {
        fetcher->setEditor(outline);
        scrollView->setDocumentView(docView);
        // The clip shows 200 of the document's height, so ten items of 100 leave 800 out of sight.
        scrollView->contentView()->setFrameSize(platform::Size{400, 200});
    }

    // Items of the given height, stacked from the top.
    void addItems(int count, double height)
    {
        for (int i = 0; i < count; ++i) {
            auto item = outline->add(0);
            auto view = std::make_shared<platform::View>(platform::Rect(0, nextTop, 400, height));
            item->setItemView(view);
            docView->addSubview(view);
            // Kept between calls, so a second addItems goes on below the first: ten items of 100
            // end at 1000, where the next view starts.
            nextTop += height;
        }
        docView->setFrameSize(platform::Size{400, nextTop});
    }
    KQItemViewControllerPtr item(int i) const { return outline->items[size_t(i)]; }

    std::shared_ptr<KQItemsFetcher> itemsFetcher() const override { return fetcher; }
    const std::vector<ItemPtr>& visibleItems() const override
    {
        // Rebuilt on each call, since items may have been hidden in between. Callers get a
        // reference to the one list, so a later call, also through displayedCount, changes what an
        // earlier caller still holds.
        shown.clear();
        for (const auto& i : outline->items)
            if (!i->itemIsHidden())
                shown.push_back(i);
        return shown;
    }
    long displayedCount() const override { return long(visibleItems().size()); }
    ItemPtr activeItem() const override { return active; }
    void setActiveItemPagedOut(const ItemPtr& item) override { activePagedOut = item; }
    void clearActiveItem() override { active = nullptr; }
    std::shared_ptr<KQOutlineDocumentView> outlineDocView() const override { return docView; }
    std::shared_ptr<platform::ClipView> editorClipView() const override { return scrollView->contentView(); }
    // The depth is back at 0 once begins and ends balance, while transactions only grows; together
    // they tell a closed transaction from none at all.
    void beginEditingOutlineOrder() override { ++transactionDepth, ++transactions; }
    void endEditingOutlineOrder() override { --transactionDepth; }
    void setLastOutlineDocViewSize(platform::Size size) override { lastDocViewSize = size; }
    void setLastScrollEventPosition(double position) override { lastScrollEventPosition = position; }

    void unhoist() override { ++unhoists; }
    std::shared_ptr<KQItemPagingController> pagingController() const override { return paging; }

    std::shared_ptr<FakeOutlineSource> outline = std::make_shared<FakeOutlineSource>();
    std::shared_ptr<KQItemsFetcher> fetcher = std::make_shared<KQItemsFetcher>();
    std::shared_ptr<KQOutlineDocumentView> docView = std::make_shared<KQOutlineDocumentView>();
    std::shared_ptr<platform::ScrollView> scrollView =
        std::make_shared<platform::ScrollView>(platform::Rect(0, 0, 400, 200));
    std::shared_ptr<KQItemPagingController> paging;
    mutable std::vector<ItemPtr> shown;
    double nextTop = 0;
    ItemPtr active;
    ItemPtr activePagedOut;
    int transactionDepth = 0;
    int transactions = 0;
    int unhoists = 0;
    // Empty until the setter runs, which tells a missing report from a reported zero.
    std::optional<platform::Size> lastDocViewSize;
    std::optional<double> lastScrollEventPosition;
};
