/*
 * Describes a connection change as data: two items, a type and a direction. A caller fills it in
 * through the setters, runs it with executeOn and gets its counterpart from inverseOperation.
 */
#pragma once

#include "platform/core/base/Object.h"

#include <QString>
#include <memory>

class KQItemConnectionsEditor;
class KQItemViewController;

// Adds or removes one connection: the undo unit of item connections.
class KQItemConnectEditorOperation : public platform::Object {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    QString className() const override { return QStringLiteral("KQItemConnectEditorOperation"); }

    ItemPtr item() const { return item_; }
    void setItem(const ItemPtr& item) { item_ = item; }
    ItemPtr destinationItem() const { return destinationItem_; }
    void setDestinationItem(const ItemPtr& item) { destinationItem_ = item; }
    QString connectionType() const { return connectionType_; }
    void setConnectionType(const QString& type) { connectionType_ = type; }
    bool addConnection() const { return addConnection_; }
    void setAddConnection(bool add) { addConnection_ = add; }
    bool skipExecution() const { return skipExecution_; }
    void setSkipExecution(bool skip) { skipExecution_ = skip; }
    bool undoable() const { return undoable_; }
    void setUndoable(bool undoable) { undoable_ = undoable; }

    // Does not look at the editor or the fields, so setting both items beforehand is up to the
    // caller.
    bool readyToExecuteOn(const KQItemConnectionsEditor&) const { return true; }
    bool executeOn(KQItemConnectionsEditor& editor);
    std::shared_ptr<KQItemConnectEditorOperation> inverseOperation() const;
    QString actionName() const;

private:
    // Owning pointers: both items stay alive as long as the operation does, so it can still be run
    // or inverted after the outline drops them.
    ItemPtr item_;
    ItemPtr destinationItem_;
    QString connectionType_;
    bool addConnection_ = true;
    bool skipExecution_ = false;
    // Off unless the creator turns it on; an inverse takes over the value.
    bool undoable_ = false;
};
