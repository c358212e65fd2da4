/*
 * Supplies the defaults a subclass falls back on: ready at once, while a change, inverse or name
 * that was not overridden logs the class lacking it.
 */
#include "editor/operations/KQEditorOperation.h"

#include "platform/core/base/Log.h"

bool KQEditorOperation::executeOn(KQEditorViewController&)
{
    platform::logf(QStringLiteral("Implement executeOn: in subclass %@"), className());
    // False makes the proxy file no undo and run no repair.
    return false;
}

bool KQEditorOperation::readyToExecuteOn(KQEditorViewController&)
{
    return true;
}

KQEditorOperation::Ptr KQEditorOperation::inverseOperation()
{
    platform::logf(QStringLiteral("Implement inverseOperation in subclass %@"), className());
    return nullptr;
}

QString KQEditorOperation::actionName() const
{
    platform::logf(QStringLiteral("Implement actionName in subclass %@"), className());
    return QStringLiteral("(No action name implemented)");
}
