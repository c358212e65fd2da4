#pragma once

#include "platform/core/base/Url.h"
#include "platform/ui/documents/Document.h"

#include <QString>

class KQDraftsDocument;

// The Drafts folder: untitled outlines saved under a name taken from the
// outline, and their deletion. Class operations only; it keeps no state.
class KQDraftsController {
public:
    static constexpr int kNameLengthLimit = 200;

    // The folder, created with its parents when missing (a failure shows
    // later, in the save that needs it).
    static platform::Url createDaftsFolderIfNecessary();

    // The name (without extension) under which a draft of an outline with
    // this fitting name is saved: cut below the length limit, and to what a
    // file name can hold with its extension and a number, at a character
    // boundary; then numbered " 2", " 3" … until no entry of the Drafts
    // folder has its file name.
    static QString getNoteHomeUniqueName(const QString& fittingName);
    // The file name as written: the extension added and every character a
    // file name must not carry on the desktops we share files with replaced
    // by a space.
    static QString draftFileName(const QString& name);

    // A document that already has a file is refused with a notice; answers
    // whether it was.
    static bool refuseDraftOfSavedDocument(const platform::DocumentPtr& document, KQDraftsDocument& drafts);
    // Refuses, or saves at once (any sender but the title-bar button, whose
    // popover asks first).
    static void saveDraft(const platform::DocumentPtr& document, KQDraftsDocument& drafts);
    // Saves the untitled document into the Drafts folder as an ordinary save,
    // so it takes that file. A failed save is shown and leaves it untitled.
    static void continueSaveDraft(const platform::DocumentPtr& document, KQDraftsDocument& drafts);

    // Asks; when confirmed closes every open document of that file without
    // asking to save, then moves the entry (a link itself, never its
    // target) to the Trash.
    static void deleteDraftWithFileURL(const platform::Url& url);
};
