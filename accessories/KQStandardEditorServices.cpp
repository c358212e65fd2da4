/*
 * Fills a set of maker functions that build an editor's components on demand; nothing is created
 * until a maker is called with an editor. Most makers wrap the editor in an adapter, give that to
 * the component and return the component as its service interface, with the adapter's lifetime
 * tied to it. The accessory bars and the development controller are given the editor directly. The
 * categories and the statistics also place their views in the editor, provided its view is already
 * loaded.
 */
#include "accessories/KQStandardEditorServices.h"

#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQCategoryFilterController.h"
#include "accessories/KQEditorAccessoriesAdapter.h"
#include "accessories/KQEditorAccessoryBars.h"
#include "accessories/KQEditorCategoriesAdapter.h"
#include "accessories/KQEditorCategoryFilterAdapter.h"
#include "accessories/KQEditorDevelopmentController.h"
#include "accessories/KQEditorQuickStatsAdapter.h"
#include "accessories/KQNotificationsQueueController.h"
#include "accessories/KQQuickStatsViewController.h"
#include "accessories/KQTopClockController.h"
#include "editor/KQEditorViewController.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace {

// The components keep their adapter weakly, as they keep any editor; the
// pointer handed to the editor owns both, so the adapter lives exactly as
// long as the component the editor holds.
template <typename Service, typename Component, typename Adapter>
std::shared_ptr<Service> withAdapter(const std::shared_ptr<Component>& component,
                                     const std::shared_ptr<Adapter>& adapter)
{
    struct Pair {
        std::shared_ptr<Component> component;
        std::shared_ptr<Adapter> adapter;
    };
    // Without this pair the adapter would be released when the maker returns, leaving the
    // component with an expired weak reference.
    auto pair = std::make_shared<Pair>(Pair{component, adapter});
    // The aliasing constructor shares ownership of the pair while pointing at the component, so
    // Component must convert to Service. Members are destroyed in reverse order: the adapter's
    // reference goes before the component's, so a component's destructor should not count on
    // reaching the editor.
    return std::shared_ptr<Service>(pair, component.get());
}

// Where the editor's accessories dock, once its view is loaded (it is
// while the editor prepares itself); never loads it, so a maker called
// outside prepare places nothing.
std::shared_ptr<platform::View> loadedViewOf(const std::shared_ptr<KQEditorViewController>& editor)
{
    return editor && editor->isViewLoaded() ? editor->accessoryAreaView() : nullptr;
}

}  // namespace

KQEditorServices KQStandardEditorServices()
{
    KQEditorServices services;
    services.makeCategoriesController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        auto adapter = std::make_shared<KQEditorCategoriesAdapter>(editor);
        auto categories = KQCategoriesViewController::make();
        categories->setEditor(adapter);
        // The category bar sits at the bottom right of the editor.
        if (const auto editorView = loadedViewOf(editor)) {
            const auto bar = categories->view();
            // Right-aligned by width: in an area 800 wide, a bar 200 wide starts at x = 600.
            const float x = float(editorView->frame().size.width) - float(bar->frame().size.width);
            bar->setFrameOrigin({x, 1});
            // The left and top margins are the flexible ones, so the bar keeps to the bottom right
            // corner as the editor resizes.
            bar->setAutoresizingMask(platform::AutoresizingMask::MinXMargin |
                                     platform::AutoresizingMask::MaxYMargin);
            editorView->addSubview(bar);
            // Comes last, when the bar has its place in the editor's view.
            categories->redrawCategoriesFooter();
        }
        return withAdapter<KQItemCategories>(categories, adapter);
    };
    services.makeQuickStatsController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        auto adapter = std::make_shared<KQEditorQuickStatsAdapter>(editor);
        auto stats = KQQuickStatsViewController::make();
        // The statistics row sits at the bottom left of the editor.
        if (const auto editorView = loadedViewOf(editor)) {
            const auto row = stats->view();
            row->setFrameOrigin({0, 1});
            // Here the right and top margins give way, which holds the row at the bottom left.
            row->setAutoresizingMask(platform::AutoresizingMask::MaxXMargin |
                                     platform::AutoresizingMask::MaxYMargin);
            editorView->addSubview(row);
        }
        stats->setEditor(adapter);
        return withAdapter<KQQuickStatsService>(stats, adapter);
    };
    services.makeAccessoryViewsController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        return std::static_pointer_cast<KQAccessoryBarsService>(KQEditorAccessoryBars::make(editor));
    };
    services.makeNotificationsQueueController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        auto adapter = std::make_shared<KQEditorAccessoriesAdapter>(editor);
        auto queue = std::make_shared<KQNotificationsQueueController>();
        queue->setEditor(adapter);
        return withAdapter<KQNotificationsService>(queue, adapter);
    };
    services.makeTopClockController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        auto adapter = std::make_shared<KQEditorAccessoriesAdapter>(editor);
        // This component takes its adapter in the constructor instead of through setEditor; the
        // pair is needed just the same.
        auto clock = std::make_shared<KQTopClockController>(adapter);
        return withAdapter<KQTopClockService>(clock, adapter);
    };
    services.makeCategoryFilterController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        auto adapter = std::make_shared<KQEditorCategoryFilterAdapter>(editor);
        auto filter = std::make_shared<KQCategoryFilterController>(adapter);
        return withAdapter<KQCategoryFilterService>(filter, adapter);
    };
    services.makeDevelopmentController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        return std::static_pointer_cast<KQDevelopmentService>(std::make_shared<KQEditorDevelopmentController>(editor));
    };
    return services;
}
