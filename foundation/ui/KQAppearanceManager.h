#pragma once

#include "foundation/KQTheming.h"
#include "platform/core/base/Object.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {
class Box;
}

// One per editor: restyles the editor's separator boxes by theme kind and
// accent colour, and holds a few process-wide appearance constants.
class KQAppearanceManager : public platform::Object, public KQTheming {
public:
    KQAppearanceManager();
    QString className() const override { return QStringLiteral("KQAppearanceManager"); }

    // Alpha of greyed interface elements, and of title-bar views while their
    // window is not key.
    static float alphaGreyUI() { return 0.38f; }
    static float alphaGreyUIInactive() { return alphaGreyUI() * 0.5f; }
    // Insertion lines, selection borders and image frames.
    static platform::Color editorOverlayUIColor();
    // Whether the global settings ask for the dark system appearance.
    static bool darkModeEnabled();

    // KQTheming: the line colour follows the kind, or a non-black accent.
    void setTheme(KQThemeKind theme) override;
    void setAccentColor(const platform::Color& color) override;
    KQThemeKind currentTheme() const override { return currentThemeColor_; }
    platform::Color currentAccentColor() const override { return currentAccent_; }

    platform::Color lineColor() const { return lineColor_; }
    void setLineColorHex(const QString& hexColor);

    // Only an object of exactly the box class is taken (and styled at once).
    bool registerObject(const platform::ObjectPtr& object);
    bool updateAppearanceOfUIElement(const platform::ObjectPtr& object);
    // A one-point line in the line colour, as wide as it was.
    void updateAppearanceOfNSBox(platform::Box& box);
    void updateAppearanceOfNSBoxes();
    const std::vector<std::shared_ptr<platform::Box>>& managedNSBoxes() const { return managedNSBoxes_; }

private:
    static QString lineColorHexForTheme(KQThemeKind theme);
    static std::shared_ptr<platform::Box> exactBox(const platform::ObjectPtr& object);

    KQThemeKind currentThemeColor_ = KQThemeKindLight;
    platform::Color currentAccent_ = platform::Color::blackColor();
    platform::Color lineColor_;
    std::vector<std::shared_ptr<platform::Box>> managedNSBoxes_;
};
