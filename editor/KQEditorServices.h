#pragma once

#include <functional>
#include <memory>

class KQEditorViewController;
class KQItemCategories;
class KQMenuService;
class KQQuickStatsService;

// How an editor gets the components of the other subsystems it creates
// while it prepares itself; its creator hands them over before the editor's
// view is first asked for. Each maker receives the editor (the components
// keep it weakly) and may answer nothing: a missing component makes the
// editor's messages to it do nothing.
struct KQEditorServices {
    std::function<std::shared_ptr<KQMenuService>(const std::shared_ptr<KQEditorViewController>&)> makeMenuController;
    std::function<std::shared_ptr<KQQuickStatsService>(const std::shared_ptr<KQEditorViewController>&)>
        makeQuickStatsController;
    std::function<std::shared_ptr<KQItemCategories>(const std::shared_ptr<KQEditorViewController>&)>
        makeCategoriesController;
};
