#include "documents/KQParserDataReceiver.h"

#include "platform/ui/documents/DocumentController.h"

std::shared_ptr<KQParserDataReceiver> KQParserDataReceiver::openNewDocument()
{
    // The new document is the one the controller adds: its current document
    // is the main window's, which need not be the new one (or any, while the
    // application is not active).
    auto controller = platform::DocumentController::sharedDocumentController();
    const std::size_t before = controller->documents().size();
    controller->newDocument(nullptr);
    const auto& documents = controller->documents();
    if (documents.size() <= before)
        return nullptr;
    return std::dynamic_pointer_cast<KQParserDataReceiver>(documents.back());
}
