#pragma once

#include "platform/core/base/Value.h"

#include <QStringList>

namespace platform {

class Pasteboard;

// An object that can put itself on a pasteboard: the types it writes, in
// order of preference, and the value for each (a string, data or a
// property list).
class PasteboardWriting {
public:
    virtual ~PasteboardWriting() = default;
    virtual QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const = 0;
    virtual Value pasteboardPropertyListForType(const QString& type) const = 0;
};

}  // namespace platform
