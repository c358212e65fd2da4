#pragma once

namespace platform {

// How a document's contents changed, for updateChangeCount. Done, undone
// and redone move the count away from or back to the saved state; cleared
// marks the contents as saved; autosaved only records that the changes are
// safe in an autosave; read-other-contents marks contents that did not come
// from the document's own file (they need saving).
enum class DocumentChangeType {
    ChangeDone = 0,
    ChangeUndone = 1,
    ChangeCleared = 2,
    ChangeReadOtherContents = 3,
    ChangeAutosaved = 4,
    ChangeRedone = 5,
};

}  // namespace platform
