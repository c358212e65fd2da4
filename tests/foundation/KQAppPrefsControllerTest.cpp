/*
 * Tests the preferences controller against a defaults store that each fixture test starts empty or
 * seeds itself. Most tests follow one question: what lives in a controller's memory and what has
 * reached the store. Setters change the instance, the write methods pass it on, and the typed
 * getters reload first and so drop whatever was not written. The helpers storedPrefs and
 * storedSchemes read the store directly, past any controller, to show what was really saved. Other
 * tests cover the first launch defaults, the colour schemes and their matching by colour, damaged
 * data, and a relaunch from a file.
 */
#include "foundation/KQAppPrefsController.h"

#include "foundation/KQColorHelper.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/core/runtime/UserDefaultsStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Dictionary;
using platform::LogCapture;
using platform::NumberKind;
using platform::UserDefaults;
using platform::Value;

namespace {

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Reads the store itself, so a value that is merely set on a controller does not show up here.
Dictionary storedPrefs()
{
    return defaults().dictionaryForKey(QStringLiteral("appPrefs"));
}

Array storedSchemes()
{
    return defaults().arrayForKey(QStringLiteral("colorSchemes"));
}

// Keeps the order of the list, so comparing the result also checks where each scheme stands.
QStringList schemeNames(const Array& schemes)
{
    QStringList names;
    for (const Value& scheme : schemes)
        names << scheme["name"].string();
    return names;
}

// The keys are in the order that the first launch test expects from stored schemes. The colours
// are taken as given, without a change to upper case.
Value scheme(const QString& name, const Array& colors, bool userDefined)
{
    return Dictionary{{"colors", colors}, {"name", name}, {"user defined", Value::boolean(userDefined)}};
}

// The order matters: the lists are compared element by element, and some tests reach a scheme by
// its index, such as 1 for "Original".
const QStringList kBuiltInNames{"Modern", "Original", "Spectrum", "Highlighters", "Pacific", "Gobi", "Solid", "Retro"};

class KQAppPrefsControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh store in memory for each test, so nothing carries over between tests or touches
        // the user's own defaults.
        defaults().useInMemoryStore();
        // Lets tests expect exact message counts.
        LogCapture::clear();
    }
    // Replaces the whole domain, not single keys. The tests call it before they make a controller,
    // so that the controller starts from the seeded data.
    void seed(const Dictionary& domain) { defaults().useInMemoryStore(domain); }
};

TEST_F(KQAppPrefsControllerTest, FirstLaunchStoresTheFirstPartyDefaultsInOrderWithTheirKinds)
{
    // The kind is compared for numbers alone; in the rows with a string value it is a filler.
    struct Expected {
        const char* key;
        Value value;
        NumberKind kind;
    };
    // Listed in the order in which the keys must be stored, since the loop compares entries by
    // position.
    const std::vector<Expected> expected{
        {"defaultStatsItems", true, NumberKind::Bool},
        {"defaultStatsLayers", true, NumberKind::Bool},
        {"defaultWindowMode", 0, NumberKind::Int32},
        {"editorDefaultZoom", 100, NumberKind::Int32},
        {"editorEnableLinks", true, NumberKind::Bool},
        {"foldOutlineOnOpen", false, NumberKind::Bool},
        {"enableGlobalShortcut", true, NumberKind::Bool},
        {"showMenuitem", true, NumberKind::Bool},
        {"fullscreenClock", true, NumberKind::Bool},
        {"editorNormalizeStrings", true, NumberKind::Bool},
        {"editorSplitPastedText", true, NumberKind::Bool},
        {"editorCorrectSpelling", true, NumberKind::Bool},
        {"editorHideItemIndicatorsCondition", 10000, NumberKind::Int32},
        {"defaultFloatingTranslucency", false, NumberKind::Bool},
        {"default color scheme", "Modern", NumberKind::Bool},
        {"doNotAutoupdatePDF", true, NumberKind::Bool},
        {"doNotAutoupdateOPML", true, NumberKind::Bool},
        {"default theme light", "Minimal light", NumberKind::Bool},
        {"default theme dark", "Minimal dark", NumberKind::Bool},
    };

    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();

    const Dictionary prefs = storedPrefs();
    // Stops the test on a wrong size, because the loop indexes both lists with the same i.
    ASSERT_EQ(prefs.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(prefs.entries()[i].first, QString::fromLatin1(expected[i].key));
        const Value& stored = prefs.entries()[i].second;
        EXPECT_EQ(stored, expected[i].value);
        if (expected[i].value.isNumber()) {
            ASSERT_TRUE(stored.isNumber());
            // Checked apart from the value, so a flag saved as the integer 1 fails here even if
            // the two values compare equal.
            EXPECT_EQ(stored.number()->kind(), expected[i].kind);
        } else {
            EXPECT_TRUE(stored.isString());
        }
    }

    KQAppPrefsController reader;
    // Keys that the first launch leaves out. The getter still answers false for them, so a caller
    // needs dataExistsForKey to tell absent from switched off.
    for (const char* key : {"defaultEnableCheckboxes", "defaultStatsChars", "autoenableStatChecked",
                            "markerInstalled_Safari"}) {
        EXPECT_FALSE(reader.dataExistsForKey(QString::fromLatin1(key))) << key;
        EXPECT_FALSE(reader.getPrefBoolForKey(QString::fromLatin1(key))) << key;
    }
}

TEST_F(KQAppPrefsControllerTest, FirstPartyDefaultsKeepEveryStoredValue)
{
    // Each seeded value differs from its default (150 against 100, false against true), so
    // overwriting any of them would show.
    seed(Dictionary{{"appPrefs", Dictionary{{"editorDefaultZoom", Value::int32(150)},
                                            {"default color scheme", "No such scheme"},
                                            {"fullscreenClock", Value::boolean(false)}}}});

    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();

    KQAppPrefsController reader;
    EXPECT_EQ(reader.getPrefIntForKey("editorDefaultZoom"), 150);
    // The name is kept although no scheme has it: the defaults fill gaps and do not validate.
    EXPECT_EQ(reader.getPrefStringForKey("default color scheme"), "No such scheme");
    EXPECT_FALSE(reader.getPrefBoolForKey("fullscreenClock"));
    EXPECT_TRUE(reader.getPrefBoolForKey("showMenuitem"));
    // The 3 seeded values plus the 16 missing ones.
    EXPECT_EQ(storedPrefs().size(), 19);
}

TEST_F(KQAppPrefsControllerTest, FirstLaunchStoresTheBuiltInSchemesAsReceivedInUpperCase)
{
    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();

    const Array schemes = storedSchemes();
    EXPECT_EQ(schemeNames(schemes), kBuiltInNames);
    for (const Value& stored : schemes) {
        SCOPED_TRACE(stored["name"].string().toStdString());
        // Compares a list, so the order of the keys counts as well.
        EXPECT_EQ(stored.dictionary().allKeys(), (QStringList{"colors", "name", "user defined"}));
        EXPECT_TRUE(stored["user defined"].number() && stored["user defined"].number()->kind() == NumberKind::Bool);
        EXPECT_FALSE(stored["user defined"].boolValue());
        // Spectrum is the one built-in scheme with ten colours.
        const qsizetype expectedCount = stored["name"].string() == "Spectrum" ? 10 : 5;
        EXPECT_EQ(stored["colors"].array().size(), expectedCount);
        for (const Value& color : stored["colors"].array())
            EXPECT_EQ(color.string(), color.string().toUpper());
    }
    EXPECT_EQ(schemes[1]["colors"][0].string(), "#ACC8D8");
}

TEST_F(KQAppPrefsControllerTest, MissingBuiltInSchemesComeBackAtTheEndAndExistingOnesKeepTheirColors)
{
    // Colours unlike the built-in ones, so that a Modern put back by mistake would be noticed.
    const Array customModern{"#010101", "#020202", "#030303", "#040404", "#050505"};
    seed(Dictionary{{"colorSchemes", Array{scheme("Mine", Array{"#111111"}, true),
                                           scheme("Modern", customModern, false)}}});

    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();

    const Array schemes = storedSchemes();
    // Mine and Modern are already there, so the seven missing schemes follow them. The result
    // reads Mine, Modern, Original and so on, nine in all, which puts Modern at index 1 and
    // Original at 2.
    QStringList expected{"Mine"};
    expected += kBuiltInNames;
    EXPECT_EQ(schemeNames(schemes), expected);
    EXPECT_EQ(schemes[1]["colors"].array(), customModern);
    EXPECT_FALSE(schemes[2]["user defined"].boolValue());

    // Deleted outright, they all return at the next launch.
    KQAppPrefsController store;
    store.deleteAllColorSchemes();
    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();
    // Mine is gone too, which shows that deleteAllColorSchemes reached the store without a
    // separate write call.
    EXPECT_EQ(schemeNames(storedSchemes()), kBuiltInNames);
}

TEST_F(KQAppPrefsControllerTest, TypedGettersReloadSoUnwrittenValuesAreLost)
{
    seed(Dictionary{{"appPrefs", Dictionary{{"flag", Value::boolean(true)}, {"zoom", Value::int32(120)},
                                            {"theme", "Air"}}}});
    KQAppPrefsController store;

    store.setPrefBool(false, "flag");
    store.setPrefInt(80, "zoom");
    store.setPrefString("Beach", "theme");
    store.setPrefBool(true, "unwritten");
    // Has to come before the first typed getter. dataExistsForKey looks at memory without
    // reloading, so it still sees the unwritten key.
    EXPECT_TRUE(store.dataExistsForKey("unwritten"));

    // This call reloads from the store, and with that all four changes above are lost.
    EXPECT_TRUE(store.getPrefBoolForKey("flag"));
    EXPECT_EQ(store.getPrefIntForKey("zoom"), 120);
    EXPECT_EQ(store.getPrefStringForKey("theme"), "Air");
    EXPECT_FALSE(store.getPrefBoolForKey("unwritten"));
    EXPECT_FALSE(store.dataExistsForKey("unwritten"));

    // Set again because the reload brought back 120. Written this time, the 80 survives the reload
    // inside the getter.
    store.setPrefInt(80, "zoom");
    store.writePrefsToDisk();
    EXPECT_EQ(store.getPrefIntForKey("zoom"), 80);
}

TEST_F(KQAppPrefsControllerTest, AbsentKeysReadAsNeutralValues)
{
    KQAppPrefsController store;
    EXPECT_FALSE(store.getPrefBoolForKey("missing"));
    EXPECT_EQ(store.getPrefIntForKey("missing"), 0);
    // A null string, not merely an empty one, so a missing text can be told from a stored empty
    // text.
    EXPECT_TRUE(store.getPrefStringForKey("missing").isNull());
}

TEST_F(KQAppPrefsControllerTest, InstancesAgreeOnlyThroughWhatIsWritten)
{
    KQAppPrefsController a;
    KQAppPrefsController b;

    a.setPrefBool(true, "showMenuitem");
    a.writePrefsToDisk();

    // b was made before a wrote and has not reloaded, so its memory lacks the key. The typed
    // getter on the next line reloads, and after it the same question is answered with yes.
    EXPECT_FALSE(b.dataExistsForKey("showMenuitem"));
    EXPECT_TRUE(b.getPrefBoolForKey("showMenuitem"));
    EXPECT_TRUE(b.dataExistsForKey("showMenuitem"));
}

TEST_F(KQAppPrefsControllerTest, DamagedStoredCollectionsReadAsEmpty)
{
    // Each key holds a value of the wrong type: a string, a number and a dictionary. The
    // controller must treat them as empty collections.
    seed(Dictionary{{"appPrefs", "not a dictionary"}, {"colorSchemes", Value::int32(3)},
                    {"displayedMessages", Dictionary{{"a", 1}}}});
    KQAppPrefsController store;
    EXPECT_TRUE(store.prefsDict().isEmpty());
    EXPECT_TRUE(store.getCustomColorSchemes().isEmpty());
    EXPECT_TRUE(store.displayedMessageIds().isEmpty());
    EXPECT_FALSE(store.getPrefBoolForKey("anything"));

    // Starting from the empty collections, the defaults replace the damaged values with the full
    // 19 preferences and 8 schemes.
    store.writeFirstPartyDefaultsNonDestructive();
    EXPECT_EQ(storedPrefs().size(), 19);
    EXPECT_EQ(storedSchemes().size(), 8);
}

TEST_F(KQAppPrefsControllerTest, FloatAccessorsAreNotSupported)
{
    KQAppPrefsController store;
    store.setPrefFloat(1.5f, "ratio");
    EXPECT_FALSE(store.dataExistsForKey("ratio"));
    EXPECT_EQ(store.getPrefFloatForKey("ratio"), 0.0f);
    // One message from the setter and one from the getter. The setter stores nothing, so the
    // getter's 0 is a fixed answer and not a value read back.
    EXPECT_EQ(LogCapture::count("Not implemented!"), 2);
}

TEST_F(KQAppPrefsControllerTest, AddingASchemeRefusesTakenNamesAndStoresUpperCase)
{
    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();
    KQAppPrefsController store;

    // The name alone decides; the colours differ from those of the built-in Modern.
    EXPECT_FALSE(store.addColorScheme(Array{"#000000"}, "Modern"));
    EXPECT_EQ(store.getCustomColorSchemes().size(), 8);

    EXPECT_TRUE(store.addColorScheme(Array{"#acc8d8", "#ffffff"}, "Mine"));
    // Looked at before the next addColorScheme, which reloads the list and drops this entry.
    const Value& added = store.getCustomColorSchemes().last();
    EXPECT_EQ(added["colors"].array(), (Array{"#ACC8D8", "#FFFFFF"}));
    EXPECT_TRUE(store.colorSchemeIsUserDefined("Mine"));
    EXPECT_FALSE(store.colorSchemeIsUserDefined("Modern"));
    EXPECT_FALSE(store.colorSchemeIsUserDefined("Unknown"));
    EXPECT_EQ(store.colorOfSchemeNamed("Mine"), (Array{"#ACC8D8", "#FFFFFF"}));
    // An unknown name gives no value at all, which differs from a scheme with an empty colour
    // list.
    EXPECT_FALSE(store.colorOfSchemeNamed("Unknown").has_value());

    // Not written: the next add reloads and forgets it.
    EXPECT_EQ(storedSchemes().size(), 8);
    // The last argument sets the "user defined" mark. Without it, as for Mine above, the scheme
    // counts as the user's own.
    EXPECT_TRUE(store.addColorScheme(Array{"#123456"}, "Other", false));
    EXPECT_FALSE(store.schemeExistsByName("Mine"));
    EXPECT_FALSE(store.colorSchemeIsUserDefined("Other"));
}

TEST_F(KQAppPrefsControllerTest, RemovingTheDefaultSchemeMakesTheFirstRemainingOneTheDefault)
{
    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();
    KQAppPrefsController store;
    ASSERT_TRUE(store.addColorScheme(Array{"#111111"}, "Mine"));
    // Written before the scheme is made the default, so that the store knows Mine when the
    // preference names it.
    store.writeColorSchemesToDisk();
    store.setPrefString("Mine", "default color scheme");
    store.writePrefsToDisk();

    store.removeColorSchemeNamed("Mine");

    EXPECT_EQ(schemeNames(storedSchemes()), kBuiltInNames);
    // removeColorSchemeNamed saves the list and the new default by itself; no write call follows
    // it here. Modern takes over because it is first in what remains.
    EXPECT_EQ(storedPrefs().value("default color scheme").string(), "Modern");
}

TEST_F(KQAppPrefsControllerTest, RemovingAnotherSchemeLeavesTheDefaultAndAlwaysWritesTheList)
{
    seed(Dictionary{{"appPrefs", Dictionary{{"default color scheme", "Gobi"}}},
                    {"colorSchemes", Array{scheme("Gobi", Array{"#F2B869"}, false),
                                           scheme("Mine", Array{"#111111"}, true)}}});
    KQAppPrefsController store;
    store.removeColorSchemeNamed("Mine");
    EXPECT_EQ(schemeNames(storedSchemes()), QStringList{"Gobi"});
    EXPECT_EQ(storedPrefs().value("default color scheme").string(), "Gobi");

    // An unknown name still writes what the instance holds.
    store.getCustomColorSchemes().append(scheme("Unsaved", Array{}, true));
    // Removal does not reload first, unlike addColorScheme. That is why Unsaved is still in
    // memory, and it reaches the store with the list.
    store.removeColorSchemeNamed("Unknown");
    EXPECT_EQ(schemeNames(storedSchemes()), (QStringList{"Gobi", "Unsaved"}));
}

TEST_F(KQAppPrefsControllerTest, RemovingTheLastSchemeWhileItIsTheDefaultKeepsThePreference)
{
    seed(Dictionary{{"appPrefs", Dictionary{{"default color scheme", "Only"}}},
                    {"colorSchemes", Array{scheme("Only", Array{"#111111"}, true)}}});
    KQAppPrefsController store;
    store.removeColorSchemeNamed("Only");
    EXPECT_TRUE(storedSchemes().isEmpty());
    // With no scheme left to take over, the preference stays as it was and names a scheme that no
    // longer exists.
    EXPECT_EQ(storedPrefs().value("default color scheme").string(), "Only");
}

TEST_F(KQAppPrefsControllerTest, NameOfColorSchemeMatchesWithinTheToleranceAndExtendsFiveColors)
{
    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();
    KQAppPrefsController store;
    const Array modern = store.colorOfSchemeNamed("Modern").value();
    const Array spectrum = store.colorOfSchemeNamed("Spectrum").value();
    // Modern's five colours followed by the fallback colours computed from them, which has to be
    // recognised as Modern although the stored scheme has just five.
    Array modernTen = modern;
    for (const Value& color : KQColorHelper::fallbackExtendedColorStringsForFiveColorStrings(modern))
        modernTen.append(color);
    // The opposite case: the first five colours of a scheme stored with ten.
    Array spectrumFive = spectrum;
    while (spectrumFive.size() > 5)
        spectrumFive.removeLast();

    // Raises the blue channel of the last colour by delta.
    const auto withLast = [](Array colors, int delta) {
        // Characters 5 and 6 hold blue, after the # and two digits each for red and green. With
        // "#102030" and a delta of 4, hex 30 becomes 34 and the text "#102034". Blue plus delta
        // must stay within FF, or the text would grow by a digit.
        const QString text = colors.last().string();
        const int blue = text.mid(5, 2).toInt(nullptr, 16);
        colors[colors.size() - 1] = text.left(5) + QString::asprintf("%02X", blue + delta);
        return colors;
    };
    const auto withFirst = [](Array colors, const char* first) {
        colors[0] = QString::fromLatin1(first);
        return colors;
    };

    struct Case {
        const char* label;
        Array colors;
        QString expected;
    };
    // A null expected name means no match. The tolerance is 4 per channel: Modern's first red is
    // A1, so A5 still matches and A6 does not. Counts other than five or ten, such as the single
    // colour at the end, match nothing.
    const std::vector<Case> cases{
        {"five of five", modern, "Modern"},
        {"five plus its extension", modernTen, "Modern"},
        {"first five of ten", spectrumFive, "Spectrum"},
        {"all ten", spectrum, "Spectrum"},
        {"five plus its extension, last off by 4", withLast(modernTen, 4), "Modern"},
        {"five plus its extension, last off by 5", withLast(modernTen, 5), QString()},
        {"lower case", Array{"#a1cffe", "#c3f0a1", "#feee87", "#ffa7c7", "#ebb1f6"}, "Modern"},
        {"red off by 4", withFirst(modern, "#A5CFFE"), "Modern"},
        {"red off by 5", withFirst(modern, "#A6CFFE"), QString()},
        {"short text", withFirst(modern, "#A1C"), QString()},
        {"other count", Array{"#A1CFFE"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(store.nameOfColorScheme(c.colors), c.expected);
        // schemeExists must agree with nameOfColorScheme in each case.
        EXPECT_EQ(store.schemeExists(c.colors), !c.expected.isNull());
    }
    // Asks for at least one message and not a fixed number, as the short text may be compared with
    // several schemes.
    EXPECT_GE(LogCapture::count("Cannot compare hex strings, invalid length(s)"), 1);
}

TEST_F(KQAppPrefsControllerTest, NameOfColorSchemeSkipsASchemeWithADamagedColorText)
{
    const Array modern{"#A1CFFE", "#C3F0A1", "#FEEE87", "#FFA7C7", "#EBB1F6"};
    Array damaged = modern;
    damaged[0] = QStringLiteral("#A1C");
    // The damaged scheme stands first, so the search meets it before Modern and has to go on past
    // it.
    seed(Dictionary{{"colorSchemes", Array{scheme("Damaged", damaged, true), scheme("Modern", modern, false)}}});
    KQAppPrefsController store;

    EXPECT_EQ(store.nameOfColorScheme(modern), "Modern");
    // Exactly one message: a single stored colour is too short, and it is compared once.
    EXPECT_EQ(LogCapture::count("Cannot compare hex strings, invalid length(s)"), 1);
}

TEST_F(KQAppPrefsControllerTest, StoredDefaultsSurviveARelaunchWithTheirValuesAndAreLeftAlone)
{
    const QString path = kqtest::makeTemporaryFolder("prefs") + QStringLiteral("/defaults.plist");
    // A store backed by a file, in place of the one in memory from SetUp, so that the values can
    // outlast the store object.
    defaults().setStore(std::make_unique<platform::FileDefaultsStore>(path));
    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();
    KQAppPrefsController changer;
    changer.setPrefInt(150, "editorDefaultZoom");
    changer.setPrefBool(false, "showMenuitem");
    changer.writePrefsToDisk();

    // Next launch: the domain comes back from the file.
    defaults().setStore(std::make_unique<platform::FileDefaultsStore>(path));
    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();

    KQAppPrefsController reader;
    // The defaults ran a second time just before, so this also shows that they left the changed
    // 150 alone.
    EXPECT_EQ(reader.getPrefIntForKey("editorDefaultZoom"), 150);
    EXPECT_FALSE(reader.getPrefBoolForKey("showMenuitem"));
    EXPECT_TRUE(reader.getPrefBoolForKey("editorEnableLinks"));
    EXPECT_EQ(reader.getPrefIntForKey("editorHideItemIndicatorsCondition"), 10000);
    EXPECT_EQ(reader.getPrefStringForKey("default theme dark"), "Minimal dark");
    const Value& flag = reader.prefsDict().value("editorEnableLinks");
    ASSERT_TRUE(flag.number());
    // A boolean must come back from the file as a boolean and not as a plain number.
    EXPECT_EQ(flag.number()->kind(), NumberKind::Bool);
    EXPECT_EQ(storedPrefs().size(), 19);
    EXPECT_EQ(schemeNames(storedSchemes()), kBuiltInNames);

    // The tests at the end of the file do not use this fixture and set no store of their own, so
    // the file store is not left in place for them.
    defaults().useInMemoryStore();
}

TEST_F(KQAppPrefsControllerTest, DisplayedMessagesAreKeptUntilWritten)
{
    KQAppPrefsController store;
    store.addDisplayedMessage(7);
    EXPECT_TRUE(store.messageWithIdDisplayed(7));
    EXPECT_FALSE(store.messageWithIdDisplayed(8));
    // A new instance starts from the store, where message 7 has not arrived yet.
    EXPECT_FALSE(KQAppPrefsController().messageWithIdDisplayed(7));

    store.writeDisplayedMessageIdsToDisk();
    EXPECT_TRUE(KQAppPrefsController().messageWithIdDisplayed(7));
}

TEST_F(KQAppPrefsControllerTest, ResetEmptiesPreferencesAndSchemes)
{
    KQAppPrefsController::sharedControllerReload()->writeFirstPartyDefaultsNonDestructive();
    KQAppPrefsController store;
    // Empties both collections in the store at once and does not fill in the default values
    // itself. The key "appPrefs" remains, holding an empty dictionary.
    store.resetToFirstPartyDefaults();
    EXPECT_TRUE(storedPrefs().isEmpty());
    EXPECT_TRUE(storedSchemes().isEmpty());
    EXPECT_TRUE(defaults().hasKey("appPrefs"));
}

TEST_F(KQAppPrefsControllerTest, SharedControllerIsOneInstance)
{
    EXPECT_EQ(KQAppPrefsController::sharedController(), KQAppPrefsController::sharedController());
    // Reloading refreshes the shared instance instead of replacing it, so pointers obtained
    // earlier stay current.
    EXPECT_EQ(KQAppPrefsController::sharedControllerReload(), KQAppPrefsController::sharedController());
}

}  // namespace

// The shared controller belongs to one test: a value one test sets on it
// without writing is gone in the next, which reads its own defaults afresh.
// Both tests check and then leave the value behind, so the order does not matter.
namespace {
void expectNoLeftoverPrefThenLeaveOne()
{
    const QString key = QStringLiteral("leftoverPref");
    auto shared = KQAppPrefsController::sharedController();
    // dataExistsForKey is used on purpose of its not reloading. A typed getter would drop an
    // unwritten leftover before answering, and the check would pass even with a value from the
    // other test.
    EXPECT_FALSE(shared->dataExistsForKey(key));
    shared->setPrefBool(true, key);
}
}  // namespace

TEST(KQAppPrefsControllerShared, FirstTestFindsNoPrefOfTheOther)
{
    expectNoLeftoverPrefThenLeaveOne();
}

TEST(KQAppPrefsControllerShared, SecondTestFindsNoPrefOfTheOther)
{
    expectNoLeftoverPrefThenLeaveOne();
}
