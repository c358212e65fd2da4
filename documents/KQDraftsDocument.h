#pragma once

#include <QString>

// What the drafts need of a document beyond the document architecture: the
// name its outline suggests for a file and its notification queue.
class KQDraftsDocument {
public:
    virtual ~KQDraftsDocument() = default;
    // The editor exporter's fittingNameForOutline.
    virtual QString fittingNameForOutline() const = 0;
    virtual void scheduleBlinkInformation(const QString& text, unsigned kind) = 0;
};
