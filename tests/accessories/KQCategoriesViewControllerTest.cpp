/*
 * Tests the categories controller: its colour schemes, the category records, and what its changes
 * do to items, filter and undo. A category's id is its position in the list, so a removal shifts
 * the ids behind it, while the colorId in its record stays with it. Two colour lists matter
 * throughout: the legacy categoryColors, whose colours are stored in the records, and
 * customCategoryColors, which a colorId points into. The fixture's controller records its drawing
 * and the editor fake its calls, so tests can check the order of effects as well as results.
 */
#include "accessories/KQCategoriesViewController.h"

#include "CategoriesFixture.h"
#include "TestColors.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQColorHelper.h"
#include "platform/core/base/Log.h"
#include "platform/ui/views/Application.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Color;
using platform::Dictionary;
using platform::LogCapture;
using platform::Value;

namespace {

// Five colours followed by the darker shades that complete them to ten.
Array withFallbacks(const QStringList& fiveTexts)
{
    Array colors;
    for (const QString& text : fiveTexts)
        colors.append(KQColorHelper::colorFromHexadecimalValue(text));
    // The shades are worked out once, from the five colours alone, before the loop appends the
    // first of them.
    for (const Value& darker : KQColorHelper::fallbackExtendedColorsForFiveColors(colors))
        colors.append(darker);
    return colors;
}

// The colours of categoryColors, which new records store under "color". The classic texts below
// are what customCategoryColors starts with when no scheme is preferred.
const QStringList kLegacyTexts{"#b5d1d9", "#d4f1ab", "#fff9a4", "#f3b8a9", "#f0bfc9"};
const QStringList kClassicTexts{"#acc8d8", "#d0f1b4", "#fff5ae", "#f2b8c4", "#c5c5ef"};
const QStringList kModernTexts{"#A1CFFE", "#C3F0A1", "#FEEE87", "#FFA7C7", "#EBB1F6"};

// Names in list order, so an entry's index is the category's id.
QStringList names(const KQCategoriesViewController& categories)
{
    QStringList list;
    for (const Value& record : categories.categoriesArray())
        list << record["name"].string();
    return list;
}

std::vector<unsigned> colorIds(const KQCategoriesViewController& categories)
{
    std::vector<unsigned> ids;
    for (const Value& record : categories.categoriesArray())
        ids.push_back(record["colorId"].unsignedIntValue());
    return ids;
}

class CategoriesTest : public CategoriesFixture {
protected:
    void SetUp() override
    {
        CategoriesFixture::SetUp();
        // Cleared after the fixture has made its controller, because creating one can log a line
        // and the tests compare the whole log.
        LogCapture::clear();
    }
};

TEST(KQCategoriesViewControllerSchemesTest, BuiltInColorSchemesInOrderWithTheirExactTexts)
{
    // Compared as text, so the case of the hex digits counts too: "Original" is in lower case, the
    // others in upper case. "Spectrum" alone brings ten colours; the others have five.
    const std::vector<std::pair<QString, QStringList>> expected{
        {"Modern", {"#A1CFFE", "#C3F0A1", "#FEEE87", "#FFA7C7", "#EBB1F6"}},
        {"Original", {"#acc8d8", "#d0f1b4", "#fff5ae", "#f2b8c4", "#c5c5ef"}},
        {"Spectrum",
         {"#F93CD5", "#B439EB", "#6E6BFB", "#48A2F7", "#2BDBA8", "#77F222", "#BAE227", "#FCD325", "#FF872E",
          "#FF5251"}},
        {"Highlighters", {"#20AFF1", "#4CFC2A", "#FDFF20", "#FC8811", "#E969A8"}},
        {"Pacific", {"#C7ECFB", "#DDE9FF", "#B3D5FF", "#8BA8ED", "#A39EE4"}},
        {"Gobi", {"#F2B869", "#FFE97D", "#EED29C", "#C7B0A4", "#C4959D"}},
        {"Solid", {"#94CAF5", "#A4DE92", "#F5DD8B", "#FA82AD", "#DAA7E8"}},
        {"Retro", {"#53D1E8", "#A0FFBD", "#FFFF00", "#FA7F6F", "#CE90ED"}},
    };

    const Array schemes = KQCategoriesViewController::colorSchemes();
    // Stops the test on a wrong count, since the loop indexes the schemes by position.
    ASSERT_EQ(schemes.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        const Value& entry = schemes[qsizetype(i)];
        ASSERT_EQ(entry.array().size(), 2);
        EXPECT_EQ(entry[0].string(), expected[i].first);
        QStringList colors;
        for (const Value& color : entry[1].array())
            colors << color.string();
        EXPECT_EQ(colors, expected[i].second);
    }
}

TEST(KQCategoriesViewControllerSchemesTest, EveryCallAnswersANewArray)
{
    Array first = KQCategoriesViewController::colorSchemes();
    // If the calls shared one array, the next one would answer seven schemes.
    first.removeLast();
    EXPECT_EQ(KQCategoriesViewController::colorSchemes().size(), 8);
}

TEST(KQCategoriesViewControllerCreationTest, WithoutAPreferredSchemeTheClassicColoursStay)
{
    // No defaults are written here, so there is no preferred scheme to load. The custom colours
    // are then the classic ones, while the legacy list has its own five and their shades.
    const auto categories = KQCategoriesViewController::make();
    EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kClassicTexts));
    EXPECT_EQ(categories->categoryColors(), withFallbacks(kLegacyTexts));
    EXPECT_EQ(categories->numberOfCategories(), 0);
    EXPECT_EQ(categories->currentAccent(), Color::blackColor());
    EXPECT_TRUE(LogCapture::lines().isEmpty());
}

TEST(KQCategoriesViewControllerCreationTest, TheFirstRunPreferenceGivesModern)
{
    KQAppPrefsController().writeFirstPartyDefaultsNonDestructive();
    const auto categories = KQCategoriesViewController::make();
    EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kModernTexts));
}

TEST(KQCategoriesViewControllerCreationTest, APreferenceNamingNoStoredSchemeFallsBackToModern)
{
    KQAppPrefsController prefs;
    // The defaults store the schemes, Modern among them, so there is something to fall back to.
    // The changed name has to be on disk before make, because this prefs object is not handed to
    // the controller.
    prefs.writeFirstPartyDefaultsNonDestructive();
    prefs.setPrefString(QStringLiteral("Vanished"), QStringLiteral("default color scheme"));
    prefs.writePrefsToDisk();

    // The recording controller is needed because the scheme name is drawn during creation.
    const auto categories = KQCategoriesViewController::make<RecordingCategoriesController>();
    EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kModernTexts));
    EXPECT_EQ(LogCapture::lines(), QStringList{"Color scheme Vanished does not exist."});
    // The scheme menu still shows the name that was asked for.
    EXPECT_TRUE(categories->drawing.contains(QStringLiteral("scheme name Vanished")));
}

TEST_F(CategoriesTest, AddingAppendsRecordsWithTheNextLegacyColourAndColourId)
{
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral("Work")), 0);
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral("Home")), 1);
    // Each successful adding redraws the footer once.
    EXPECT_EQ(categories->drawing, (QStringList{"footer", "footer"}));

    const Value home = categories->categoriesArray()[1];
    EXPECT_EQ(home.dictionary().allKeys(), (QStringList{"name", "color", "colorId"}));
    EXPECT_TRUE(home.isMutable());
    EXPECT_EQ(home["name"].string(), QStringLiteral("Home"));
    // The second legacy colour, for the second category.
    EXPECT_EQ(home["color"], Value(hex("#d4f1ab")));
    EXPECT_TRUE(home["colorId"].isIdenticalTo(Value::uint32(1)));
}

TEST_F(CategoriesTest, AddingRefusesATakenNameButNotTheSameWordInOtherCase)
{
    withCategories({"Work"});
    categories->drawing.clear();
    // -2 stands for a name already taken, as opposed to -1 when no colour is left. Nothing is
    // drawn for a refused name.
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral("Work")), -2);
    EXPECT_TRUE(categories->drawing.isEmpty());
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral("work")), 1);
    // No trimming and no empty-name check here: the panels do that.
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral(" Work ")), 2);
    EXPECT_EQ(categories->addCategoryNamed(QString()), 3);
    EXPECT_EQ(names(*categories), (QStringList{"Work", "work", " Work ", ""}));
}

TEST_F(CategoriesTest, AnEleventhCategoryFindsNoColour)
{
    // Ten categories use up all ten colours of both lists, so the next one is refused with -1 and
    // the list stays at ten.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(categories->addCategoryNamed(QStringLiteral("C%1").arg(i)), i);
    EXPECT_FALSE(categories->colorForNextCategory_Legacy());
    EXPECT_FALSE(categories->colorIdForNextCategory());
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral("C10")), -1);
    EXPECT_EQ(categories->numberOfCategories(), 10);
}

TEST_F(CategoriesTest, AShortColourListLimitsColourIdsButNotTheLegacyColours)
{
    // A stored list of a length other than five or ten stays as stored.
    categories->setCustomCategoryColors(Array{hex("#111111"), hex("#222222"), hex("#333333")});
    // The three categories take the colour ids 0, 1 and 2, which is all that a list of three
    // offers.
    withCategories({"A", "B", "C"});
    EXPECT_FALSE(categories->colorIdForNextCategory());
    // Still accepted, because the legacy list has ten colours and the fourth is free.
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral("D")), 3);

    const Value d = categories->categoriesArray()[3];
    // The key is left out rather than filled with a substitute; a missing colour id then reads as
    // colour 0.
    EXPECT_FALSE(d.dictionary().contains(QStringLiteral("colorId")));
    EXPECT_EQ(categories->categoryColorForId(d["colorId"]), hex("#111111"));
}

TEST_F(CategoriesTest, RemovingRenumbersTheCategoriesBehindAndFreesTheColour)
{
    // Items of A, B, C, B and one without category. Removing B clears the second and fourth and
    // moves C's item from 2 to 1.
    withCategories({"A", "B", "C"}, {{0}, {1}, {2}, {1}, {-1}});
    categories->drawing.clear();

    EXPECT_TRUE(categories->removeCategoryByID(1));

    EXPECT_EQ(names(*categories), (QStringList{"A", "C"}));
    // C keeps colour id 2 although its position is now 1, so it does not change colour on screen.
    EXPECT_EQ(colorIds(*categories), (std::vector<unsigned>{0, 2}));
    EXPECT_EQ(editor->itemCategories(), (std::vector<int>{0, -1, 1, -1, -1}));
    // The order matters: renumbering first would give C's items id 1, and the clearing would then
    // take their category as well.
    EXPECT_EQ(editor->calls, (QStringList{"removeCategoryFromItems 1", "replaceCategory 2 1"}));
    // The editing panel redraws around the call; nothing is drawn here.
    EXPECT_TRUE(categories->drawing.isEmpty());

    // D comes last in the list but takes what B gave up, colour id 1 and the second legacy colour.
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral("D")), 2);
    const Value d = categories->categoriesArray()[2];
    EXPECT_EQ(d["colorId"].unsignedIntValue(), 1u);
    EXPECT_EQ(d["color"], Value(hex("#d4f1ab")));
}

TEST_F(CategoriesTest, RemovingAnIdOutsideTheListChangesNothing)
{
    withCategories({"A"});
    // With one category, 1 is the first id past the end. -1 means "no category" for items but
    // names nothing that could be removed.
    for (int id : {-1, 1, 5}) {
        EXPECT_FALSE(categories->removeCategoryByID(id)) << id;
        EXPECT_FALSE(categories->removeCategory(Dictionary{{"name", "Other"}}));
    }
    EXPECT_EQ(names(*categories), QStringList{"A"});
    EXPECT_TRUE(editor->calls.isEmpty());
    // Removing by record works once the record is one from the list.
    EXPECT_TRUE(categories->removeCategory(categories->categoriesArray()[0]));
    EXPECT_EQ(categories->numberOfCategories(), 0);
}

TEST_F(CategoriesTest, UndoingARemovalGivesTheItemsAndTheListBackInOneStep)
{
    withCategories({"A", "B", "C"}, {{0}, {1}, {2}, {1}});
    // Taken before the removal, to compare the complete records and not only the names.
    const Array before = categories->categoriesArray();

    // Running the removal inside one dispatched event puts the item changes and the list change
    // into one undo group. That is why a single undo below leaves nothing more to undo.
    platform::Application::dispatchEvent([&] { categories->removeCategoryByID(1); });
    ASSERT_TRUE(editor->undo->canUndo());

    editor->undo->undo();
    EXPECT_EQ(categories->categoriesArray(), before);
    EXPECT_EQ(editor->itemCategories(), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_FALSE(editor->undo->canUndo());

    editor->undo->redo();
    EXPECT_EQ(names(*categories), (QStringList{"A", "C"}));
    EXPECT_EQ(editor->itemCategories(), (std::vector<int>{0, -1, 1, -1}));

    // A second undo checks that redoing registered its own way back.
    editor->undo->undo();
    EXPECT_EQ(categories->categoriesArray(), before);
    EXPECT_EQ(editor->itemCategories(), (std::vector<int>{0, 1, 2, 1}));
}

// The filter keeps ids, and a removal renumbers every id above the removed
// one: a filter holding such an id is switched off, so no chip border and no
// hidden item stays with a position that now names another category.
TEST_F(CategoriesTest, ARemovalSwitchesOffAFilterThatHoldsAnIdItRenumbersOrRemoves)
{
    // The ids put into the filter, the category removed, and whether the filter should survive it.
    struct Case {
        std::vector<int> filtered;
        int removed;
        bool staysOn;
    };
    const std::vector<Case> cases{
        {{2}, 1, false},      // C moves from 2 to 1
        {{1}, 1, false},      // the filtered category itself goes
        {{0, -1}, 1, true},   // nothing below the removed id moves
        {{-1}, 0, true},      // the items without category stay what they are
    };
    for (const Case& c : cases) {
        // Builds a new editor, controller and filter for each case, so no filter, hidden flag or
        // category is left from the one before.
        SetUp();
        withCategories({"A", "B", "C"}, {{0}, {1}, {2}, {-1}});
        // With {2} only C's item stays visible. Removing B moves C to 1, so the filter goes off
        // and all four items must show again.
        for (int id : c.filtered)
            editor->filter->addCategoryToFilterAndActivateById(id);
        ASSERT_TRUE(editor->filter->filterActive());

        categories->removeCategoryByID(c.removed);

        EXPECT_EQ(editor->filter->filterActive(), c.staysOn) << c.removed;
        if (!c.staysOn) {
            EXPECT_EQ(editor->itemHiddenFlags(), (std::vector<bool>{false, false, false, false}));
            // Neither C's old position nor its new one shows as filtered.
            for (int id = 0; id < 3; ++id)
                EXPECT_FALSE(editor->filter->categoryActiveInFilterById(id));
        } else {
            // A surviving filter must hold exactly the ids it had, in the same order.
            EXPECT_EQ(*editor->filter->categoryIdsActiveInFilter(), Array(std::vector<Value>(
                                                                        c.filtered.begin(), c.filtered.end())));
        }
    }
}

TEST_F(CategoriesTest, QueriesAnswerNothingOutsideTheList)
{
    withCategories({"A", "B"});
    // -1 exists in the sense that an item may have no category, yet it has no name, as checked
    // below.
    EXPECT_TRUE(categories->categoryExists(-1));
    EXPECT_TRUE(categories->categoryExists(1));
    EXPECT_FALSE(categories->categoryExists(2));
    EXPECT_FALSE(categories->categoryExists(-2));
    EXPECT_FALSE(categories->nameForCategoryId(-1));
    EXPECT_FALSE(categories->nameForCategoryId(2));
    EXPECT_EQ(categories->nameForCategoryId(1), QStringLiteral("B"));
    EXPECT_FALSE(categories->getCategoryByNumber(2));
    EXPECT_EQ((*categories->getCategoryByNumber(0))["name"].string(), QStringLiteral("A"));
    EXPECT_EQ(categories->getIdOfCategory(QStringLiteral("B")), 1);
    // Looking up a name respects case, like the check for taken names when adding.
    EXPECT_EQ(categories->getIdOfCategory(QStringLiteral("b")), -1);
    EXPECT_EQ(categories->idOfCategory(categories->categoriesArray()[1]), 1);
    EXPECT_EQ(categories->idOfCategory(Value(Dictionary{{"name", "Z"}})), -1);
}

TEST_F(CategoriesTest, ColourIdsOutsideTheColourListReadAsLightGrey)
{
    const Array& colors = categories->customCategoryColors();
    ASSERT_EQ(colors.size(), 10);
    struct Case {
        Value colorId;
        Color expected;
    };
    // 0 and 9 are the ends of the ten colours, and 10 is the first id beyond them. A missing id is
    // not treated like a wrong one: it reads as colour 0, not as light grey.
    const std::vector<Case> cases{
        {Value::uint32(0), *colors[0].as<Color>()},
        {Value::uint32(9), *colors[9].as<Color>()},
        {Value(), *colors[0].as<Color>()},  // a record without colour id
        {Value::uint32(10), Color::lightGrayColor()},
        {Value(-1), Color::lightGrayColor()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(categories->categoryColorForId(c.colorId), c.expected) << c.colorId.description().toStdString();
}

TEST_F(CategoriesTest, ItemCountsIncludeHiddenItemsUnlessOnlyVisibleOnesAreAsked)
{
    // A has one shown and one hidden item, B only a hidden one, and two items have no category.
    withCategories({"A", "B"}, {{0, false}, {0, true}, {1, true}, {-1, false}, {-1, true}});
    EXPECT_EQ(categories->numberOfItemsWithCategory(0), 2);
    EXPECT_EQ(categories->numberOfItemsVisibleWithCategory(0), 1);
    EXPECT_EQ(categories->numberOfItemsVisibleWithCategory(1), 0);
    // Items without category can be counted by passing -1; an id that no item has gives 0.
    EXPECT_EQ(categories->numberOfItemsWithCategory(-1), 2);
    EXPECT_EQ(categories->numberOfItemsWithCategory(7), 0);
}

TEST_F(CategoriesTest, TheLowestFreeColourIdIsReusedFirst)
{
    withCategories({"A", "B", "C", "D"});
    // The higher id goes first, so that removing it does not shift the other. B and D are left
    // with colour ids 1 and 3, which frees 0 and 2.
    categories->removeCategoryByID(2);
    categories->removeCategoryByID(0);
    EXPECT_EQ(colorIds(*categories), (std::vector<unsigned>{1, 3}));
    EXPECT_TRUE(categories->colorIdForNextCategory()->isIdenticalTo(Value::uint32(0)));
    withCategories({"E", "F"});
    // E takes 0 and F takes 2, so colour ids need not rise along the list.
    EXPECT_EQ(colorIds(*categories), (std::vector<unsigned>{1, 3, 0, 2}));
}

TEST_F(CategoriesTest, FiveStoredColoursGetTheirDarkerShades)
{
    categories->setCustomCategoryColors(
        Array{hex("#A1CFFE"), hex("#C3F0A1"), hex("#FEEE87"), hex("#FFA7C7"), hex("#EBB1F6")});
    EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kModernTexts));
    EXPECT_EQ(LogCapture::lines(), QStringList{"ONLY FIVE COLORS DETECTED - Replace with fallback colors"});
    // Setting the colours draws nothing by itself; loading a scheme does the redrawing.
    EXPECT_TRUE(categories->drawing.isEmpty());
}

TEST_F(CategoriesTest, NearWhiteLastColoursAreReplacedByTheDarkerShades)
{
    struct Case {
        QStringList lastFive;
        bool replaced;
    };
    // The last five colours are compared by position with #fafafa to #fefefe, and all five must be
    // near. In the second case f6 lies 4 below fa and still counts, while f5 in the third is 5
    // below. In the fourth case one different colour is enough to keep the whole list.
    const std::vector<Case> cases{
        {{"#fafafa", "#fbfbfb", "#fcfcfc", "#fdfdfd", "#fefefe"}, true},
        {{"#f6fefa", "#fbfbff", "#fcf8fc", "#fdfdfd", "#fafefe"}, true},  // within 4 per channel
        {{"#f5fafa", "#fbfbfb", "#fcfcfc", "#fdfdfd", "#fefefe"}, false},  // one channel 5 away
        {{"#fafafa", "#fbfbfb", "#fcfcfc", "#fdfdfd", "#123456"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastFive.join(' ').toStdString());
        // Each case compares the complete log, so lines of the case before must go.
        LogCapture::clear();
        Array stored{hex("#A1CFFE"), hex("#C3F0A1"), hex("#FEEE87"), hex("#FFA7C7"), hex("#EBB1F6")};
        for (const QString& text : c.lastFive)
            stored.append(KQColorHelper::colorFromHexadecimalValue(text));
        categories->setCustomCategoryColors(stored);
        if (c.replaced) {
            EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kModernTexts));
            EXPECT_EQ(LogCapture::lines(),
                      QStringList{"FALLBACK COLORS DETECTED - Replace with new fallback colors"});
        } else {
            EXPECT_EQ(categories->customCategoryColors(), stored);
            EXPECT_TRUE(LogCapture::lines().isEmpty());
        }
    }
}

TEST_F(CategoriesTest, ColourListsOfOtherLengthsStayAsStored)
{
    // Leaves out 5 and 10, the two lengths that get special treatment. The colour is a near-white
    // one, to show that it alone does not trigger the replacement.
    for (int count : {0, 1, 4, 6, 9, 11}) {
        Array stored;
        for (int i = 0; i < count; ++i)
            stored.append(hex("#fafafa"));
        categories->setCustomCategoryColors(stored);
        EXPECT_EQ(categories->customCategoryColors(), stored) << count;
    }
    EXPECT_TRUE(LogCapture::lines().isEmpty());
}

TEST_F(CategoriesTest, RecordsWithoutColourIdsAreUpgradedFromTheirLegacyColours)
{
    // A has the third legacy colour and B the eighth, one of the darker shades. C's colour is in
    // neither half of the list, and D has none.
    const Array stored{
        Dictionary{{"name", "A"}, {"color", hex("#fff9a4")}},
        Dictionary{{"name", "B"}, {"color", categories->categoryColors()[7]}},
        Dictionary{{"name", "C"}, {"color", hex("#123456")}},
        Dictionary{{"name", "D"}},
    };
    categories->loadFromCategoryArray(stored);
    // 10 marks a colour that could not be matched. It lies one past the last of the ten colours,
    // so such a category shows in light grey.
    EXPECT_EQ(colorIds(*categories), (std::vector<unsigned>{2, 7, 10, 10}));
    EXPECT_TRUE(categories->categoriesArray()[0]["colorId"].isIdenticalTo(Value::uint32(2)));
    EXPECT_EQ(categories->categoryColorForId(categories->categoriesArray()[2]["colorId"]), Color::lightGrayColor());
    // One redraw for the whole list, not one for each record.
    EXPECT_EQ(categories->drawing, QStringList{"footer"});
}

TEST_F(CategoriesTest, OnlyTheFirstRecordDecidesWhetherTheUpgradeRuns)
{
    // A already has a colour id, so the list counts as upgraded and is kept as it is, although B
    // has none.
    const Array stored{
        Dictionary{{"name", "A"}, {"color", hex("#fff9a4")}, {"colorId", Value::uint32(4)}},
        Dictionary{{"name", "B"}, {"color", hex("#fff9a4")}},
    };
    categories->loadFromCategoryArray(stored);
    EXPECT_EQ(categories->categoriesArray(), stored);
    // Not repaired: B reads as colour 0.
    const Value b = categories->categoriesArray()[1];
    EXPECT_EQ(categories->categoryColorForId(b["colorId"]), *categories->customCategoryColors()[0].as<Color>());
}

TEST_F(CategoriesTest, TranslatingLegacyColours)
{
    // Each legacy colour, the five darker shades included, translates to its own position.
    for (qsizetype i = 0; i < 10; ++i)
        EXPECT_EQ(categories->translateLegacyColorToColorId(*categories->categoryColors()[i].as<Color>()).intValue(),
                  int(i));
    // White is not among the legacy colours and gives 10, the id for no match.
    EXPECT_EQ(categories->translateLegacyColorToColorId(Color::whiteColor()).intValue(), 10);
}

TEST_F(CategoriesTest, FirstPartySchemesNameOtherColoursThanTheBuiltInTable)
{
    // Here "Original" means the legacy colours. The scheme called "Original" in colorSchemes has
    // the colours that this method knows as "Classic".
    EXPECT_TRUE(categories->loadFirstPartyColorSchemeNamed(QStringLiteral("Original")));
    EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kLegacyTexts));
    EXPECT_TRUE(categories->loadFirstPartyColorSchemeNamed(QStringLiteral("Classic")));
    EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kClassicTexts));

    // Modern is a stored scheme but not one of these names, so the call fails, logs a line and
    // leaves the classic colours in place.
    EXPECT_FALSE(categories->loadFirstPartyColorSchemeNamed(QStringLiteral("Modern")));
    EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kClassicTexts));
    EXPECT_EQ(LogCapture::lines(), QStringList{"Color scheme Modern unknown."});
}

TEST_F(CategoriesTest, LoadingAStoredSchemeKeepsEveryCategorysColourId)
{
    // Schemes are loaded from the preferences, so the defaults must be written before any can be
    // found.
    KQAppPrefsController().writeFirstPartyDefaultsNonDestructive();
    withCategories({"A"});
    categories->drawing.clear();

    categories->loadColorSchemeNamed(QStringLiteral("Gobi"));
    EXPECT_EQ(categories->customCategoryColors(),
              withFallbacks({"#F2B869", "#FFE97D", "#EED29C", "#C7B0A4", "#C4959D"}));
    // The record still has colour id 0; only the colour behind that id changed, to the first of
    // Gobi.
    EXPECT_EQ(categories->categoryColorForId(categories->categoriesArray()[0]["colorId"]), hex("#F2B869"));
    // The footer is not among the redraws, which are recorded in this order.
    EXPECT_EQ(categories->drawing,
              (QStringList{"schemes", "scheme name Gobi", "favorite button", "color selection"}));
    EXPECT_TRUE(LogCapture::lines().isEmpty());

    categories->loadColorSchemeNamed(QStringLiteral("Spectrum"));
    const Array& spectrum = categories->customCategoryColors();
    ASSERT_EQ(spectrum.size(), 10);
    // Spectrum already has ten colours, so the last one is its own and not a computed shade.
    EXPECT_EQ(spectrum[9], Value(hex("#FF5251")));
}

TEST_F(CategoriesTest, LoadingAnUnknownSchemeTakesModern)
{
    KQAppPrefsController().writeFirstPartyDefaultsNonDestructive();
    // Modern can be taken only because the defaults above stored it; the next test shows the same
    // call without them.
    categories->loadColorSchemeNamed(QStringLiteral("Nope"));
    EXPECT_EQ(categories->customCategoryColors(), withFallbacks(kModernTexts));
    EXPECT_EQ(LogCapture::lines(), QStringList{"Color scheme Nope does not exist."});
}

TEST_F(CategoriesTest, LoadingWithNoStoredSchemesAtAllLeavesNoColours)
{
    // No defaults are written, so not even Modern is found, and the custom colours end up empty
    // instead of keeping their old values.
    categories->loadColorSchemeNamed(QStringLiteral("Modern"));
    EXPECT_TRUE(categories->customCategoryColors().isEmpty());
    EXPECT_EQ(categories->categoryColorForId(Value::uint32(0)), Color::lightGrayColor());
    // Adding still works, as the legacy list supplies a colour; the record just gets no colour id.
    EXPECT_EQ(categories->addCategoryNamed(QStringLiteral("A")), 0);
    EXPECT_FALSE(categories->categoriesArray()[0].dictionary().contains(QStringLiteral("colorId")));
}

TEST_F(CategoriesTest, SavingRefusesReservedAndStoredNames)
{
    KQAppPrefsController().writeFirstPartyDefaultsNonDestructive();
    // "Custom" and "Angepasst" are reserved, an empty name is not accepted, and "Modern" is
    // already stored.
    for (const char* refused : {"Custom", "Angepasst", "", "Modern"})
        EXPECT_FALSE(categories->saveCurrentColorScheme(QString::fromUtf8(refused))) << refused;

    // The reserved names are compared with case, so "custom" is allowed. The second try fails
    // because the first has stored it.
    EXPECT_TRUE(categories->saveCurrentColorScheme(QStringLiteral("custom")));
    EXPECT_FALSE(categories->saveCurrentColorScheme(QStringLiteral("custom")));

    // A new prefs object, to show that saving reached the disk and not only the controller's
    // memory.
    KQAppPrefsController reread;
    ASSERT_TRUE(reread.colorOfSchemeNamed(QStringLiteral("custom")));
    EXPECT_EQ(*reread.colorOfSchemeNamed(QStringLiteral("custom")),
              KQColorHelper::convertColorsToHexStrings(categories->customCategoryColors()));
    EXPECT_TRUE(reread.colorSchemeIsUserDefined(QStringLiteral("custom")));
    // The eight built-in schemes and the one just saved.
    EXPECT_EQ(reread.getCustomColorSchemes().size(), 9);
}

TEST_F(CategoriesTest, RenamingTrimsAndKeepsTheLastUniqueName)
{
    withCategories({"Work", "Home"});
    struct Step {
        QString chipText;
        QString nameAfter;
    };
    // The steps build on one another: each starts with the name the step before left behind.
    const std::vector<Step> steps{
        {"  Jobs\n", "Jobs"},
        {"Home", "Jobs"},   // taken by the other category
        {"Jobs", "Jobs"},   // its own name: nothing changes
        {"Job", "Job"},
        {" \t", ""},        // empty is allowed while no other category has it
    };
    for (const Step& step : steps) {
        editor->calls.clear();
        categories->drawing.clear();
        categories->renameCategoryFromChipText(0, step.chipText);
        EXPECT_EQ(names(*categories), (QStringList{step.nameAfter, "Home"})) << step.chipText.toStdString();
        // The refresh and the new layout happen after a refused name too, so the chip can go back
        // to the name that was kept.
        EXPECT_EQ(editor->calls, QStringList{"refeshCategories"});
        EXPECT_EQ(categories->drawing, QStringList{"editing layout"});
    }
    // Refused, because the last step left the first category with the empty name.
    categories->renameCategoryFromChipText(1, QString());
    EXPECT_EQ(names(*categories), (QStringList{"", "Home"}));
}

TEST_F(CategoriesTest, RemovingAllCategories)
{
    withCategories({"A", "B"}, {{0}, {1}, {-1}});
    // Takes the categories off the items but keeps the list itself, unlike removeAllCategories
    // below.
    categories->removeAllCategoriesFromAllItems();
    EXPECT_EQ(names(*categories), (QStringList{"A", "B"}));
    EXPECT_EQ(editor->itemCategories(), (std::vector<int>{-1, -1, -1}));

    // The call above left every item without category, so the items are assigned again to give the
    // second one something to clear.
    editor->items = {{0}, {1}};
    categories->drawing.clear();
    EXPECT_TRUE(categories->removeAllCategories());
    EXPECT_EQ(categories->numberOfCategories(), 0);
    EXPECT_EQ(editor->itemCategories(), (std::vector<int>{-1, -1}));
    EXPECT_EQ(categories->drawing, (QStringList{"editing", "footer", "add field"}));
}

}  // namespace
