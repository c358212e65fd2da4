#pragma once

#include "platform/core/text/Font.h"
#include "platform/ui/views/Responder.h"

#include <optional>

namespace platform {

// The shared font manager: the selected font, and the conversion of a font
// by what the user chose in the font panel (headless the panel answers with
// a whole font, so converting gives that font). Choosing sends the action
// ("changeFont:") to the target or along the responder chain.
class FontManager : public Responder {
public:
    static FontManager& sharedFontManager();
    QString className() const override { return QStringLiteral("NSFontManager"); }

    Font selectedFont() const { return selected_; }
    void setSelectedFont_isMultiple(const Font& font, bool multiple);
    bool isMultiple() const { return multiple_; }
    std::shared_ptr<Responder> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<Responder>& target) { target_ = target; }
    QString action() const { return action_; }
    void setAction(const QString& action) { action_ = action; }

    Font convertFont(const Font& font) const;
    Font convertFont_toSize(const Font& font, double size) const { return font.fontWithSize(size); }
    void orderFrontFontPanel(const ObjectPtr& sender = nullptr);

    // The user chose a font (font panel, host or test).
    void userChoseFont(const Font& font);
    void resetForTesting();

private:
    FontManager() = default;
    Font selected_;
    bool multiple_ = false;
    std::optional<Font> chosen_;
    std::weak_ptr<Responder> target_;
    QString action_ = QStringLiteral("changeFont:");
};

}  // namespace platform
