/*
 * Keeps the list of typed connections between outline items and turns outlet clicks and menu
 * choices into changes of it. A click on a free outlet starts a drag line, a release with another
 * outlet as candidate opens the type menu, and the chosen entry adds a connection; a connected
 * outlet opens the remove menu instead. Adding, removing a single relation and importing all run
 * updateConnections, which prunes the list and rebuilds what is drawn. Menu edits change the list
 * first and are then recorded with the editor as undo steps.
 */
#include "accessories/KQItemConnectionsController.h"

#include "accessories/KQConnectionOutletView.h"
#include "accessories/KQConnectionsBackView.h"
#include "accessories/KQItemConnectEditorOperation.h"
#include "accessories/KQItemConnectionsEditor.h"
#include "foundation/KQColorHelper.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Log.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <algorithm>
#include <limits>

namespace {

const QString RemoveConnectionTitle = QStringLiteral("Remove Connection");
// Must stay equal to the key in actionTable(), which ties this name to pushConnectionContextmenu.
const QString ContextMenuAction = QStringLiteral("pushConnectionContextmenu:");

// Compares by pointer, not by content. The -1 for an absent item is what the pruning tests for and
// what the stored form writes.
qsizetype positionIn(const std::vector<std::shared_ptr<KQItemViewController>>& items,
                     const std::shared_ptr<KQItemViewController>& item)
{
    const auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : qsizetype(it - items.begin());
}

}  // namespace

// The position in this list doubles as the menu tag and as the index into the tag texts, so a new
// type needs an entry at the same place in tagTextForConnectionType. "Uses", for example, is at
// position 2, gets menu tag 2 and is drawn as "use".
QStringList KQItemConnectionsController::connectionTypes()
{
    return {QStringLiteral("Synchronise"), QStringLiteral("Is"), QStringLiteral("Uses"), QStringLiteral("Part of")};
}

QString KQItemConnectionsController::tagTextForConnectionType(const QString& type)
{
    static const QStringList tags{QStringLiteral("="), QStringLiteral("is"), QStringLiteral("use"),
                                  QString(QChar(0x2208))};
    const qsizetype position = connectionTypes().indexOf(type);
    return position < 0 ? QString() : tags[position];
}

platform::Color KQItemConnectionsController::connectionColor()
{
    return KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#1b9ffc"));
}

const platform::ActionTable& KQItemConnectionsController::actionTable() const
{
    using C = KQItemConnectionsController;
    static const platform::ActionTable table = platform::ActionTable::of<C>(
        &platform::Responder::actionTable(), {{"pushConnectionContextmenu:", &C::pushConnectionContextmenu}});
    return table;
}

// The model

void KQItemConnectionsController::addRelationFromItem_toItem_ofType(const ItemPtr& origin, const ItemPtr& destination,
                                                                     const QString& type)
{
    auto relation = std::make_shared<KQItemConnection>();
    relation->origin = origin;
    relation->destination = destination;
    relation->id = maxRelationIdUsed() + 1;
    relation->type = type;
    relations_.push_back(relation);
    // This prunes before it draws, so a relation with an end outside the editor's outline is gone
    // again when the call returns.
    updateConnections();
}

void KQItemConnectionsController::removeRealtionFromItem_toItem_ofType(const ItemPtr& origin,
                                                                        const ItemPtr& destination, const QString& type)
{
    // A copy, because each removal erases from relations_ and would invalidate an iteration over
    // it. It also keeps the removed relation alive while removeRelation_registerUndo works on a
    // reference to it.
    const std::vector<ConnectionPtr> all = relations_;
    for (const ConnectionPtr& relation : all)
        if (relation->origin == origin && relation->destination == destination && relation->type == type)
            removeRelation_registerUndo(relation, false);
}

// A relation that is no longer in the list is ignored, with no layout and no undo step. Otherwise
// the undo step is registered last and describes a removal that has already happened.
void KQItemConnectionsController::removeRelation_registerUndo(const ConnectionPtr& relation, bool registerUndo)
{
    const auto it = std::find(relations_.begin(), relations_.end(), relation);
    if (it == relations_.end())
        return;
    relations_.erase(it);
    updateConnections();
    if (registerUndo)
        registerConnectStep(relation->origin, relation->destination, relation->type, false);
}

// Changes only the list. The outlets and lines of the removed relations stay in place until
// updateConnections runs, which is left to the caller.
void KQItemConnectionsController::removeRelationsIncludingItem(const ItemPtr& item)
{
    for (const ConnectionPtr& relation : relationsIncludingItem(item))
        relations_.erase(std::find(relations_.begin(), relations_.end(), relation));
}

// Answers 0 for an empty list, so the first id handed out is 1. Ids are not reserved: with 1 and 3
// in use the next one is 4, but once 3 is removed it is 2.
qint32 KQItemConnectionsController::maxRelationIdUsed() const
{
    qint32 highest = 0;
    for (const ConnectionPtr& relation : relations_)
        highest = std::max(highest, relation->id);
    return highest;
}

// Matches by item index, whereas outletsForItem compares pointers, so the indices have to be
// current here. A relation from an item to itself is listed once.
std::vector<KQItemConnectionsController::ConnectionPtr>
KQItemConnectionsController::relationsIncludingItem(const ItemPtr& item) const
{
    std::vector<ConnectionPtr> found;
    const int index = item->getItemIndex();
    for (const ConnectionPtr& relation : relations_)
        if (relation->origin->getItemIndex() == index || relation->destination->getItemIndex() == index)
            found.push_back(relation);
    return found;
}

// A relation covers the indices between its ends, both included, whichever way it points: one from
// 5 to 2 cuts through 2, 3, 4 and 5. The id limit is inclusive as well.
std::vector<KQItemConnectionsController::ConnectionPtr>
KQItemConnectionsController::relationsCuttingThroughItem_olderThanId(const ItemPtr& item, qint32 id) const
{
    std::vector<ConnectionPtr> found;
    const int index = item->getItemIndex();
    for (const ConnectionPtr& relation : relations_) {
        const int from = relation->origin->getItemIndex();
        const int to = relation->destination->getItemIndex();
        if (std::min(from, to) <= index && index <= std::max(from, to) && relation->id <= id)
            found.push_back(relation);
    }
    return found;
}

// Drops relations with an end that is not in the outline. Without an editor the outline counts as
// empty and every relation goes, so the editor must be set before relations are added or imported.
void KQItemConnectionsController::cleanupInvalidRelations()
{
    auto editor = this->editor();
    const std::vector<ItemPtr> items = editor ? editor->outlineItems() : std::vector<ItemPtr>();
    std::erase_if(relations_, [&](const ConnectionPtr& relation) {
        return positionIn(items, relation->origin) < 0 || positionIn(items, relation->destination) < 0;
    });
}

std::vector<KQItemConnectionsController::OutletPtr> KQItemConnectionsController::outletsForItem(const ItemPtr& item) const
{
    std::vector<OutletPtr> found;
    for (const OutletPtr& outlet : outlets_)
        if (outlet->representedItem() == item)
            found.push_back(outlet);
    return found;
}

void KQItemConnectionsController::addConnectionFromOutlet_to_ofType(const OutletPtr& origin,
                                                                     const OutletPtr& destination, const QString& type)
{
    addConnectionFromOutlet_to_withId_ofType(origin, destination, maxRelationIdUsed() + 1, type);
}

void KQItemConnectionsController::addConnectionFromOutlet_to_withId_ofType(const OutletPtr& origin,
                                                                            const OutletPtr& destination, qint32 id,
                                                                            const QString& type)
{
    // The list stays as it was and no layout runs; pushConnectionContextmenu notices this by
    // comparing sizes.
    if (origin->representedItem() == destination->representedItem())
        return;
    auto relation = std::make_shared<KQItemConnection>();
    relation->origin = origin->representedItem();
    relation->destination = destination->representedItem();
    relation->id = id;
    relation->indentationDrawn = -1;
    relation->type = type;
    relations_.push_back(relation);
    updateConnections();
}

// The stored form

platform::Array KQItemConnectionsController::exportRelationsWithIndices() const
{
    // Positions refer to the outline as it is now, so the records have to be read back against the
    // same order of items. An end outside the outline is written as -1, which the import skips.
    auto editor = this->editor();
    const std::vector<ItemPtr> items = editor ? editor->outlineItems() : std::vector<ItemPtr>();
    platform::Array records;
    for (const ConnectionPtr& relation : relations_)
        records.append(platform::Value(platform::Dictionary{
            {QStringLiteral("originIndex"), platform::Value(qint32(positionIn(items, relation->origin)))},
            {QStringLiteral("destinationIndex"), platform::Value(qint32(positionIn(items, relation->destination)))},
            {QStringLiteral("id"), platform::Value(relation->id)},
            {QStringLiteral("type"), platform::Value(relation->type)}}));
    return records;
}

// Appends to the relations already present and keeps the stored ids. The layout runs once, after
// the last record.
void KQItemConnectionsController::importRelationsWithIndices(const platform::Array& records)
{
    auto editor = this->editor();
    const std::vector<ItemPtr> items = editor ? editor->outlineItems() : std::vector<ItemPtr>();
    // Gives null for a non-numeric index and for one out of range: with three items, 0 to 2 are
    // accepted, -1 and 3 are not.
    const auto itemAt = [&](const platform::Value& index) -> ItemPtr {
        if (!index.isNumber())
            return nullptr;
        const qint64 i = index.intValue();
        return i >= 0 && i < qint64(items.size()) ? items[size_t(i)] : nullptr;
    };
    for (const platform::Value& record : records) {
        const platform::Dictionary fields = record.isDictionary() ? record.dictionary() : platform::Dictionary();
        const ItemPtr origin = itemAt(fields.value(QStringLiteral("originIndex")));
        const ItemPtr destination = itemAt(fields.value(QStringLiteral("destinationIndex")));
        if (!origin || !destination) {
            // A record that names no item of this outline cannot be drawn or
            // edited; the others still load.
            platform::log(QStringLiteral("Ignoring an item connection outside the outline"));
            continue;
        }
        auto relation = std::make_shared<KQItemConnection>();
        relation->origin = origin;
        relation->destination = destination;
        relation->id = fields.value(QStringLiteral("id")).intValue();
        relation->type = fields.value(QStringLiteral("type")).string();
        relations_.push_back(relation);
    }
    updateConnections();
}

// Mouse and menus

void KQItemConnectionsController::clickedOutlet(const OutletPtr& outlet)
{
    if (!outlet->isConnected()) {
        activeOriginOutlet_ = outlet;
        outlet->setIsConnected(true);
        outlet->setNeedsDisplay(true);
        if (connectionsBackView_) {
            const platform::Point origin = outlet->frame().origin;
            // The outlet's frame is in the coordinates of the back view that contains it, so its
            // corner only needs a fixed offset: an outlet at (18, 100) starts its line at (22.5,
            // 104.5).
            connectionsBackView_->setLineOrigin(platform::Point{origin.x + 4.5, origin.y + 4.5});
            connectionsBackView_->setLineDraggingActive(true);
        }
    }
    // The block above may just have set the connected flag; the relation is what tells a drawn
    // connection from a drag that has only begun.
    if (outlet->isConnected() && outlet->representedRelation())
        displayRemoveConnectionMenu();
}

void KQItemConnectionsController::mouseUpOnOutlet()
{
    // With no candidate, or with the origin itself as candidate, the drag ends here. When the menu
    // opens, the drag ends later, in menuDidClose.
    if (destinationOutletCandidate_ && destinationOutletCandidate_ != activeOriginOutlet_)
        distplayAddConnectionMenu();
    else
        endDragging();
}

bool KQItemConnectionsController::draggingActive() const
{
    return connectionsBackView_ && connectionsBackView_->lineDraggingActive();
}

void KQItemConnectionsController::endDragging()
{
    if (connectionsBackView_) {
        connectionsBackView_->setLineDraggingActive(false);
        connectionsBackView_->setNeedsDisplay(true);
    }
    // The outlet is unmarked but activeOriginOutlet_ stays set, because pushConnectionContextmenu
    // still needs it if the menu closes before its action arrives.
    if (activeOriginOutlet_) {
        activeOriginOutlet_->setIsConnected(false);
        activeOriginOutlet_->setNeedsDisplay(true);
    }
}

void KQItemConnectionsController::distplayAddConnectionMenu()
{
    std::vector<std::pair<QString, long>> entries;
    const QStringList types = connectionTypes();
    for (qsizetype i = 0; i < types.size(); ++i)
        entries.emplace_back(types[i], long(i));
    popUpMenuWithItems(entries);
}

void KQItemConnectionsController::displayRemoveConnectionMenu()
{
    // The tag -1 lies outside the type positions, which start at 0, and is how
    // pushConnectionContextmenu tells removal from adding.
    popUpMenuWithItems({{RemoveConnectionTitle, -1}});
}

// The titles are shown as they stand, without a lookup.
void KQItemConnectionsController::popUpMenuWithItems(const std::vector<std::pair<QString, long>>& entries)
{
    auto menu = platform::Menu::make();
    // As delegate the controller ends the drag when the menu closes, even if no entry was chosen.
    menu->setDelegate(sharedAs<KQItemConnectionsController>());
    for (const auto& [title, tag] : entries) {
        auto item = std::make_shared<platform::MenuItem>(title, ContextMenuAction, QString());
        item->setTarget(sharedAs<KQItemConnectionsController>());
        item->setTag(tag);
        menu->addItem(item);
    }
    // The menu is placed through a made-up mouse-down event at the candidate outlet. Without a
    // candidate or back view the point keeps its default, and without a window the window number
    // is 0.
    platform::Point at;
    if (destinationOutletCandidate_ && connectionsBackView_)
        at = connectionsBackView_->convertPoint_toView(destinationOutletCandidate_->frame().origin, nullptr);
    auto editor = this->editor();
    auto window = editor ? editor->docWindow() : nullptr;
    const platform::Event event = platform::Event::mouseEventWithType(
        platform::EventType::LeftMouseDown, at, 0, 0, window ? window->windowNumber() : 0, nullptr, 0, 0, 0);
    platform::Menu::popUpContextMenu_withEvent_forView(menu, event, connectionsBackView_);
}

void KQItemConnectionsController::menuDidClose(platform::Menu*)
{
    endDragging();
}

void KQItemConnectionsController::pushConnectionContextmenu(const platform::ObjectPtr& sender)
{
    auto item = std::dynamic_pointer_cast<platform::MenuItem>(sender);
    if (!item)
        return;
    // Removal acts on the relation of the candidate outlet, not on activeOriginOutlet_, and
    // returns before the checks that adding needs.
    if (item->tag() == -1) {
        if (destinationOutletCandidate_ && destinationOutletCandidate_->representedRelation())
            removeRelation_registerUndo(destinationOutletCandidate_->representedRelation(), true);
        return;
    }
    const QStringList types = connectionTypes();
    if (!destinationOutletCandidate_ || destinationOutletCandidate_ == activeOriginOutlet_ || !activeOriginOutlet_ ||
        item->tag() < 0 || item->tag() >= types.size())
        return;
    const QString type = types[item->tag()];
    const OutletPtr origin = activeOriginOutlet_;
    const OutletPtr destination = destinationOutletCandidate_;
    const size_t before = relations_.size();
    addConnectionFromOutlet_to_ofType(origin, destination, type);
    // Two outlets of one item connect nothing, and an undo step that
    // changes nothing would only confuse.
    if (relations_.size() != before)
        registerConnectStep(origin->representedItem(), destination->representedItem(), type, true);
}

// Records a change that is already done: skipping execution keeps the editor from applying it a
// second time, and add says which way it went. Without an editor nothing is recorded, though the
// list has changed.
void KQItemConnectionsController::registerConnectStep(const ItemPtr& origin, const ItemPtr& destination,
                                                      const QString& type, bool add)
{
    auto editor = this->editor();
    if (!editor)
        return;
    auto operation = std::make_shared<KQItemConnectEditorOperation>();
    operation->setSkipExecution(true);
    operation->setItem(origin);
    operation->setDestinationItem(destination);
    operation->setConnectionType(type);
    operation->setAddConnection(add);
    operation->setUndoable(true);
    editor->performEditorOperation(operation);
}
