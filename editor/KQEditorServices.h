#pragma once

#include <QString>
#include <functional>
#include <memory>

class KQAccessoryBarsService;
class KQCategoryFilterService;
class KQDevelopmentService;
class KQEditorViewController;
class KQItemCategories;
class KQNotificationsService;
class KQTopClockService;
class KQMenuService;
class KQQuickStatsService;

namespace platform {
class Responder;
}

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

    // ---- The editor accessories: the accessory bars, the notification
    // strip, the full-screen clock and the category filter, made while the
    // editor prepares itself; the developer commands, made on the first
    // command the developer field hands over. ----
    std::function<std::shared_ptr<KQAccessoryBarsService>(const std::shared_ptr<KQEditorViewController>&)>
        makeAccessoryViewsController;
    std::function<std::shared_ptr<KQNotificationsService>(const std::shared_ptr<KQEditorViewController>&)>
        makeNotificationsQueueController;
    std::function<std::shared_ptr<KQTopClockService>(const std::shared_ptr<KQEditorViewController>&)>
        makeTopClockController;
    std::function<std::shared_ptr<KQCategoryFilterService>(const std::shared_ptr<KQEditorViewController>&)>
        makeCategoryFilterController;
    std::function<std::shared_ptr<KQDevelopmentService>(const std::shared_ptr<KQEditorViewController>&)>
        makeDevelopmentController;
    // ---- end of the editor accessories ----

    // The plain text of the selected items (the document's exporter), which
    // a copy puts on the pasteboard for other programs.
    std::function<QString(const std::shared_ptr<KQEditorViewController>&)> plainTextOfSelectedItems;

    // The exporter that takes the filtered items to a new document: it
    // answers the action "createOutlineFromFilter".
    std::function<std::shared_ptr<platform::Responder>(const std::shared_ptr<KQEditorViewController>&)>
        makeEditorExporter;
};
