/*
 * Carries out one connection change through the editor's connections controller and builds the
 * operation that reverses it. The same stored items and type serve both directions; only the add
 * flag decides which way it goes.
 */
#include "accessories/KQItemConnectEditorOperation.h"

#include "accessories/KQItemConnectionsController.h"
#include "accessories/KQItemConnectionsEditor.h"
#include "platform/core/base/Localization.h"

bool KQItemConnectEditorOperation::executeOn(KQItemConnectionsEditor& editor)
{
    if (auto connections = editor.connectionsController()) {
        if (addConnection_)
            connections->addRelationFromItem_toItem_ofType(item_, destinationItem_, connectionType_);
        else
            connections->removeRealtionFromItem_toItem_ofType(item_, destinationItem_, connectionType_);
    }
    // True is returned even when the editor has no connections controller, in which case nothing
    // was changed.
    return true;
}

std::shared_ptr<KQItemConnectEditorOperation> KQItemConnectEditorOperation::inverseOperation() const
{
    auto inverse = std::make_shared<KQItemConnectEditorOperation>();
    inverse->setItem(item_);
    inverse->setUndoable(undoable_);
    inverse->setDestinationItem(destinationItem_);
    inverse->setConnectionType(connectionType_);
    // Only the direction is flipped, so the inverse of an inverse adds or removes just as the
    // first operation did.
    inverse->setAddConnection(!addConnection_);
    return inverse;
}

QString KQItemConnectEditorOperation::actionName() const
{
    return platform::localized("Connect Items");
}
