#pragma once

#include "accessories/KQItemConnection.h"
#include "platform/ui/views/View.h"

#include <memory>

class KQItemConnectionsController;
class KQItemViewController;

// One round outlet beside an item: a connection's end, or the item's free
// outlet where a new connection starts. A destination outlet also carries
// the arrow.
class KQConnectionOutletView : public platform::View {
public:
    static inline constexpr double Side = 9;

    KQConnectionOutletView();
    // An outlet that follows the mouse over it.
    static std::shared_ptr<KQConnectionOutletView> make();
    QString className() const override { return QStringLiteral("KQConnectionOutletView"); }

    bool isConnected() const { return isConnected_; }
    void setIsConnected(bool connected) { isConnected_ = connected; }
    bool arrowTop() const { return arrowTop_; }
    void setArrowTop(bool top) { arrowTop_ = top; }
    bool displayArrow() const { return displayArrow_; }
    // Set arrowTop first: an arrow below the circle grows the outlet down.
    void setDisplayArrow(bool display);
    qint32 indentation() const { return indentation_; }
    void setIndentation(qint32 indentation) { indentation_ = indentation; }
    std::shared_ptr<KQItemConnectionsController> connectionsController() const { return controller_.lock(); }
    void setConnectionsController(const std::shared_ptr<KQItemConnectionsController>& c) { controller_ = c; }
    std::shared_ptr<KQItemConnection> representedRelation() const { return representedRelation_; }
    void setRepresentedRelation(const std::shared_ptr<KQItemConnection>& r) { representedRelation_ = r; }
    std::shared_ptr<KQItemViewController> representedItem() const { return representedItem_; }
    void setRepresentedItem(const std::shared_ptr<KQItemViewController>& item) { representedItem_ = item; }

    void mouseDown(const platform::Event& event) override;
    void mouseUp(const platform::Event& event) override;
    void mouseEntered(const platform::Event& event) override;
    void mouseExited(const platform::Event& event) override;
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    bool isConnected_ = false;
    bool arrowTop_ = false;
    bool displayArrow_ = false;
    qint32 indentation_ = 0;
    std::weak_ptr<KQItemConnectionsController> controller_;
    std::shared_ptr<KQItemConnection> representedRelation_;
    std::shared_ptr<KQItemViewController> representedItem_;
};
