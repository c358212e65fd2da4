#pragma once

#include "platform/core/base/Value.h"

#include <memory>

// The side of a document that takes an imported outline: the parser
// dictionary that the OPML and text importers build ("title", "itemTexts",
// "itemNotes", "itemLayers" and, from the text importer, "itemChecks").
class KQParserDataReceiver {
public:
    virtual ~KQParserDataReceiver() = default;

    virtual void loadFromParserData(const platform::Dictionary& parserData) = 0;

    // Opens a new untitled document through the shared document controller
    // and answers it, or nothing when no document that takes parser data
    // was opened.
    static std::shared_ptr<KQParserDataReceiver> openNewDocument();
};
