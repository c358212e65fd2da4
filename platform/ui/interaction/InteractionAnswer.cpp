/*
 * Builds each answer from a default value, whose response is 0 and whose optional fields are
 * empty, so a reader can tell what was chosen by which fields are set. The pick and menu choices
 * start from ok() and so also carry response 1.
 */
#include "platform/ui/interaction/InteractionAnswer.h"

namespace platform {

InteractionAnswer InteractionAnswer::button(long index)
{
    InteractionAnswer a;
    // Index 2, the third button, gives 1002.
    a.response = 1000 + index;
    return a;
}

InteractionAnswer InteractionAnswer::buttonTitled(const QString& title)
{
    InteractionAnswer a;
    // The response stays 0 here; Alert::responseFor looks at the title before the number.
    a.buttonTitle = title;
    return a;
}

InteractionAnswer InteractionAnswer::ok(std::vector<Url> urls)
{
    InteractionAnswer a;
    a.response = 1;
    a.urls = std::move(urls);
    return a;
}

InteractionAnswer InteractionAnswer::cancel()
{
    return InteractionAnswer{};
}

InteractionAnswer InteractionAnswer::pickColor(const Color& color)
{
    InteractionAnswer a = ok();
    a.color = color;
    return a;
}

InteractionAnswer InteractionAnswer::pickFont(const Font& font)
{
    InteractionAnswer a = ok();
    a.font = font;
    return a;
}

InteractionAnswer InteractionAnswer::chooseMenuItem(const QString& title)
{
    InteractionAnswer a = ok();
    a.menuItemTitle = title;
    return a;
}

InteractionAnswer InteractionAnswer::chooseMenuItemWithTag(long tag)
{
    InteractionAnswer a = ok();
    a.menuItemTag = tag;
    return a;
}

InteractionAnswer InteractionAnswer::chooseMenuItemAtIndex(long index)
{
    InteractionAnswer a = ok();
    a.menuItemIndex = index;
    return a;
}

InteractionAnswer InteractionAnswer::dismiss()
{
    return InteractionAnswer{};
}

// Works on a copy, so it can follow a factory call, as in ok().withAccessoryState(1).
InteractionAnswer InteractionAnswer::withAccessoryState(long state) const
{
    InteractionAnswer a = *this;
    a.accessoryState = state;
    return a;
}

}  // namespace platform
