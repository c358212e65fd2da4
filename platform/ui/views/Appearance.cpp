#include "platform/ui/views/Appearance.h"

#include "platform/core/base/TestReset.h"

namespace platform {

const QString Appearance::NameAqua = QStringLiteral("NSAppearanceNameAqua");
const QString Appearance::NameDarkAqua = QStringLiteral("NSAppearanceNameDarkAqua");
const QString Appearance::NameVibrantLight = QStringLiteral("NSAppearanceNameVibrantLight");
const QString Appearance::NameVibrantDark = QStringLiteral("NSAppearanceNameVibrantDark");

namespace {
std::shared_ptr<Appearance> g_current;
std::shared_ptr<Appearance> g_system;
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] {
    g_current.reset();
    g_system.reset();
});
}

std::shared_ptr<Appearance> Appearance::appearanceNamed(const QString& name)
{
    // One shared object per name, so identity comparisons work.
    static const std::shared_ptr<Appearance> all[] = {
        std::make_shared<Appearance>(NameAqua), std::make_shared<Appearance>(NameDarkAqua),
        std::make_shared<Appearance>(NameVibrantLight), std::make_shared<Appearance>(NameVibrantDark)};
    for (const auto& a : all)
        if (a->name() == name)
            return a;
    return nullptr;
}

std::shared_ptr<Appearance> Appearance::currentDrawingAppearance()
{
    // Outside a drawing of its own the process draws as the desktop does,
    // so a window opened on a dark desktop starts out dark.
    return g_current ? g_current : g_system;
}

void Appearance::setCurrentDrawingAppearance(const std::shared_ptr<Appearance>& appearance)
{
    g_current = appearance;
}

std::shared_ptr<Appearance> Appearance::systemAppearance()
{
    return g_system;
}

void Appearance::setSystemAppearance(const std::shared_ptr<Appearance>& appearance)
{
    g_system = appearance;
}

}  // namespace platform
