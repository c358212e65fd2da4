#pragma once

namespace platform {

// What a save does with the document. Save and save-as make the target the
// document's file; save-to writes a copy; the autosaves keep the user's
// work safe without asking (in place: into the document's own file,
// elsewhere: into the autosave folder, leaving the document untitled).
enum class SaveOperationType {
    Save = 0,
    SaveAs = 1,
    SaveTo = 2,
    AutosaveElsewhere = 3,
    AutosaveInPlace = 4,
};

inline bool isAutosave(SaveOperationType operation)
{
    return operation == SaveOperationType::AutosaveElsewhere || operation == SaveOperationType::AutosaveInPlace;
}

}  // namespace platform
