#pragma once

#include <QString>

namespace platform {

class Pasteboard;

// The owner named in declareTypes: asked for a declared type's data when a
// reader first wants it, and told when it no longer owns the pasteboard.
class PasteboardOwner {
public:
    virtual ~PasteboardOwner() = default;
    virtual void pasteboard_provideDataForType(Pasteboard* /*pasteboard*/, const QString& /*type*/) {}
    virtual void pasteboardChangedOwner(Pasteboard* /*pasteboard*/) {}
};

}  // namespace platform
