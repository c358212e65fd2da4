/*
 * Declares the controller that holds the connection list and derives what is drawn from it.
 * relations_ is the lasting state; the outlets, lines and columns are rebuilt from it by
 * updateConnections, so outlet pointers kept by a caller no longer belong to the drawing after
 * such a pass. The back view carries the drag line, while activeOriginOutlet_ and
 * destinationOutletCandidate_ carry a mouse gesture over to the menu action.
 */
#pragma once

#include "accessories/KQItemConnection.h"
#include "platform/core/base/Value.h"
#include "platform/core/text/Color.h"
#include "platform/ui/menus/MenuDelegate.h"
#include "platform/ui/views/Responder.h"

#include <QStringList>
#include <memory>
#include <vector>

class KQConnectionOutletView;
class KQConnectionsBackView;
class KQItemConnectionsEditor;
class KQItemViewController;

namespace platform {
class MenuItem;
class TextField;
}

// Typed links between outline items, drawn as lines in columns right of the
// outline with an outlet at each end: the connections, their stored form,
// their layout and the mouse and menu editing with undo.
class KQItemConnectionsController : public platform::Responder, public platform::MenuDelegate {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using ConnectionPtr = std::shared_ptr<KQItemConnection>;
    using OutletPtr = std::shared_ptr<KQConnectionOutletView>;

    QString className() const override { return QStringLiteral("KQItemConnectionsController"); }
    const platform::ActionTable& actionTable() const override;

    // The four types in menu-tag order, and the tag text drawn for each.
    static QStringList connectionTypes();
    static QString tagTextForConnectionType(const QString& type);
    static platform::Color connectionColor();

    std::shared_ptr<KQItemConnectionsEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQItemConnectionsEditor>& editor) { editor_ = editor; }
    std::shared_ptr<KQConnectionsBackView> connectionsBackView() const { return connectionsBackView_; }
    void setConnectionsBackView(const std::shared_ptr<KQConnectionsBackView>& view) { connectionsBackView_ = view; }

    const std::vector<ConnectionPtr>& relations() const { return relations_; }
    const std::vector<OutletPtr>& outlets() const { return outlets_; }
    OutletPtr activeOriginOutlet() const { return activeOriginOutlet_; }
    OutletPtr destinationOutletCandidate() const { return destinationOutletCandidate_; }
    // The controller does not set this itself, so the caller has to name the outlet before
    // mouseUpOnOutlet or a menu action runs.
    void setDestinationOutletCandidate(const OutletPtr& outlet) { destinationOutletCandidate_ = outlet; }

    // The model.
    void addRelationFromItem_toItem_ofType(const ItemPtr& origin, const ItemPtr& destination, const QString& type);
    void removeRealtionFromItem_toItem_ofType(const ItemPtr& origin, const ItemPtr& destination, const QString& type);
    void removeRelation_registerUndo(const ConnectionPtr& relation, bool registerUndo);
    void removeRelationsIncludingItem(const ItemPtr& item);
    qint32 maxRelationIdUsed() const;
    std::vector<ConnectionPtr> relationsIncludingItem(const ItemPtr& item) const;
    std::vector<ConnectionPtr> relationsCuttingThroughItem_olderThanId(const ItemPtr& item, qint32 id) const;
    void cleanupInvalidRelations();
    std::vector<OutletPtr> outletsForItem(const ItemPtr& item) const;
    void addConnectionFromOutlet_to_ofType(const OutletPtr& origin, const OutletPtr& destination, const QString& type);
    // For a caller that brings its own id, which is not checked against the ids in use.
    void addConnectionFromOutlet_to_withId_ofType(const OutletPtr& origin, const OutletPtr& destination, qint32 id,
                                                  const QString& type);

    // The stored form: items by their positions in the outline.
    platform::Array exportRelationsWithIndices() const;
    void importRelationsWithIndices(const platform::Array& records);

    // Layout; each answers a width in points.
    float updateConnections();
    // Relies on updateConnections having reset the columns and on the items being passed in
    // outline order.
    float createOutletsForItem(const ItemPtr& item);
    bool checkOutletIntersectsForItem_withIndentation(const ItemPtr& item, qint32 column) const;
    bool checkRelationIntersects_WithIndentation(const ConnectionPtr& relation, qint32 column) const;
    OutletPtr originOutletForRelation_atIndentation(const ConnectionPtr& relation, qint32 column) const;
    OutletPtr destinationOutletForRelation_atIndentation(const ConnectionPtr& relation, qint32 column) const;
    // Needs the outlets of both ends to exist already; otherwise no line is made.
    void createLineForRelation(const ConnectionPtr& relation);
    void createTagViewForRelation(const ConnectionPtr& relation);
    static std::shared_ptr<platform::TextField> tagViewForConnectionType(const QString& type);

    // Mouse and menus.
    void clickedOutlet(const OutletPtr& outlet);
    void mouseUpOnOutlet();
    bool draggingActive() const;
    void endDragging();
    void distplayAddConnectionMenu();
    void displayRemoveConnectionMenu();
    void menuDidClose(platform::Menu* menu) override;
    void pushConnectionContextmenu(const platform::ObjectPtr& sender);

private:
    OutletPtr outletOfItem_atIndentation(const ItemPtr& item, qint32 column) const;
    void popUpMenuWithItems(const std::vector<std::pair<QString, long>>& entries);
    void registerConnectStep(const ItemPtr& origin, const ItemPtr& destination, const QString& type, bool add);

    // Index lookups go through both ends without a null check; updateConnections prunes relations
    // with an end outside the outline before it makes any.
    std::vector<ConnectionPtr> relations_;
    // Replaced as a whole by each updateConnections. It follows outline order, with the outlets of
    // one item next to each other.
    std::vector<OutletPtr> outlets_;
    // The outlet the last drag started from. It outlives both the drag and the layout that empties
    // outlets_, so the menu action can still read its item.
    OutletPtr activeOriginOutlet_;
    // Weak because the editor gives out this controller as a shared pointer, and owning each other
    // would keep both alive. Lock it and check for null at each use.
    std::weak_ptr<KQItemConnectionsEditor> editor_;
    // May be null: relations can then still be edited and columns assigned, but nothing is added
    // to a view.
    std::shared_ptr<KQConnectionsBackView> connectionsBackView_;
    OutletPtr destinationOutletCandidate_;
};
