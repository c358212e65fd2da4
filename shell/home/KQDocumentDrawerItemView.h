#pragma once

#include "platform/ui/views/View.h"

#include <memory>

namespace platform {
class Menu;
}
class KQDocumentDrawerItemViewController;

// A tile's view: dims while pressed, opens its tile when released inside,
// and offers the tile's context menu.
class KQDocumentDrawerItemView : public platform::View {
public:
    using platform::View::View;
    QString className() const override { return QStringLiteral("KQDocumentDrawerItemView"); }

    void mouseDown(const platform::Event& event) override;
    void mouseUp(const platform::Event& event) override;
    void rightMouseDown(const platform::Event& event) override;
    bool acceptsFirstMouse(const platform::Event*) const override { return true; }
    // The context menu for the tile as it is now.
    std::shared_ptr<platform::Menu> contextMenu() const;

    void pushTogglePin();
    void pushRevealInFinder();
    void pushDelete();
    const platform::ActionTable& actionTable() const override;

    std::shared_ptr<KQDocumentDrawerItemViewController> tileController() const { return controller_.lock(); }
    void setTileController(const std::shared_ptr<KQDocumentDrawerItemViewController>& c) { controller_ = c; }

private:
    std::weak_ptr<KQDocumentDrawerItemViewController> controller_;
};
