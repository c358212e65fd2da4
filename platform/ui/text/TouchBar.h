#pragma once

#include "platform/core/base/Object.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace platform {

class TouchBarDelegate;
class TouchBarItem;

// A Touch Bar: the identifiers it shows by default and a delegate that
// makes their items. Spaces are made by the bar itself. Items are made once
// per identifier and kept until the identifiers or the delegate change.
class TouchBar : public Object {
public:
    QString className() const override { return QStringLiteral("NSTouchBar"); }

    std::shared_ptr<TouchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TouchBarDelegate>& delegate);
    QStringList defaultItemIdentifiers() const { return defaultItemIdentifiers_; }
    void setDefaultItemIdentifiers(const QStringList& identifiers);
    QString customizationIdentifier() const { return customizationIdentifier_; }
    void setCustomizationIdentifier(const QString& identifier) { customizationIdentifier_ = identifier; }

    // The item for an identifier, made through the delegate when needed.
    std::shared_ptr<TouchBarItem> itemForIdentifier(const QString& identifier);
    // The items of the default identifiers, in order; identifiers nobody
    // makes are left out.
    std::vector<std::shared_ptr<TouchBarItem>> items();

private:
    std::weak_ptr<TouchBarDelegate> delegate_;
    QStringList defaultItemIdentifiers_;
    QString customizationIdentifier_;
    std::vector<std::shared_ptr<TouchBarItem>> made_;
};

using TouchBarPtr = std::shared_ptr<TouchBar>;

}  // namespace platform
