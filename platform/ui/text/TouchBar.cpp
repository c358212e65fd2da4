/*
 * Builds the bar's items on demand and keeps them in made_, which both setters empty. items()
 * walks the default identifiers through itemForIdentifier(), so the two hand out the same objects.
 */
#include "platform/ui/text/TouchBar.h"

#include "platform/ui/text/TouchBarDelegate.h"
#include "platform/ui/text/TouchBarItem.h"
#include "platform/ui/text/TouchBarItemIdentifier.h"

namespace platform {

void TouchBar::setDelegate(const std::shared_ptr<TouchBarDelegate>& delegate)
{
    delegate_ = delegate;
    made_.clear();
}

void TouchBar::setDefaultItemIdentifiers(const QStringList& identifiers)
{
    defaultItemIdentifiers_ = identifiers;
    made_.clear();
}

std::shared_ptr<TouchBarItem> TouchBar::itemForIdentifier(const QString& identifier)
{
    for (const auto& item : made_)
        if (item->identifier() == identifier)
            return item;
    std::shared_ptr<TouchBarItem> item;
    if (TouchBarItemIdentifier::isSpace(identifier))
        item = std::make_shared<TouchBarItem>(identifier);
    else if (auto d = delegate())
        item = d->touchBar_makeItemForIdentifier(this, identifier);
    // A null result is not kept, so the delegate is asked again at the next lookup.
    if (item)
        made_.push_back(item);
    return item;
}

std::vector<std::shared_ptr<TouchBarItem>> TouchBar::items()
{
    std::vector<std::shared_ptr<TouchBarItem>> result;
    // An identifier listed twice yields the same item twice, since the second lookup finds the
    // kept one.
    for (const QString& identifier : defaultItemIdentifiers_)
        if (auto item = itemForIdentifier(identifier))
            result.push_back(item);
    return result;
}

}  // namespace platform
