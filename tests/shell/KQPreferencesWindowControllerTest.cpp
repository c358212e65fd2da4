/*
 * Drives the preferences window through its real controls and compares them with the stored
 * preferences in both directions. A test usually stores values, opens the window or reloads its
 * state, reads the controls, then clicks them and reads the store again. The store helpers use a
 * preferences object of their own each time, so a value must pass through storage to be seen on
 * the other side. An open window shows outside changes after loadSettingsState or when the menu
 * opens it again. Further tests cover the colour wells, theme previews, window height, translated
 * texts and the menu helper that owns the window.
 */
#include "tests/shell/ShellFixture.h"

#include "foundation/KQAppPrefsController.h"
#include "foundation/KQColorHelper.h"
#include "foundation/KQThemesRepository.h"
#include "foundation/ui/KQThemePreviewView.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ColorWell.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/TabView.h"
#include "platform/ui/controls/TabViewItem.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/Toolbar.h"
#include "platform/ui/controls/ToolbarItem.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/Window.h"
#include "shell/KQMenuHelperController.h"
#include "shell/KQPreferencesInterfaceFile.h"
#include "shell/KQPreferencesWindowController.h"

namespace {

using platform::ControlStateValue::Off;
using platform::ControlStateValue::On;

class PreferencesWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Defaults are written before any window opens, so that keys a test does not set still
        // have a value. Being non-destructive, the call keeps values that are already stored.
        KQAppPrefsController().writeFirstPartyDefaultsNonDestructive();
        // The window is loaded from this registration, so it has to come before the first open().
        KQPreferencesInterfaceFile::registerPreferencesWindow();
    }

    // The window loaded from its interface file, as the menu opens it.
    std::shared_ptr<KQPreferencesWindowController> open()
    {
        // Each call replaces the member, so a test that opens twice works with the newest window
        // from then on. Controls fetched before that still belong to the earlier one.
        controller = KQPreferencesWindowController::make();
        EXPECT_NE(controller->window(), nullptr);
        return controller;
    }
    // Gives null when the key's control is of another type, so the type argument is itself a
    // check. Callers use the result directly.
    template <class T>
    std::shared_ptr<T> control(const QString& key) const
    {
        return std::dynamic_pointer_cast<T>(controller->controlForKey(key));
    }
    // Changes the preferences from outside the window. An open window keeps showing its old values
    // until it reloads.
    static void store(const std::function<void(KQAppPrefsController&)>& change)
    {
        KQAppPrefsController prefs;
        change(prefs);
        prefs.writePrefsToDisk();
    }
    // These three readers build a new preferences object for each call, so they do not depend on
    // the one the window works with.
    static bool storedBool(const QString& key) { return KQAppPrefsController().getPrefBoolForKey(key); }
    static int storedInt(const QString& key) { return KQAppPrefsController().getPrefIntForKey(key); }
    static QString storedString(const QString& key) { return KQAppPrefsController().getPrefStringForKey(key); }
    static void addScheme(const QString& name, const QStringList& colors)
    {
        KQAppPrefsController prefs;
        platform::Array texts;
        for (const QString& c : colors)
            texts.append(c);
        // A failed assertion returns from this helper but not from the calling test, which would
        // go on without the scheme.
        ASSERT_TRUE(prefs.addColorScheme(texts, name));
        prefs.writeColorSchemesToDisk();
    }
    // Reads the ten wells in order as upper-case hex text, so that they can be compared with the
    // literals below regardless of letter case.
    QStringList wellColors() const
    {
        QStringList colors;
        for (int i = 0; i < 10; ++i)
            colors << KQColorHelper::hexadecimalValueOfNSColor(controller->categoryColorWell(i)->color()).toUpper();
        return colors;
    }

    std::shared_ptr<KQPreferencesWindowController> controller;
};

TEST_F(PreferencesWindowTest, EveryKeyHasItsControlOfTheRightKind)
{
    open();
    const QStringList keys = controller->mappedKeys();
    // The count and the two end keys pin the mapping, so adding or removing a preference means
    // changing them here.
    EXPECT_EQ(keys.size(), 29);
    EXPECT_EQ(keys.front(), "enableGlobalShortcut");
    EXPECT_EQ(keys.back(), "default theme dark");
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        auto c = controller->controlForKey(key);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->action(), "pushControl:");
        // All controls share one action and one target, which is why the controller needs the
        // mapping to tell which key a click belongs to.
        EXPECT_EQ(c->target(), controller);
        const QString type = controller->controlTypeForKey(key);
        // Whatever is not a matrix, slider or popup falls through to the button class, which
        // covers checkboxes and the statistics buttons alike.
        const QString expectedClass = type == KQPreferencesWindowController::Matrix        ? "NSMatrix"
                                      : type == KQPreferencesWindowController::Slider      ? "NSSlider"
                                      : type == KQPreferencesWindowController::PopupButton ? "NSPopUpButton"
                                                                                           : "NSButton";
        EXPECT_EQ(c->className(), expectedClass);
    }
    EXPECT_EQ(controller->valueTypeForKey("doNotAutoupdatePDF"), "BOOL-INV");
    EXPECT_EQ(controller->valueTypeForKey("default color scheme"), "NSString");
    EXPECT_EQ(controller->valueTypeForKey("editorHideItemIndicatorsCondition"), "int");
}

// Every checkbox, both ways: loading shows the stored value (negated for the
// export keys), a click stores the new state at once.
TEST_F(PreferencesWindowTest, EveryCheckboxShowsAndStoresItsKey)
{
    open();
    for (const QString& key : controller->mappedKeys()) {
        if (controller->controlTypeForKey(key) != KQPreferencesWindowController::Checkbox)
            continue;
        SCOPED_TRACE(key.toStdString());
        // For an inverted key the box shows the opposite of what is stored, so the expectations
        // below have to take this flag into account.
        const bool inverted = controller->valueTypeForKey(key) == KQPreferencesWindowController::BoolInverted;
        for (bool stored : {true, false}) {
            store([&](KQAppPrefsController& p) { p.setPrefBool(stored, key); });
            controller->loadSettingsState();
            auto box = control<platform::Button>(key);
            // With true stored, a plain key shows On and an inverted one shows Off. With false
            // stored it is the other way round.
            EXPECT_EQ(box->state(), (stored != inverted) ? On : Off);
            box->performClick();
            // This holds for both kinds of key. An inverted key with true stored shows Off; the
            // click turns the box On, and On is stored as false.
            EXPECT_EQ(storedBool(key), !stored) << "the click flips the stored value";
            controller->loadSettingsState();
            // The store now holds the opposite value, so the condition is the reverse of the one
            // above. Reloading first shows that the state comes from the store and is not just
            // left over from the click.
            EXPECT_EQ(box->state(), (stored == inverted) ? On : Off);
        }
    }
}

TEST_F(PreferencesWindowTest, UntickingTheExportedPDFUpdateStoresDoNotAutoupdateAndStaysUntickedOnReopening)
{
    // False under this inverted key means a ticked box, which is the starting point the test
    // needs.
    store([](KQAppPrefsController& p) { p.setPrefBool(false, "doNotAutoupdatePDF"); });
    open();
    auto box = control<platform::Button>("doNotAutoupdatePDF");
    ASSERT_EQ(box->state(), On);
    box->performClick();
    EXPECT_TRUE(storedBool("doNotAutoupdatePDF"));
    auto again = KQPreferencesWindowController::make();
    // Asking for the window is what loads it and connects its controls, so the call is needed even
    // though its result is dropped.
    again->window();
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Button>(again->controlForKey("doNotAutoupdatePDF"))->state(), Off);
}

TEST_F(PreferencesWindowTest, TheMatrixSliderAndIndicatorPopupRoundTripTheirNumbers)
{
    // Stored before opening, so the first load has to bring each number into its control. The
    // values are 2 for the matrix row, 135 for the slider and 3 for the popup.
    store([](KQAppPrefsController& p) {
        p.setPrefInt(2, "defaultWindowMode");
        p.setPrefInt(135, "editorDefaultZoom");
        p.setPrefInt(3, "editorHideItemIndicatorsCondition");
    });
    open();
    auto matrix = control<platform::Matrix>("defaultWindowMode");
    auto slider = control<platform::Slider>("editorDefaultZoom");
    auto popup = control<platform::PopUpButton>("editorHideItemIndicatorsCondition");
    EXPECT_EQ(matrix->selectedRow(), 2);
    EXPECT_EQ(slider->intValue(), 135) << "a zoom set elsewhere shows as it is";
    // The popup is matched by the tag of its entry, not by its position.
    EXPECT_EQ(popup->selectedTag(), 3);
    EXPECT_EQ(storedInt("defaultWindowMode"), 2) << "loading stores nothing";

    matrix->clickCellAtRow_column(3, 0);
    EXPECT_EQ(storedInt("defaultWindowMode"), 3);
    slider->userSetValue(110);
    EXPECT_EQ(storedInt("editorDefaultZoom"), 110);
    // The last entry is "Never", whose stored number is 10000. That is far from its index, so
    // storing the position instead would fail here.
    popup->chooseItemAtIndex(popup->numberOfItems() - 1);
    EXPECT_EQ(popup->titleOfSelectedItem(), "Never");
    EXPECT_EQ(storedInt("editorHideItemIndicatorsCondition"), 10000);

    // The same number goes back in from outside, to show that loading finds the "Never" entry from
    // 10000 as well.
    store([](KQAppPrefsController& p) { p.setPrefInt(10000, "editorHideItemIndicatorsCondition"); });
    controller->loadSettingsState();
    EXPECT_EQ(popup->titleOfSelectedItem(), "Never");
}

TEST_F(PreferencesWindowTest, AStatisticsButtonFlipsItsKeyAndImageIgnoringItsOwnState)
{
    store([](KQAppPrefsController& p) { p.setPrefBool(true, "defaultStatsItems"); });
    open();
    auto button = control<platform::Button>("defaultStatsItems");
    EXPECT_EQ(button->image().name(), "items_active");
    // The name alone could be right on a wrong picture, so the contents are compared with the
    // named image too.
    EXPECT_TRUE(button->image().isEqual(*platform::Image::named("items_active")));
    button->performClick();
    EXPECT_FALSE(storedBool("defaultStatsItems"));
    EXPECT_EQ(button->image().name(), "items_inactive");
    // False is stored at this point. Setting the button to On means a click that toggles it would
    // leave it Off, and storing that state would write false again. The expected true can just
    // come from flipping the stored value.
    button->setState(On);  // whatever the button holds
    button->performClick();
    EXPECT_TRUE(storedBool("defaultStatsItems"));
    EXPECT_EQ(button->image().name(), "items_active");

    // The first name is the preference key, the second the stem of its image: "defaultStatsLayers"
    // set to false must show "layers_inactive".
    const std::pair<const char*, const char*> names[] = {{"defaultStatsLayers", "layers"},
                                                         {"defaultStatsChars", "chars"},
                                                         {"defaultStatsWords", "words"},
                                                         {"defaultStatsChecked", "checked"},
                                                         {"defaultStatsTime", "time"}};
    for (const auto& [key, name] : names) {
        store([&](KQAppPrefsController& p) { p.setPrefBool(false, key); });
        controller->loadSettingsState();
        EXPECT_EQ(control<platform::Button>(key)->image().name(), QString::fromLatin1(name) + "_inactive");
    }
}

TEST_F(PreferencesWindowTest, TheStatusBarCheckboxShowsAndRemovesTheTrayItemAtOnce)
{
    // Stands in for the tray item and counts the calls, so the test can tell a show from a remove
    // without a real tray.
    struct Tray : KQApplicationDelegate::FastAccess {
        int shown = 0, removed = 0;
        void showMenulet() override { ++shown; }
        void removeMenulet() override { ++removed; }
        void closePopover() override {}
    };
    auto tray = std::make_shared<Tray>();
    KQApplicationDelegate::Parts parts;
    // The lambda keeps its own reference and hands out this same object, so the counters read
    // below are the ones the delegate reaches. It is set before the first click, which already
    // needs it.
    parts.makeFastAccess = [tray] { return tray; };
    delegate->setParts(parts);
    // Starting from false makes the first click the one that shows the tray item and the second
    // the one that removes it.
    store([](KQAppPrefsController& p) { p.setPrefBool(false, "showMenuitem"); });
    open();
    auto box = control<platform::Button>("showMenuitem");
    box->performClick();
    EXPECT_TRUE(storedBool("showMenuitem"));
    EXPECT_EQ(tray->shown, 1);
    box->performClick();
    EXPECT_EQ(tray->removed, 1);
    // Other checkboxes leave the tray alone.
    control<platform::Button>("fullscreenClock")->performClick();
    // The sum is still the two calls from before, so this click caused neither a show nor a
    // remove.
    EXPECT_EQ(tray->shown + tray->removed, 2);
}

TEST_F(PreferencesWindowTest, ChoosingASchemeStoresItAndShowsItsColoursWhileAnUnknownTitleStoresModern)
{
    open();
    auto popup = control<platform::PopUpButton>("default color scheme");
    // The entry is found by title, so the test does not depend on the order of the schemes.
    popup->chooseItemAtIndex(popup->itemTitles().indexOf("Gobi"));
    EXPECT_EQ(storedString("default color scheme"), "Gobi");
    // Just the first five wells are compared here; filling the other five is covered by a separate
    // test.
    EXPECT_EQ(wellColors().mid(0, 5), (QStringList{"#F2B869", "#FFE97D", "#EED29C", "#C7B0A4", "#C4959D"}));

    // This title exists in the popup but not among the stored schemes. Choosing it stores "Modern"
    // in place of the unknown name.
    popup->addItemWithTitle("Vanished");
    popup->chooseItemAtIndex(popup->numberOfItems() - 1);
    EXPECT_EQ(storedString("default color scheme"), "Modern");
    EXPECT_EQ(wellColors().front(), "#A1CFFE") << "the wells follow the stored scheme";
}

TEST_F(PreferencesWindowTest, TheSchemePopupListsTheStoredSchemesAndSelectsTheDefault)
{
    store([](KQAppPrefsController& p) { p.setPrefString("Spectrum", "default color scheme"); });
    open();
    auto popup = control<platform::PopUpButton>("default color scheme");
    QStringList names;
    for (const platform::Value& scheme : KQAppPrefsController().getCustomColorSchemes())
        names << scheme["name"].string();
    // Comparing whole lists also fixes the order: the popup follows the order in which the schemes
    // are stored.
    EXPECT_EQ(popup->itemTitles(), names);
    EXPECT_EQ(popup->titleOfSelectedItem(), "Spectrum");
}

TEST_F(PreferencesWindowTest, AnAbsentDefaultSchemeAddsModernOnlyWhenNoSchemeHasThatName)
{
    struct Case {
        const char* name;
        bool keepSchemes;
        QStringList titles;
        QString selected;
    };
    // The names are read before any case runs, because the second case empties the stored schemes.
    KQAppPrefsController reference;
    QStringList stored;
    for (const platform::Value& scheme : reference.getCustomColorSchemes())
        stored << scheme["name"].string();
    // With schemes present nothing is added and the first one is selected. With none, the popup
    // gets a single "Modern" entry. The emptying case comes last because its change stays in the
    // store and would reach any case after it.
    const Case cases[] = {
        {"built-in schemes present", true, stored, stored.front()},
        {"no schemes at all", false, {"Modern"}, "Modern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KQAppPrefsController prefs;
        // The key is removed, not set to an empty text, because the case under test is a default
        // that does not exist.
        prefs.prefsDict().removeObjectForKey("default color scheme");
        prefs.writePrefsToDisk();
        if (!c.keepSchemes) {
            prefs.setColorSchemes({});
            prefs.writeColorSchemesToDisk();
        }
        // A new window for each case, so nothing added to one popup can carry over to the next.
        open();
        auto popup = control<platform::PopUpButton>("default color scheme");
        EXPECT_EQ(popup->itemTitles(), c.titles);
        EXPECT_EQ(popup->titleOfSelectedItem(), c.selected);
    }
}

TEST_F(PreferencesWindowTest, AStoredSchemeNameTheStoreDoesNotKnowIsLoggedAndLeavesTheWells)
{
    open();
    const QStringList before = wellColors();
    // Cleared after opening, so a matching message can come just from the reload below.
    platform::LogCapture::clear();
    store([](KQAppPrefsController& p) { p.setPrefString("Lost", "default color scheme"); });
    controller->loadSettingsState();
    EXPECT_TRUE(platform::LogCapture::contains("Error - color scheme Lost does not exist."));
    // The popup falls back to its first entry while the wells keep the colours from the previous
    // load, so the two can differ after an unknown name.
    EXPECT_EQ(control<platform::PopUpButton>("default color scheme")->indexOfSelectedItem(), 0);
    EXPECT_EQ(wellColors(), before);
}

TEST_F(PreferencesWindowTest, FiveColourSchemesFillTheLastWellsWithTheirFallbacksAndTenColourSchemesWithTheirOwn)
{
    const QStringList five = {"#112233", "#445566", "#778899", "#AABBCC", "#DDEEFF"};
    const QStringList ten = {"#010101", "#020202", "#030303", "#040404", "#050505",
                             "#060606", "#070707", "#080808", "#090909", "#0A0A0A"};
    // Both schemes are stored before the window opens, since the popup takes its entries from the
    // store.
    addScheme("Five", five);
    addScheme("Ten", ten);
    platform::Array fiveTexts;
    for (const QString& c : five)
        fiveTexts.append(c);
    QStringList fallbacks;
    // Each fallback goes to a colour and back to upper-case text, as wellColors does with the
    // wells. Differences in spelling or rounding therefore cannot make equal colours look
    // different.
    for (const platform::Value& c : KQColorHelper::fallbackExtendedColorStringsForFiveColorStrings(fiveTexts))
        fallbacks << KQColorHelper::hexadecimalValueOfNSColor(KQColorHelper::colorFromHexadecimalValue(c.string()))
                         .toUpper();

    store([](KQAppPrefsController& p) { p.setPrefString("Five", "default color scheme"); });
    open();
    // The scheme's own five colours fill wells 0 to 4 and the computed ones wells 5 to 9.
    EXPECT_EQ(wellColors(), five + fallbacks);
    // If the fallbacks merely repeated the five colours, the comparison above could not tell
    // computed shades from copies.
    EXPECT_NE(fallbacks, five) << "the fallbacks are darker shades";

    auto popup = control<platform::PopUpButton>("default color scheme");
    popup->chooseItemAtIndex(popup->itemTitles().indexOf("Ten"));
    // Ten own colours leave no well for a fallback, and the shades of the scheme shown before must
    // all be gone.
    EXPECT_EQ(wellColors(), ten);
}

TEST_F(PreferencesWindowTest, EachThemePopupListsItsOwnKindFirstThenASeparatorThenTheOtherKind)
{
    open();
    QStringList lightThemes, darkThemes;
    // A themeColor of 0 sorts a theme as light and any other value as dark. Each list keeps the
    // repository's order, which the popups are expected to keep too.
    for (const platform::Value& theme : KQThemesRepository::themes())
        (theme["themeColor"].unsignedLongLongValue() == 0 ? lightThemes : darkThemes) << theme["name"].string();
    auto light = control<platform::PopUpButton>("default theme light");
    auto dark = control<platform::PopUpButton>("default theme dark");
    // The extra entry is the separator. The positions below are counted from the list sizes, so a
    // wrong total ends the test here.
    ASSERT_EQ(light->numberOfItems(), lightThemes.size() + darkThemes.size() + 1);
    EXPECT_TRUE(light->itemAtIndex(lightThemes.size())->isSeparatorItem());
    EXPECT_TRUE(dark->itemAtIndex(darkThemes.size())->isSeparatorItem());
    EXPECT_EQ(light->itemTitles().mid(0, lightThemes.size()), lightThemes);
    // The other kind starts one place after the separator: with three light themes, the separator
    // is at index 3 and the first dark theme at 4.
    EXPECT_EQ(light->itemTitles().mid(lightThemes.size() + 1), darkThemes);
    EXPECT_EQ(dark->itemTitles().mid(0, darkThemes.size()), darkThemes);
    EXPECT_EQ(dark->itemTitles().mid(darkThemes.size() + 1), lightThemes);
    EXPECT_EQ(light->titleOfSelectedItem(), "Minimal light");
    EXPECT_EQ(dark->titleOfSelectedItem(), "Minimal dark");

    // A light theme may be the dark default.
    dark->chooseItemAtIndex(darkThemes.size() + 1);
    EXPECT_EQ(storedString("default theme dark"), lightThemes.front());
    EXPECT_EQ(controller->themePreviewDark()->themeName(), lightThemes.front());
    EXPECT_EQ(controller->themePreviewDark()->currentTheme(), KQThemeKindLight);
    EXPECT_EQ(dark->titleOfSelectedItem(), lightThemes.front()) << "the reloaded popup keeps the choice";
}

TEST_F(PreferencesWindowTest, ThePreviewsShowTheDefaultThemesOrTheFallbacksForNamesNoPopupHas)
{
    const platform::Dictionary& fallbackDark = KQThemesRepository::fallbackThemeDark();
    QString otherDark;
    // Picks a dark theme other than the fallback. With the fallback itself as the stored default,
    // a preview that ignored the setting would still look right.
    for (const platform::Value& theme : KQThemesRepository::themes())
        if (theme["themeColor"].unsignedLongLongValue() != 0 && theme["name"].string() != fallbackDark["name"].string())
            otherDark = theme["name"].string();
    ASSERT_FALSE(otherDark.isEmpty());
    store([&](KQAppPrefsController& p) {
        // The light default is removed while the dark one is set, so one load covers both the
        // fallback and the stored name.
        p.prefsDict().removeObjectForKey("default theme light");
        p.setPrefString(otherDark, "default theme dark");
    });
    open();
    EXPECT_EQ(controller->themePreviewLight()->themeName(), KQThemesRepository::fallbackThemeLight()["name"].string());
    EXPECT_EQ(controller->themePreviewDark()->themeName(), otherDark);
    EXPECT_NE(controller->themePreviewDark()->currentTheme(), KQThemeKindLight);
    // The label may be missing altogether or present but hidden; both count as not shown.
    EXPECT_FALSE(controller->themePreviewDark()->themeNameLabel() && !controller->themePreviewDark()->themeNameLabel()->isHidden());

    platform::LogCapture::clear();
    // An unknown name differs from an absent one in that it is also logged. The preview then shows
    // the fallback dark theme, not the one it had before.
    store([](KQAppPrefsController& p) { p.setPrefString("Gone", "default theme dark"); });
    controller->loadSettingsState();
    EXPECT_TRUE(platform::LogCapture::contains(QStringLiteral("Can\u2019t find theme named Gone!")));
    EXPECT_EQ(controller->themePreviewDark()->themeName(), fallbackDark["name"].string());
}

TEST_F(PreferencesWindowTest, TheWindowHeightIsTheSpanOfTheTabsControlsPlusTheAllowance)
{
    // Just the vertical position and the height vary, since the window height depends on nothing
    // else.
    auto at = [](double y, double h) {
        return std::make_shared<platform::View>(platform::Rect(10, y, 50, h));
    };
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<platform::View>> views;
        double height;
    };
    // In the second case the lowest bottom is 20 and the highest top is 300 + 24 = 324, a span of
    // 304 before the 125 is added. In the third the control reaches from 1100 to 1120, yet the
    // expected span is 120, because the lower end is never taken to be above 1000. An empty tab
    // returns the height passed in.
    const Case cases[] = {
        {"one control", {at(20, 18)}, 18 + 125},
        {"span from lowest bottom to highest top", {at(20, 18), at(300, 24), at(120, 10)}, 304 + 125},
        {"controls above 1000", {at(1100, 20)}, 120 + 125},
        {"no controls keep the height", {}, 333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(KQPreferencesWindowController::windowHeightForTabSubviews(c.views, 333), c.height);
    }
}

TEST_F(PreferencesWindowTest, SwitchingTabsResizesTheWindowKeepingItsTopEdge)
{
    open();
    auto window = controller->window();
    auto tabs = controller->tabView();
    const platform::Rect first = window->frame();
    EXPECT_EQ(tabs->indexOfTabViewItem(tabs->selectedTabViewItem().get()), 0);
    EXPECT_EQ(controller->toolbar()->selectedItemIdentifier(), "behaviour");
    // Works out the expected height from the tab's actual controls, so moving a control in the
    // interface file does not break the test. Zero is passed as the current height, which a tab
    // with controls ignores.
    auto height = [&](long tab) {
        std::vector<platform::ViewPtr> views;
        for (const auto& v : tabs->tabViewItemAtIndex(tab)->view()->subviews())
            views.push_back(v);
        return KQPreferencesWindowController::windowHeightForTabSubviews(views, 0);
    };
    EXPECT_DOUBLE_EQ(first.height(), height(0));

    controller->pushExports(nullptr);
    const platform::Rect exports = window->frame();
    EXPECT_LT(exports.height(), first.height()) << "fewer controls, a shorter window";
    EXPECT_DOUBLE_EQ(exports.height(), height(4));
    // The frame's origin is its lower edge, so a shorter window has to move its origin up by the
    // lost height for the top to stay put.
    EXPECT_DOUBLE_EQ(exports.maxY(), first.maxY());
    EXPECT_DOUBLE_EQ(exports.origin.x, first.origin.x);
    EXPECT_DOUBLE_EQ(exports.width(), first.width());
    // The tab view must keep the window's full width after the resize.
    EXPECT_DOUBLE_EQ(tabs->frame().width(), exports.width());

    controller->displayTabThemes();
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "themes");
    // No toolbar item was clicked here, so the controller itself has to move the toolbar's
    // selection along with the tab.
    EXPECT_EQ(controller->toolbar()->selectedItemIdentifier(), "themes");
    EXPECT_DOUBLE_EQ(window->frame().maxY(), first.maxY());

    // Pairs each toolbar action with the index of the tab it must select. Reordering the tabs
    // means changing these numbers, and the tab indexes used earlier in this test.
    const std::pair<void (KQPreferencesWindowController::*)(const platform::ObjectPtr&), long> actions[] = {
        {&KQPreferencesWindowController::pushBehaviour, 0},  {&KQPreferencesWindowController::pushEditing, 1},
        {&KQPreferencesWindowController::pushStatistics, 2}, {&KQPreferencesWindowController::pushCategories, 3},
        {&KQPreferencesWindowController::pushExports, 4},    {&KQPreferencesWindowController::pushThemes, 5}};
    for (const auto& [action, index] : actions) {
        (controller.get()->*action)(nullptr);
        EXPECT_EQ(tabs->indexOfTabViewItem(tabs->selectedTabViewItem().get()), index);
    }
}

TEST_F(PreferencesWindowTest, TheTitleToolbarAndControlTextsAreLocalizedButNotPopupTitlesOrImageViews)
{
    // The table has to be in place before the window opens, because the texts are translated while
    // it loads.
    platform::setLocalizationTable({{"Preferences", "Einstellungen"},
                                    {"Behaviour", "Verhalten"},
                                    {"Show checkboxes", "Checkboxen zeigen"},
                                    {"Cascaded", "Gestaffelt"},
                                    {"Never", "Nie"},
                                    {"General", "Allgemein"}});
    open();
    // Emptied straight after loading, so later tests get untranslated texts. The checks below
    // still expect German, which shows that the translations were stored in the controls.
    platform::setLocalizationTable({});
    EXPECT_EQ(controller->window()->title(), "Einstellungen");
    EXPECT_EQ(controller->toolbar()->items().front()->label(), "Verhalten");
    EXPECT_EQ(control<platform::Button>("defaultEnableCheckboxes")->title(), "Checkboxen zeigen");
    EXPECT_EQ(control<platform::Matrix>("defaultWindowMode")->cellAtRow_column(0, 0)->title(), "Gestaffelt");
    EXPECT_EQ(control<platform::PopUpButton>("editorHideItemIndicatorsCondition")->lastItem()->title(), "Nie");
    EXPECT_EQ(controller->outletAs<platform::TextField>("generalLabel")->stringValue(), "Allgemein");
}

TEST_F(PreferencesWindowTest, TheMenuMakesTheWindowOnceAndReloadsItOnEveryLaterOpening)
{
    auto helper = KQMenuHelperController::make();
    // The first call makes the controller, loads the window and shows it; the helper then keeps
    // the controller.
    helper->pushPreferences(nullptr);
    auto first = helper->preferencesWindowController();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->window()->isVisible());
    // Lets control() look into the helper's window, since open() is not used in this test.
    controller = first;
    EXPECT_EQ(control<platform::Button>("fullscreenClock")->state(), storedBool("fullscreenClock") ? On : Off);

    // Changed elsewhere, as the product window does.
    const bool flipped = !storedBool("fullscreenClock");
    store([&](KQAppPrefsController& p) { p.setPrefBool(flipped, "fullscreenClock"); });
    helper->pushPreferences(nullptr);
    // The same controller with a changed checkbox shows that the second opening reloaded the
    // existing window and did not build a new one.
    EXPECT_EQ(helper->preferencesWindowController(), first);
    EXPECT_EQ(control<platform::Button>("fullscreenClock")->state(), flipped ? On : Off);

    // Goes through the helper and not the controller, so it covers the path that opens the window
    // straight at the themes tab.
    helper->showPrefsWindowSelectTabThemes();
    EXPECT_EQ(first->tabView()->selectedTabViewItem()->identifier(), "themes");
}

}  // namespace
