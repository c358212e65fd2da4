/*
 * Builds the error values that opening and saving report, each with a translated description, and
 * passes a cause's most specific text on as the new error's reason.
 */
#include "platform/ui/documents/DocumentError.h"

#include "platform/core/base/Localization.h"

namespace platform {

DocumentError DocumentError::couldNotOpen(const QString& fileName)
{
    // An empty cause has neither reason nor description, so the result has an empty reason too.
    return couldNotOpen(fileName, DocumentError());
}

DocumentError DocumentError::couldNotOpen(const QString& fileName, const DocumentError& cause)
{
    DocumentError e;
    e.localizedDescription = localized("The document “%1” could not be opened.").arg(fileName);
    e.localizedFailureReason = cause.reason();
    // Carried over so that a cancellation deep in reading still counts as one after wrapping.
    e.userCancelled = cause.userCancelled;
    return e;
}

DocumentError DocumentError::couldNotSave(const QString& displayName, const QString& reason)
{
    DocumentError e;
    e.localizedDescription = localized("The document “%1” could not be saved.").arg(displayName);
    e.localizedFailureReason = reason;
    return e;
}

DocumentError DocumentError::cancelled()
{
    DocumentError e;
    e.localizedDescription = localized("The operation was cancelled.");
    e.userCancelled = true;
    return e;
}

QString DocumentError::reason() const
{
    return localizedFailureReason.isEmpty() ? localizedDescription : localizedFailureReason;
}

}  // namespace platform
