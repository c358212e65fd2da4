/*
 * Holds the selected font and the last choice from the font panel in one shared object. A choice
 * is stored and announced by an action, and receivers can then call convertFont to get it.
 */
#include "platform/ui/panels/FontManager.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/panels/FontPanel.h"
#include "platform/ui/views/Application.h"

namespace platform {

FontManager& FontManager::sharedFontManager()
{
    static std::shared_ptr<FontManager> manager(new FontManager);
    return *manager;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { FontManager::sharedFontManager().resetForTesting(); });
}  // namespace

void FontManager::setSelectedFont_isMultiple(const Font& font, bool multiple)
{
    selected_ = font;
    multiple_ = multiple;
}

Font FontManager::convertFont(const Font& font) const
{
    // Until something is chosen the font comes back unchanged; after that the choice stays in
    // force until resetForTesting.
    return chosen_ ? *chosen_ : font;
}

void FontManager::orderFrontFontPanel(const ObjectPtr&)
{
    FontPanel::sharedFontPanel().makeKeyAndOrderFront();
}

void FontManager::userChoseFont(const Font& font)
{
    // Set before the action goes out, because a receiver calling convertFont reads it. selected_
    // changes after the send, so until then selectedFont() gives the old font.
    chosen_ = font;
    Application::sharedApplication().sendAction(action_, target(), sharedAs<FontManager>());
    selected_ = font;
}

void FontManager::resetForTesting()
{
    selected_ = Font();
    multiple_ = false;
    chosen_.reset();
    target_.reset();
    action_ = QStringLiteral("changeFont:");
}

}  // namespace platform
