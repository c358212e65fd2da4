#pragma once

#include "platform/core/base/Object.h"

#include <QString>

namespace platform {

class View;

// One item of a Touch Bar, known by its identifier. Linux has no Touch Bar:
// items are a model that the application fills and tests read; nothing is
// drawn.
class TouchBarItem : public Object {
public:
    explicit TouchBarItem(const QString& identifier) : identifier_(identifier) {}
    QString className() const override { return QStringLiteral("NSTouchBarItem"); }

    QString identifier() const { return identifier_; }
    QString customizationLabel() const { return customizationLabel_; }
    void setCustomizationLabel(const QString& label) { customizationLabel_ = label; }
    // The view the item shows (none for spaces and the system's items).
    virtual std::shared_ptr<View> view() const { return nullptr; }

private:
    QString identifier_;
    QString customizationLabel_;
};

using TouchBarItemPtr = std::shared_ptr<TouchBarItem>;

}  // namespace platform
