#pragma once

#include "editor/KQMenuService.h"
#include "platform/ui/views/Responder.h"

#include <memory>

class KQCategoriesViewController;
class KQCategoryFilterController;
class KQEditorViewController;

namespace platform {
class Menu;
class MenuItem;
}  // namespace platform

// One per editor: keeps the main menu's document-dependent entries in step
// with its document, rebuilds the hide-indicators and category-filter
// submenus and fills the add-to-item menu before it pops up. Entries are
// found by their tags only.
class KQMenuController : public platform::Responder, public KQMenuService {
public:
    static constexpr long HideIndicatorsBaseTag = 110;
    static constexpr long HideIndicatorsNeverTag = 1110000;
    static constexpr long AddNoteTag = 1;
    static constexpr long ShowCheckboxesTag = 2;
    static constexpr long AddImageTag = 3;

    static std::shared_ptr<KQMenuController> initWithEditor(const std::shared_ptr<KQEditorViewController>& editor);
    QString className() const override { return QStringLiteral("KQMenuController"); }
    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }

    void updateMenuBarForDocument() override;
    void updateHideIndicatorsSubmenu();
    void updateCategoriesFilterSubmenu();
    void prepareAddToItemMenu();
    // The same on a given menu (the editor's, or one a caller holds).
    void prepareAddToItemMenu(const std::shared_ptr<platform::Menu>& menu);

    // The filter submenu's entries reach the editor's category filter here.
    void pushShowCategoryFilter(const platform::ObjectPtr& sender);
    void pushInvertFilter();
    const platform::ActionTable& actionTable() const override;

    // The submenu of a top-level main-menu item's submenu entry, by tags.
    static std::shared_ptr<platform::MenuItem> mainMenuItem(long menuTag, long itemTag);

private:
    std::shared_ptr<KQCategoriesViewController> categories() const;
    std::shared_ptr<KQCategoryFilterController> filter() const;

    std::weak_ptr<KQEditorViewController> editor_;
};
