#pragma once

#include "platform/core/base/Value.h"

// The side of a document that takes an imported outline: the parser
// dictionary that the OPML and text importers build ("title", "itemTexts",
// "itemNotes", "itemLayers" and, from the text importer, "itemChecks").
class KQParserDataReceiver {
public:
    virtual ~KQParserDataReceiver() = default;

    virtual void loadFromParserData(const platform::Dictionary& parserData) = 0;
};
