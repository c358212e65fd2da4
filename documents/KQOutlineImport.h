#pragma once

#include "documents/KQParserDataReceiver.h"
#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"
#include "platform/ui/documents/DocumentError.h"

#include <memory>
#include <optional>

// What the OPML and text importers share: the document that receives the
// outline, the hand-over of the parser dictionary to it or to a new
// document, and the error of an import that loaded nothing.
class KQOutlineImport : public platform::Object {
public:
    // The parser dictionary of what was read.
    virtual platform::Dictionary parserData() const = 0;

    // Opens a new untitled document through the shared document controller
    // and loads the outline into it; false (with importError) when no
    // document that takes an outline was opened.
    bool createNewDocumentAndLoadFromData();
    void loadDataIntoDocument(const std::shared_ptr<KQParserDataReceiver>& document);

    // Why the last import loaded nothing; nothing after a successful one.
    const std::optional<platform::DocumentError>& importError() const { return importError_; }

    std::shared_ptr<KQParserDataReceiver> docToReturn() const { return docToReturn_.lock(); }
    void setDocToReturn(const std::shared_ptr<KQParserDataReceiver>& document) { docToReturn_ = document; }

protected:
    // "File can not be imported" with the reason under it.
    static platform::DocumentError importFailure(const QString& reason);
    // To the waiting document while it is still there, else to a new one.
    bool deliverParserData();
    void failImport(const platform::DocumentError& error);
    void clearImportError() { importError_.reset(); }

private:
    std::weak_ptr<KQParserDataReceiver> docToReturn_;
    std::optional<platform::DocumentError> importError_;
};
