/*
 * Keeps one line colour and applies it to the registered boxes, shaping each into a thin separator
 * line. Theme and accent changes both end in setLineColorHex, which restyles the whole list. The
 * later call decides the colour: setTheme after setAccentColor brings back the theme's grey, so
 * set the theme first when the accent should show.
 */
#include "foundation/ui/KQAppearanceManager.h"

#include "foundation/KQColorHelper.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/controls/Box.h"

using platform::Color;

KQAppearanceManager::KQAppearanceManager()
    : lineColor_(KQColorHelper::colorFromHexadecimalValue(lineColorHexForTheme(KQThemeKindLight)))
{
}

Color KQAppearanceManager::editorOverlayUIColor()
{
    return KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#1b9ffc"));
}

bool KQAppearanceManager::darkModeEnabled()
{
    // macOS leaves this key unset in light mode, so a missing or non-string value counts as not
    // dark.
    const platform::Value style =
        platform::UserDefaults::standardUserDefaults().globalDomainObjectForKey(QStringLiteral("AppleInterfaceStyle"));
    return style.isString() && style.string().compare(QStringLiteral("dark"), Qt::CaseInsensitive) == 0;
}

QString KQAppearanceManager::lineColorHexForTheme(KQThemeKind theme)
{
    return theme == KQThemeKindDark ? QStringLiteral("#4d4d4d") : QStringLiteral("#bbbdcc");
}

void KQAppearanceManager::setTheme(KQThemeKind theme)
{
    currentThemeColor_ = theme;
    setLineColorHex(lineColorHexForTheme(theme));
}

void KQAppearanceManager::setAccentColor(const Color& color)
{
    currentAccent_ = color;
    // Black means no accent, so under the dark theme it gives #4d4d4d. Another accent passes
    // through its hex text, which drops its alpha and makes the line opaque.
    if (color == Color::blackColor())
        setLineColorHex(lineColorHexForTheme(currentThemeColor_));
    else
        setLineColorHex(KQColorHelper::hexadecimalValueOfNSColor(color));
}

void KQAppearanceManager::setLineColorHex(const QString& hexColor)
{
    // Must be stored before the boxes are updated, because each box reads lineColor_.
    lineColor_ = KQColorHelper::colorFromHexadecimalValue(hexColor);
    updateAppearanceOfNSBoxes();
}

std::shared_ptr<platform::Box> KQAppearanceManager::exactBox(const platform::ObjectPtr& object)
{
    // The exact name check turns away subclasses that report a class name of their own, even
    // though the cast would accept them.
    if (!object || object->className() != QLatin1String("NSBox"))
        return nullptr;
    return std::dynamic_pointer_cast<platform::Box>(object);
}

bool KQAppearanceManager::registerObject(const platform::ObjectPtr& object)
{
    auto box = exactBox(object);
    if (!box)
        return false;
    // The list shares ownership, so a registered box lives at least as long as its entry.
    managedNSBoxes_.push_back(box);
    updateAppearanceOfUIElement(box);
    return true;
}

bool KQAppearanceManager::updateAppearanceOfUIElement(const platform::ObjectPtr& object)
{
    auto box = exactBox(object);
    if (!box)
        return false;
    updateAppearanceOfNSBox(*box);
    return true;
}

void KQAppearanceManager::updateAppearanceOfNSBox(platform::Box& box)
{
    const platform::Rect frame = box.frame();
    // The width stays and the height becomes 1, so a border of 1 is all there is to see.
    box.setFrameSize(platform::Size{frame.width(), 1});
    box.setBoxType(platform::BoxType::Custom);
    box.setBorderWidth(1);
    box.setBorderColor(lineColor_);
}

void KQAppearanceManager::updateAppearanceOfNSBoxes()
{
    for (const auto& box : managedNSBoxes_)
        updateAppearanceOfNSBox(*box);
}
