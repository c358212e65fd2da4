#pragma once

#include "platform/core/base/Value.h"

#include <QString>

namespace platform {

enum class InteractionKind { Alert, SavePanel, OpenPanel, PrintPanel, ColorPanel, FontPanel, ContextMenu };

// One question put to the user, as the broker records it: what was shown
// (texts, buttons, directory, name, types, menu entries … under the
// original property names) and whether it was a sheet on a window.
struct InteractionRequest {
    InteractionKind kind = InteractionKind::Alert;
    Dictionary details;
    bool sheet = false;
    long windowNumber = 0;
    // Set when no scripted answer was left and the default was used.
    bool unscripted = false;

    QString kindName() const;
    const Value& operator[](const char* key) const { return details.value(QString::fromLatin1(key)); }
};

}  // namespace platform
