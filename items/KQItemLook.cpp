#include "items/KQItemLook.h"

using platform::Color;
using platform::Font;

bool operator==(const KQItemLook& a, const KQItemLook& b)
{
    return a.accent == b.accent && a.textFont == b.textFont && a.noteFont == b.noteFont
           && a.textColor == b.textColor && a.noteColor == b.noteColor;
}

std::shared_ptr<const KQItemLook> KQItemLook::initial()
{
    static const auto look = std::make_shared<const KQItemLook>(KQItemLook{
        Color::blackColor(), Font::fontWithName(QStringLiteral("Helvetica Neue"), 14),
        Font::fontWithName(QStringLiteral("Helvetica Neue"), 12), Color::blackColor(), Color::windowFrameColor()});
    return look;
}

std::shared_ptr<const KQItemLook> KQItemLook::shared(const KQItemLook& look)
{
    // Rows of one outline change together (a style or accent change walks
    // them all), so the last record made is the one the next row wants.
    static std::shared_ptr<const KQItemLook> last;
    if (*initial() == look)
        return initial();
    if (!last || !(*last == look))
        last = std::make_shared<const KQItemLook>(look);
    return last;
}
