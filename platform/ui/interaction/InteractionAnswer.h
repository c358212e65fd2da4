#pragma once

#include "platform/core/base/Url.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"

#include <QString>
#include <optional>
#include <vector>

namespace platform {

// What the user does with one question: a response code (alerts: 1000 for
// the first button, 1001 the second …; panels: 1 OK, 0 cancel), or a button
// by title, chosen URLs, the state of a panel's accessory checkbox, a
// colour, a font, or a context-menu entry by title, tag or index.
struct InteractionAnswer {
    long response = 0;
    std::optional<QString> buttonTitle;
    std::vector<Url> urls;
    std::optional<long> accessoryState;
    std::optional<Color> color;
    std::optional<Font> font;
    std::optional<QString> menuItemTitle;
    std::optional<long> menuItemTag;
    std::optional<long> menuItemIndex;

    static InteractionAnswer button(long index);  // 0 = first button
    static InteractionAnswer buttonTitled(const QString& title);
    static InteractionAnswer ok(std::vector<Url> urls = {});
    static InteractionAnswer cancel();
    static InteractionAnswer pickColor(const Color& color);
    static InteractionAnswer pickFont(const Font& font);
    static InteractionAnswer chooseMenuItem(const QString& title);
    static InteractionAnswer chooseMenuItemWithTag(long tag);
    static InteractionAnswer chooseMenuItemAtIndex(long index);
    static InteractionAnswer dismiss();  // a menu closed, a panel left alone

    InteractionAnswer withAccessoryState(long state) const;
};

}  // namespace platform
