// Light or dark from the desktop: the portal's colour scheme read either
// way a portal offers it, the palette where it states no preference, and
// what the host hands on (the toolkit's palette, the platform's look).
#include "host/qt/QtAppearance.h"
#include "platform/ui/views/Appearance.h"

#include "tests/host/qt/PrivateDesktopBus.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using platform::Appearance;

class QtAppearanceTest : public DesktopBusFixture {
protected:
    static QColor windowColour() { return QApplication::palette().color(QPalette::Active, QPalette::Window); }
    static QString systemLook()
    {
        const auto look = Appearance::systemAppearance();
        return look ? look->name() : QString();
    }
    void usePalette(const QColor& window)
    {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Window, window);
        QApplication::setPalette(p);
    }
};

TEST_F(QtAppearanceTest, TheSchemeIsReadWithReadOneOrWithReadWhereThePortalIsOlder)
{
    struct Case {
        bool knowsReadOne;
        uint scheme;
        QColor palette;
        bool dark;
    };
    const QColor light(240, 240, 240), dark(40, 40, 40);
    const Case cases[] = {
        {true, 1, light, true},   {true, 2, dark, false},  {true, 0, light, false}, {true, 0, dark, true},
        {false, 1, light, true},  {false, 2, dark, false}, {false, 0, dark, true},
        {true, 7, light, false},  // a value the portal does not define states no preference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.knowsReadOne ? "ReadOne " : "Read ") << c.scheme << " over "
                                        << c.palette.name().toStdString());
        {
            std::lock_guard lock(fake().mutex);
            fake().knowsReadOne = c.knowsReadOne;
            fake().colorScheme = c.scheme;
            fake().reads = 0;
            fake().settingsCalls.clear();
        }
        usePalette(c.palette);
        host::QtAppearance appearance(host::QtAppearance::Source::PortalThenPalette, client_);
        EXPECT_EQ(appearance.isDark(), c.dark);
        EXPECT_EQ(systemLook(), c.dark ? Appearance::NameDarkAqua : Appearance::NameAqua);
        std::lock_guard lock(fake().mutex);
        EXPECT_EQ(fake().reads, 1) << "one answer was enough";
        EXPECT_EQ(fake().settingsCalls, c.knowsReadOne ? QStringList{"ReadOne"} : QStringList({"ReadOne", "Read"}));
    }
    EXPECT_EQ(posted_, 0) << "the look at start-up is no change";
}

TEST_F(QtAppearanceTest, ThePortalsDarkOverALightPaletteDarkensThePaletteUntilItEnds)
{
    const QPalette desktops = QApplication::palette();
    bus_->setScheme(1);
    auto appearance = std::make_unique<host::QtAppearance>(host::QtAppearance::Source::PortalThenPalette, client_);
    EXPECT_TRUE(appearance->isDark());
    EXPECT_LT(windowColour().lightnessF(), 0.5) << "what the desktop draws in the window goes dark too";
    // The window a document opens in starts out in the desktop's look.
    ASSERT_TRUE(Appearance::currentDrawingAppearance());
    EXPECT_TRUE(Appearance::currentDrawingAppearance()->isDark());

    schemeChanges(2);
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 1; }));
    EXPECT_FALSE(appearance->isDark());
    EXPECT_EQ(QApplication::palette(), desktops) << "the desktop's own palette comes back";
    EXPECT_EQ(systemLook(), Appearance::NameAqua);

    schemeChanges(1);
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 2; }));
    EXPECT_LT(windowColour().lightnessF(), 0.5);

    // The desktop hands over a new light palette meanwhile: the portal
    // still decides, and that palette is the one given back later.
    const QColor newer(250, 250, 235);
    usePalette(newer);
    EXPECT_TRUE(appearance->isDark());
    EXPECT_LT(windowColour().lightnessF(), 0.5);
    schemeChanges(0);
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 3; }));
    EXPECT_EQ(windowColour(), newer);
    EXPECT_FALSE(appearance->isDark());

    // Going away while the portal holds the palette dark gives it back too.
    schemeChanges(1);
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 4; }));
    appearance.reset();
    EXPECT_EQ(windowColour(), newer);
}

TEST_F(QtAppearanceTest, APaletteThatIsDarkAlreadyIsLeftAsItIs)
{
    usePalette(QColor(30, 30, 60));
    const QPalette desktops = QApplication::palette();
    bus_->setScheme(1);
    host::QtAppearance appearance(host::QtAppearance::Source::PortalThenPalette, client_);
    EXPECT_TRUE(appearance.isDark());
    EXPECT_EQ(QApplication::palette(), desktops);
    schemeChanges(2);
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 1; }));
    EXPECT_EQ(QApplication::palette(), desktops) << "light by the portal does not repaint a dark desktop palette";
}

TEST_F(QtAppearanceTest, OnlyThePalettesSourceIgnoresThePortal)
{
    bus_->setScheme(1);
    host::QtAppearance appearance(host::QtAppearance::Source::PaletteOnly, client_);
    EXPECT_FALSE(appearance.isDark());
    schemeChanges(1);
    usePalette(QColor(20, 20, 20));
    EXPECT_TRUE(appearance.isDark());
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 1; }));
    std::lock_guard lock(fake().mutex);
    EXPECT_EQ(fake().reads, 0);
}

}  // namespace
