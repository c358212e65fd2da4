/*
 * Passes a parsed outline on to a receiver: the document set beforehand while it still exists,
 * otherwise one opened through the shared controller. The derived parser must have filled its
 * fields by then, because parserData() is asked for at the moment of loading. Loading and failing
 * both forget the waiting document, so it has to be set again for a further import.
 */
#include "documents/KQOutlineImport.h"

#include "platform/core/base/Localization.h"
#include "platform/ui/documents/DocumentController.h"

platform::DocumentError KQOutlineImport::importFailure(const QString& reason)
{
    platform::DocumentError error;
    error.localizedDescription = platform::localized("File can not be imported");
    error.localizedFailureReason = reason;
    return error;
}

void KQOutlineImport::failImport(const platform::DocumentError& error)
{
    importError_ = error;
    docToReturn_.reset();
}

bool KQOutlineImport::deliverParserData()
{
    if (auto document = docToReturn_.lock()) {
        loadDataIntoDocument(document);
        return true;
    }
    return createNewDocumentAndLoadFromData();
}

bool KQOutlineImport::createNewDocumentAndLoadFromData()
{
    // The new document is the one the controller adds: its current document
    // is the main window's, which need not be the new one (or any, while the
    // application is not active).
    auto controller = platform::DocumentController::sharedDocumentController();
    // Growth of the list proves that the last entry is new: with 2 documents before and 3 after,
    // the third is taken. Without growth the last entry is an older document, which must not be
    // loaded over.
    const std::size_t before = controller->documents().size();
    controller->newDocument(nullptr);
    const auto& documents = controller->documents();
    auto document = documents.size() > before ? std::dynamic_pointer_cast<KQParserDataReceiver>(documents.back())
                                              : nullptr;
    if (!document) {
        failImport(importFailure(platform::localized("A new document could not be opened.")));
        return false;
    }
    loadDataIntoDocument(document);
    return true;
}

void KQOutlineImport::loadDataIntoDocument(const std::shared_ptr<KQParserDataReceiver>& document)
{
    document->loadFromParserData(parserData());
    docToReturn_.reset();
}
