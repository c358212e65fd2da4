/*
 * Tests the controller of the statistics row against a fake editor that supplies the items and
 * counts how often its outline is walked, while a counting subclass counts layouts. A test
 * typically changes the fake's items first and then reports the change through a hint, which shows
 * whether cached counts were adjusted or counted again. Virtual time drives the working time,
 * whose minute ticks also mark the fake's document as edited. Reading values from the row's text
 * fields catches a count that changed without a redraw.
 */
#include "CountingQuickStatsViewController.h"
#include "FakeQuickStatsEditor.h"

#include "accessories/KQQuickStatsViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Format.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"

#include <gtest/gtest.h>

using platform::Value;

namespace {

class QuickStatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is replaced before any controller exists, because activating the time
        // statistic creates a timer that must run on virtual time.
        clock = platform::VirtualClock::install();
        editor = std::make_shared<FakeQuickStatsEditor>();
    }

    // A controller as the editor sets it up: view loaded, editor attached,
    // everything counted, with all six statistics active unless told.
    std::shared_ptr<CountingQuickStatsViewController> attach(const QStringList& active = allStats())
    {
        // Only items already in the fake editor are counted here; later ones need a hint or
        // invalidateCache before they show.
        auto made = std::make_shared<CountingQuickStatsViewController>();
        made->view();
        made->setEditor(editor);
        made->addStatsFromArray(active);
        made->updateAllStats();
        // Both counters restart after the first full count, so a test sees only the layouts and
        // outline walks that it causes itself.
        made->layouts = 0;
        editor->outlineWalks = 0;
        return made;
    }

    // The order is items, layers, chars, words, time, checked, and the lists of six values below
    // rely on it.
    static QStringList allStats() { return KQQuickStatsViewController::avilableStatsNames(); }

    // Each active statistic has two neighbouring elements, the text field at 2 * i and its
    // labelled partner at 2 * i + 1, so the field of the third active one is element 4. An
    // inactive name gives a marker text instead of a negative index.
    QString shown(const std::shared_ptr<KQQuickStatsViewController>& controller, const QString& name)
    {
        const qsizetype i = controller->statsTypeArray().indexOf(name);
        if (i < 0)
            return QStringLiteral("<inactive>");
        return std::static_pointer_cast<platform::TextField>(controller->statsElements()[size_t(2 * i)])
            ->stringValue();
    }

    // The six values as the row shows them, in canonical order.
    QStringList shownValues(const std::shared_ptr<KQQuickStatsViewController>& controller)
    {
        QStringList values;
        for (const QString& name : allStats())
            values << shown(controller, name);
        return values;
    }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<FakeQuickStatsEditor> editor;
};

// Levels start at zero, so a deepest level of 1 gives 2 layers. Spaces are not counted as
// characters: 7 + 7 + 5 + 7 gives 26, where the 5 come from the note. The words are 2 + 2 + 3 + 2
// = 9.
TEST_F(QuickStatsTest, ThreeItemsGiveTheSixValues)
{
    editor->add(QStringLiteral("Buy milk"), 0, QString(), true);
    editor->add(QStringLiteral("Call Bob"), 1, QStringLiteral("at 5 pm"));
    editor->add(QStringLiteral("Fix bike"), 1, QString(), true);
    auto stats = attach();

    EXPECT_EQ(shownValues(stats), (QStringList{"3", "2", "26", "9", "0m", "2/1"}));
    EXPECT_EQ(stats->statsValuesDict().value("chars"), "26");
}

// The helper attach() would replace the active set, so the controller is built by hand and keeps
// what view() activates from the preferences. An item with empty text still counts as one item on
// one level.
TEST_F(QuickStatsTest, NewDocumentUnderFirstPartyDefaultsShowsOneItemOnOneLevel)
{
    auto prefs = std::make_shared<KQAppPrefsController>();
    prefs->deleteAllPrefs();
    prefs->writeFirstPartyDefaultsNonDestructive();
    editor->add(QString());
    auto stats = std::make_shared<KQQuickStatsViewController>();
    stats->view();
    EXPECT_EQ(stats->defaultStatsTypeArray(), (QStringList{"items", "layers"}));
    EXPECT_EQ(stats->statsTypeArray(), (QStringList{"items", "layers"}));
    stats->setEditor(editor);
    stats->updateAllStats();
    EXPECT_EQ(shown(stats, "items"), "1");
    EXPECT_EQ(shown(stats, "layers"), "1");
}

// A key is "defaultStats" plus the statistic's name with a capital first letter. Checked is
// switched on before words, yet the set comes out in canonical order; a name stored as false or
// not stored at all stays out.
TEST_F(QuickStatsTest, DefaultSetFollowsThePreferencesWithCapitalisedKeys)
{
    auto prefs = std::make_shared<KQAppPrefsController>();
    prefs->deleteAllPrefs();
    prefs->setPrefBool(true, QStringLiteral("defaultStatsChecked"));
    prefs->setPrefBool(true, QStringLiteral("defaultStatsWords"));
    prefs->setPrefBool(false, QStringLiteral("defaultStatsItems"));
    prefs->writePrefsToDisk();
    auto stats = std::make_shared<KQQuickStatsViewController>();
    stats->view();
    EXPECT_EQ(stats->defaultStatsTypeArray(), (QStringList{"words", "checked"}));

    // Later changes reach only controllers made afterwards.
    prefs->setPrefBool(true, QStringLiteral("defaultStatsTime"));
    prefs->writePrefsToDisk();
    stats->restoreDefaultStats();
    EXPECT_EQ(stats->statsTypeArray(), (QStringList{"words", "checked"}));
    EXPECT_EQ(stats->timer(), nullptr);
}

// Digits are cut off, not rounded: 1999 holds 19 whole hundreds and becomes 1.9k, 12345 holds 123
// and becomes 12.3k. Numbers below 1000 and text such as 3/7 come back unchanged.
TEST_F(QuickStatsTest, ShorteningTruncatesToWholeHundreds)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},         {"999", "999"},     {"1000", "1.0k"}, {"1299", "1.2k"}, {"1999", "1.9k"},
        {"12345", "12.3k"}, {"25431", "25.4k"}, {"3/7", "3/7"},   {"-5", "-5"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(KQQuickStatsViewController::shortenedNumberString(QString::fromLatin1(in)), QString::fromLatin1(out))
            << in;
}

// Hours and minutes are the quotient and remainder by 60, so 125 gives 2h 5m. From 60 on both
// parts appear, even 0m, and hours are not gathered into days.
TEST_F(QuickStatsTest, WorkingTimeInHoursAndMinutes)
{
    auto stats = attach();
    const std::pair<int, const char*> cases[] = {
        {0, "0m"}, {45, "45m"}, {59, "59m"}, {60, "1h 0m"}, {120, "2h 0m"}, {125, "2h 5m"}, {1500, "25h 0m"}};
    for (const auto& [minutes, text] : cases) {
        stats->loadDataFromDict(Value(platform::Dictionary{{"time", Value(minutes)}}));
        EXPECT_EQ(stats->getTime(), QString::fromLatin1(text)) << minutes;
        stats->updateTime();
        // The row shows the time as it is, never shortened.
        EXPECT_EQ(shown(stats, "time"), QString::fromLatin1(text)) << minutes;
    }
}

// A load replaces the minutes, so a dictionary without the time key sets them to 0 instead of
// leaving 77 there. A bare number or a null value is accepted as well and reads as 0.
TEST_F(QuickStatsTest, StatisticsDataRecordRoundTripsAndMissingPartsReadAsZero)
{
    auto stats = attach();
    stats->loadDataFromDict(Value(platform::Dictionary{{"time", Value(77)}}));
    const platform::Dictionary data = stats->getData();
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(data.value("time").intValue(), 77);
    stats->loadDataFromDict(Value(platform::Dictionary{{"other", Value(3)}}));
    EXPECT_EQ(stats->countedMinutes(), 0);
    stats->loadDataFromDict(Value(77));
    EXPECT_EQ(stats->countedMinutes(), 0);
    stats->loadDataFromDict(Value());
    EXPECT_EQ(stats->countedMinutes(), 0);
}

// The second number is the unchecked rest, not the total: 3 of 10 gives 3/7.
TEST_F(QuickStatsTest, CheckedShowsCheckedOverUncheckedEvenWithCheckboxesHidden)
{
    for (int i = 0; i < 10; ++i)
        editor->add(QStringLiteral("item"), 0, QString(), i < 3);
    auto stats = attach();
    EXPECT_EQ(shown(stats, "checked"), "3/7");
}

// Shortening belongs to the display alone; the dictionary keeps the exact count.
TEST_F(QuickStatsTest, LargeCountsAreShortenedInTheRow)
{
    editor->add(QString(12345, QLatin1Char('x')));
    auto stats = attach();
    EXPECT_EQ(stats->statsValuesDict().value("chars"), "12345");
    EXPECT_EQ(shown(stats, "chars"), "12.3k");
}

// While addStatsFromArray replaces the active set, addStatNamed and removeStatNamed change one
// entry and return whether the set changed. Names match exactly, so "Items" is refused, and a new
// statistic goes to its canonical place, not to the end.
TEST_F(QuickStatsTest, ActivationKeepsCanonicalOrderAndIgnoresUnknownsAndDuplicates)
{
    auto stats = attach({});
    stats->addStatsFromArray(QStringList{"checked", "items", "bogus", "items"});
    EXPECT_EQ(stats->statsTypeArray(), (QStringList{"items", "checked"}));
    EXPECT_EQ(stats->statsElements().size(), 4u);
    EXPECT_EQ(stats->statsElements()[3]->accessibilityLabel(), "checked");

    EXPECT_TRUE(stats->addStatNamed("chars"));
    EXPECT_FALSE(stats->addStatNamed("chars"));
    EXPECT_FALSE(stats->addStatNamed("Items"));
    EXPECT_EQ(stats->statsTypeArray(), (QStringList{"items", "chars", "checked"}));
    EXPECT_EQ(stats->statsElements()[3]->accessibilityLabel(), "chars");

    EXPECT_FALSE(stats->removeStatNamed("words"));
    // Puts a chars value into the dictionary first, so the check after the removal shows that the
    // value went with the statistic.
    stats->updateAllStats();
    EXPECT_TRUE(stats->removeStatNamed("chars"));
    EXPECT_FALSE(stats->statsValuesDict().contains("chars"));
    EXPECT_EQ(stats->statsElements().size(), 4u);

    // A stored array may hold anything; only the names count.
    stats->addStatsFromArray(Value(platform::Array{Value("words"), Value(4), Value("items")}));
    // The statistic checked is gone because the new array does not name it.
    EXPECT_EQ(stats->statsTypeArray(), (QStringList{"items", "words"}));
    stats->addStatsFromArray(Value());
    EXPECT_TRUE(stats->statsTypeArray().isEmpty());
    EXPECT_TRUE(stats->statsElements().empty());
}

// The outline changes first and the hint follows, for inserting and deleting alike. The new item
// adds 13 characters of text and 3 of note to the 6 counted before, which gives 22, and its level
// 2 raises the layers to 3 at once.
TEST_F(QuickStatsTest, InsertAndDeleteHintsUpdateWithoutWalkingTheOutline)
{
    editor->add(QStringLiteral("one two"), 0);
    auto stats = attach();

    auto added = editor->add(QStringLiteral("three four five"), 2, QStringLiteral("six"), true);
    stats->updateItemsRelatedStatsWithChangeHintAdded({added});
    EXPECT_EQ(editor->outlineWalks, 0);
    EXPECT_EQ(shownValues(stats), (QStringList{"2", "3", "22", "6", "0m", "1/1"}));
    // Five values changed, but one hint lays out the row once.
    EXPECT_EQ(stats->layouts, 1);

    // The deepest item goes: the levels are counted again at the next read.
    editor->items.pop_back();
    // The other counts can be subtracted, but the next deepest level is unknown once the deepest
    // item has gone, so this costs one outline walk.
    stats->updateItemsRelatedStatsWithChangeHintRemoved({added});
    EXPECT_EQ(shownValues(stats), (QStringList{"1", "1", "6", "2", "0m", "0/1"}));
    EXPECT_EQ(editor->outlineWalks, 1);
}

// The cached value is the deepest level counted from zero, one less than the number shown.
// Removing an item at level 0 cannot lower it, so no walk is needed.
TEST_F(QuickStatsTest, DeletingAtLevelZeroKeepsOneLevelWithoutRecounting)
{
    editor->add(QStringLiteral("a"));
    auto gone = editor->add(QStringLiteral("b"));
    auto stats = attach();
    editor->items.pop_back();
    stats->updateItemsRelatedStatsWithChangeHintRemoved({gone});
    EXPECT_EQ(shown(stats, "layers"), "1");
    EXPECT_EQ(stats->cachedLayersCount(), 0);
    EXPECT_EQ(editor->outlineWalks, 0);
}

// A hint carries the items with their new levels and not the old ones. Level 2 against a cached
// deepest level of 1 raises the count to 3 without a walk; moving back to 1 leaves open whether
// another item is still at 2.
TEST_F(QuickStatsTest, LevelHintsRaiseTheDeepestLevelOrRecount)
{
    auto first = editor->add(QStringLiteral("a"), 0);
    auto second = editor->add(QStringLiteral("b"), 1);
    auto stats = attach();

    second->setLayerIndex(2);
    stats->updateLayersWithChangeHint({second});
    EXPECT_EQ(shown(stats, "layers"), "3");
    EXPECT_EQ(editor->outlineWalks, 0);

    // Lower than the deepest level and nothing raised: it may have been the
    // deepest one, so count again.
    second->setLayerIndex(1);
    stats->updateLayersWithChangeHint({second});
    EXPECT_EQ(shown(stats, "layers"), "2");
    EXPECT_EQ(editor->outlineWalks, 1);

    // Raised by an earlier item of the same hint: no recount.
    first->setLayerIndex(3);
    stats->updateLayersWithChangeHint({first, second});
    EXPECT_EQ(shown(stats, "layers"), "4");
    EXPECT_EQ(editor->outlineWalks, 1);
}

// The difference depends on what was counted for the item last time: "one" gave 3 characters and
// the new text gives 11, so the total of 11 becomes 19.
TEST_F(QuickStatsTest, TextHintAddsTheDifferenceSinceTheLastCount)
{
    auto item = editor->add(QStringLiteral("one"));
    editor->add(QStringLiteral("two words"));
    auto stats = attach();
    EXPECT_EQ(shown(stats, "chars"), "11");

    item->setItemString(QStringLiteral("one more time"));
    stats->updateTextRelatedStatsWithChangeHint({item});
    EXPECT_EQ(shown(stats, "chars"), "19");
    EXPECT_EQ(shown(stats, "words"), "5");
    // The note brings 3 characters and 2 words, because a tab separates words but, unlike a space,
    // counts as a character.
    item->setNote(QStringLiteral("a\tb"));
    stats->updateTextRelatedStatsWithChangeHint({item});
    EXPECT_EQ(shown(stats, "chars"), "22");
    EXPECT_EQ(shown(stats, "words"), "7");
    EXPECT_EQ(editor->outlineWalks, 0);
    // Redraws through the two updates.
    EXPECT_EQ(stats->layouts, 4);
}

// Items are switched before the hint, which counts only those found in the new state. The second
// item is listed but still unchecked, so the result is 1/1 and not 2/0.
TEST_F(QuickStatsTest, CheckHintsCountItemsInTheNewState)
{
    auto a = editor->add(QStringLiteral("a"));
    auto b = editor->add(QStringLiteral("b"));
    auto stats = attach();
    a->setIsChecked(true);
    stats->updateCheckedWithCheckAddedHint({a, b});
    EXPECT_EQ(shown(stats, "checked"), "1/1");
    a->setIsChecked(false);
    stats->updateCheckedWithCheckRemovedHint({a});
    EXPECT_EQ(shown(stats, "checked"), "0/2");
    EXPECT_EQ(editor->outlineWalks, 0);
}

// If the hint's item were added on top of the fresh count, items would read 3 and chars 5.
TEST_F(QuickStatsTest, HintsLeaveAnInvalidCacheForTheNextCount)
{
    editor->add(QStringLiteral("a"));
    auto stats = attach();
    stats->invalidateCache();
    auto added = editor->add(QStringLiteral("bb"), 1);
    stats->updateItemsRelatedStatsWithChangeHintAdded({added});
    // Counted once, afresh, and the hint's items not added a second time.
    EXPECT_EQ(shown(stats, "items"), "2");
    EXPECT_EQ(shown(stats, "chars"), "3");
    EXPECT_EQ(shown(stats, "layers"), "2");
}

// During a batch the hints still change the counts while the row keeps its old text. Ending the
// batch before the last hint gives two layouts, one from endBatchUpdate and one from that hint.
TEST_F(QuickStatsTest, BatchRedrawsOnceAtItsEndAndOnceForTheFollowingHint)
{
    std::vector<KQQuickStatsViewController::ItemPtr> shifted;
    for (int i = 0; i < 3; ++i)
        shifted.push_back(editor->add(QStringLiteral("item")));
    auto stats = attach();

    // Shifting three items: begin with the first, end before the last's hint.
    stats->beginBatchUpdate();
    for (size_t i = 0; i < shifted.size(); ++i) {
        shifted[i]->setLayerIndex(1);
        if (i + 1 == shifted.size())
            stats->endBatchUpdate();
        stats->updateLayersWithChangeHint({shifted[i]});
        if (i == 0) {
            EXPECT_EQ(shown(stats, "layers"), "1") << "the row waits for the batch";
        }
    }
    EXPECT_EQ(stats->layouts, 2);
    EXPECT_EQ(shown(stats, "layers"), "2");
    EXPECT_FALSE(stats->batchUpdate());
    EXPECT_TRUE(stats->redrawEnable());

    // Inserting: the bracket is a flag, and a second begin changes nothing.
    stats->layouts = 0;
    stats->beginBatchUpdate();
    stats->beginBatchUpdate();
    auto x = editor->add(QStringLiteral("x"));
    stats->updateItemsRelatedStatsWithChangeHintAdded({x});
    auto y = editor->add(QStringLiteral("y"));
    stats->updateItemsRelatedStatsWithChangeHintAdded({y});
    EXPECT_EQ(shown(stats, "items"), "3");
    EXPECT_EQ(stats->layouts, 0);
    // One end closes both begins, and a single layout takes the row from 3 items to 5.
    stats->endBatchUpdate();
    EXPECT_EQ(shown(stats, "items"), "5");
    EXPECT_EQ(stats->layouts, 1);
}

// Activating the time statistic creates the timer and removing it drops the timer. A minute is
// added after each full 60 seconds, so 59.5 seconds change nothing and the next half second brings
// the count to 1.
TEST_F(QuickStatsTest, WorkingTimeTicksEveryMinuteOnlyWhileActiveAndMarksTheDocument)
{
    auto stats = attach({"items"});
    clock->advance(180);
    EXPECT_EQ(stats->countedMinutes(), 0);
    EXPECT_EQ(stats->timer(), nullptr);

    EXPECT_TRUE(stats->addStatNamed("time"));
    // Holding the timer lets the test see it become invalid after the controller has let go of it.
    auto timer = stats->timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(stats->addStatNamed("time"));
    EXPECT_EQ(stats->timer(), timer) << "no second timer";
    clock->advance(59.5);
    EXPECT_EQ(stats->countedMinutes(), 0);
    EXPECT_FALSE(editor->doc->isDocumentEdited());
    clock->advance(0.5);
    EXPECT_EQ(stats->countedMinutes(), 1);
    EXPECT_TRUE(editor->doc->isDocumentEdited());
    EXPECT_EQ(shown(stats, "time"), "1m");
    clock->advance(120);
    EXPECT_EQ(stats->countedMinutes(), 3);

    // Inactive: the minutes stay and are stored, and reset leaves them.
    EXPECT_TRUE(stats->removeStatNamed("time"));
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(stats->timer(), nullptr);
    clock->advance(120);
    stats->resetWorkingTime();
    EXPECT_EQ(stats->countedMinutes(), 3);
    EXPECT_EQ(stats->getData().value("time").intValue(), 3);

    stats->addStatNamed("time");
    stats->resetWorkingTime();
    EXPECT_EQ(stats->countedMinutes(), 0);
    EXPECT_EQ(shown(stats, "time"), "0m");
    // Stops the ticks although the statistic stays active, so the two minutes that pass next are
    // not counted.
    stats->invalidateTimer();
    clock->advance(120);
    EXPECT_EQ(stats->countedMinutes(), 0);
}

// The minutes are loaded while the timer already runs, so the next tick adds to 59 and crosses the
// hour. That tick refreshes the row itself; no update is called after it.
TEST_F(QuickStatsTest, LoadingADocumentWithTimeStartsCountingFromItsMinutes)
{
    auto stats = attach({});
    stats->addStatsFromArray(Value(platform::Array{Value("time")}));
    stats->loadDataFromDict(Value(platform::Dictionary{{"time", Value(59)}}));
    stats->invalidateCache();
    stats->updateAllStats();
    EXPECT_EQ(shown(stats, "time"), "59m");
    clock->advance(60);
    EXPECT_EQ(shown(stats, "time"), "1h 0m");
    EXPECT_TRUE(editor->doc->isDocumentEdited());
}

// The reset destroys the controller, as the test holds its only outside reference. This works only
// if the timer does not keep its controller alive.
TEST_F(QuickStatsTest, TimerStopsWithItsController)
{
    auto stats = attach({"time"});
    auto timer = stats->timer();
    stats.reset();
    EXPECT_FALSE(timer->isValid());
    clock->advance(60);
    EXPECT_FALSE(editor->doc->isDocumentEdited());
}

// Either button takes effect at once; the remember answer decides only whether
// autoenableStatChecked is stored as well.
TEST_F(QuickStatsTest, CheckedSheetAnswersStoreOnlyWhenRemembered)
{
    struct Case {
        bool show;
        bool remember;
        bool activated;
        const char* stored;  // "" when nothing is stored
    };
    const Case cases[] = {
        {true, true, true, "YES"}, {true, false, true, ""}, {false, true, false, "NO"}, {false, false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "show " << c.show << " remember " << c.remember);
        auto prefs = std::make_shared<KQAppPrefsController>();
        // Removes the answer that an earlier case may have stored.
        prefs->deleteAllPrefs();
        // The fake editor lives through all cases, so one checked item more is there each time:
        // the expected text is 1/0 in the first case and 2/0 in the second.
        editor->add(QStringLiteral("done"), 0, QString(), true);
        auto stats = attach({"items"});
        editor->rememberAnswer = c.remember;
        if (c.show)
            stats->pushCheckedStatShow(nullptr);
        else
            stats->pushCheckedStatDontShow(nullptr);
        EXPECT_EQ(stats->statsTypeArray().contains("checked"), c.activated);
        if (c.activated) {
            EXPECT_EQ(shown(stats, "checked"), platform::format(QStringLiteral("%i/0"), int(editor->items.size())));
            EXPECT_EQ(stats->toggleButtonForStat("checked")->image().name(), "checked_active");
        }
        // A new object reads the store again. Existence is asked first, because a false value
        // alone could not tell a stored NO from no entry.
        auto reread = std::make_shared<KQAppPrefsController>();
        const QString stored = !reread->dataExistsForKey("autoenableStatChecked") ? QString()
                               : reread->getPrefBoolForKey("autoenableStatChecked") ? QStringLiteral("YES")
                                                                                    : QStringLiteral("NO");
        EXPECT_EQ(stored, QString::fromLatin1(c.stored));
    }
}

// While the cache is valid, updateAllStats shows the cached counts, so an item added without a
// hint stays unseen. After invalidateCache the new item's level 4 gives 5 layers.
TEST_F(QuickStatsTest, SaveRecountsWhatHintsMissed)
{
    editor->add(QStringLiteral("a"));
    auto stats = attach();
    editor->add(QStringLiteral("unreported"), 4);
    stats->updateAllStats();
    EXPECT_EQ(shown(stats, "items"), "1");
    stats->invalidateCache();
    stats->updateAllStats();
    EXPECT_EQ(shown(stats, "items"), "2");
    EXPECT_EQ(shown(stats, "layers"), "5");
}

}  // namespace
