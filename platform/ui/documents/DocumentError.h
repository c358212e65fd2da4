#pragma once

#include <QString>

namespace platform {

// Why opening, reading or saving a document failed: the sentence an alert
// shows, the reason under it, and whether the user simply cancelled (which
// is reported to the caller but never shown).
struct DocumentError {
    QString localizedDescription;
    QString localizedFailureReason;
    bool userCancelled = false;

    bool isUserCancelled() const { return userCancelled; }

    // "The document “name.kq2doc” could not be opened." with the cause's reason.
    static DocumentError couldNotOpen(const QString& fileName);
    static DocumentError couldNotOpen(const QString& fileName, const DocumentError& cause);
    // "The document “name” could not be saved." with the reason.
    static DocumentError couldNotSave(const QString& displayName, const QString& reason = {});
    static DocumentError cancelled();
    // The most specific text of an error: its reason, else its description.
    QString reason() const;
};

}  // namespace platform
