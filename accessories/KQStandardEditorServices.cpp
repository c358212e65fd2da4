#include "accessories/KQStandardEditorServices.h"

#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQEditorCategoriesAdapter.h"
#include "accessories/KQEditorQuickStatsAdapter.h"
#include "accessories/KQQuickStatsViewController.h"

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
    auto pair = std::make_shared<Pair>(Pair{component, adapter});
    return std::shared_ptr<Service>(pair, component.get());
}

}  // namespace

KQEditorServices KQStandardEditorServices()
{
    KQEditorServices services;
    services.makeCategoriesController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        auto adapter = std::make_shared<KQEditorCategoriesAdapter>(editor);
        auto categories = KQCategoriesViewController::make();
        categories->setEditor(adapter);
        return withAdapter<KQItemCategories>(categories, adapter);
    };
    services.makeQuickStatsController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        auto adapter = std::make_shared<KQEditorQuickStatsAdapter>(editor);
        auto stats = KQQuickStatsViewController::make();
        stats->setEditor(adapter);
        return withAdapter<KQQuickStatsService>(stats, adapter);
    };
    return services;
}
