/*
 * Checks the starting values of an outline style and how it tells its observers about changes.
 * Each setter is tried with an equal and a different value, and a counting observer records the
 * calls. The style holds its observers weakly, so the tests keep them alive through their own
 * shared pointers, and several tests let go of them on purpose, even in the middle of a
 * notification. One starting value comes from the preferences, so the fixture resets those before
 * each test.
 */
#include "foundation/KQOutlineStyle.h"

#include "foundation/KQAppPrefsController.h"
#include "platform/core/runtime/UserDefaults.h"

#include <gtest/gtest.h>

#include <functional>

using platform::Color;
using platform::Font;

namespace {

// Counts notifications and remembers the sender's address for an identity check. The optional
// callback runs after counting, so a test can act in the middle of a notification and still find
// the call recorded.
class CountingObserver : public KQOutlineStyleObserver {
public:
    void outlineStyleDidChange(const KQOutlineStyle& style) override
    {
        ++calls;
        last = &style;
        if (onChange)
            onChange();
    }
    int calls = 0;
    const KQOutlineStyle* last = nullptr;
    std::function<void()> onChange;
};

class KQOutlineStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is switched first and the controller reloaded afterwards, so the reloaded
        // controller starts out with the in-memory store already in place.
        platform::UserDefaults::standardUserDefaults().useInMemoryStore();
        KQAppPrefsController::sharedControllerReload();
    }
};

TEST_F(KQOutlineStyleTest, StartsWithTheDefaults)
{
    // Must come before the style is created, otherwise the hiding level would read 0 and not
    // 10000.
    KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
    const KQOutlineStyle style;
    EXPECT_EQ(style.marginTop(), 15.0f);
    EXPECT_EQ(style.levelDepth(), 25.0f);
    EXPECT_EQ(style.maxAllowedLevelIndex(), 1000u);
    EXPECT_EQ(style.maxAvailableLevelIndicator(), 5u);
    EXPECT_EQ(style.hideIndicatorsFromLevel(), 10000u);
    EXPECT_EQ(style.itemBackgroundColorOddIndex(), Color::colorWithDeviceWhite(0.0, 0.0));
    EXPECT_EQ(style.titleFont(), Font::fontWithName("Helvetica Neue Bold", 18));
    EXPECT_EQ(style.itemTextFont(), Font::fontWithName("Helvetica Neue", 14));
    EXPECT_EQ(style.noteTextFont(), Font::fontWithName("Helvetica Neue", 12));
    EXPECT_EQ(style.itemTextColor(), Color::blackColor());
    EXPECT_EQ(style.noteTextColor(), Color::windowFrameColor());
}

TEST_F(KQOutlineStyleTest, HidingLevelReadsZeroBeforeTheDefaultsAreWritten)
{
    EXPECT_EQ(KQOutlineStyle().hideIndicatorsFromLevel(), 0u);
}

TEST_F(KQOutlineStyleTest, SettersNotifyOnceOnlyWhenTheValueChanges)
{
    struct Case {
        const char* label;
        std::function<void(KQOutlineStyle&)> setSame;
        std::function<void(KQOutlineStyle&)> setOther;
    };
    // Each setSame repeats the starting value, so a changed default must be changed here too. The
    // hiding level reads its own value back because it depends on the preferences. The two
    // background colors are both fully transparent and still count as different.
    const std::vector<Case> cases{
        {"marginTop", [](auto& s) { s.setMarginTop(15); }, [](auto& s) { s.setMarginTop(16); }},
        {"levelDepth", [](auto& s) { s.setLevelDepth(25); }, [](auto& s) { s.setLevelDepth(30); }},
        {"hideIndicatorsFromLevel", [](auto& s) { s.setHideIndicatorsFromLevel(s.hideIndicatorsFromLevel()); },
         [](auto& s) { s.setHideIndicatorsFromLevel(3); }},
        {"itemBackgroundColorOddIndex",
         [](auto& s) { s.setItemBackgroundColorOddIndex(Color::colorWithDeviceWhite(0.0, 0.0)); },
         [](auto& s) { s.setItemBackgroundColorOddIndex(Color::colorWithDeviceWhite(1.0, 0.0)); }},
        {"titleFont", [](auto& s) { s.setTitleFont(Font::fontWithName("Helvetica Neue Bold", 18)); },
         [](auto& s) { s.setTitleFont(Font::fontWithName("Helvetica Neue Bold", 20)); }},
        {"itemTextFont", [](auto& s) { s.setItemTextFont(Font::fontWithName("Helvetica Neue", 14)); },
         [](auto& s) { s.setItemTextFont(Font::fontWithName("Georgia", 14)); }},
        {"noteTextFont", [](auto& s) { s.setNoteTextFont(Font::fontWithName("Helvetica Neue", 12)); },
         [](auto& s) { s.setNoteTextFont(Font::fontWithName("Helvetica Neue", 13)); }},
        {"itemTextColor", [](auto& s) { s.setItemTextColor(Color::blackColor()); },
         [](auto& s) { s.setItemTextColor(Color::whiteColor()); }},
        {"noteTextColor", [](auto& s) { s.setNoteTextColor(Color::windowFrameColor()); },
         [](auto& s) { s.setNoteTextColor(Color::blackColor()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        KQOutlineStyle style;
        auto first = std::make_shared<CountingObserver>();
        auto second = std::make_shared<CountingObserver>();
        style.addObserver(first);
        style.addObserver(second);

        c.setSame(style);
        EXPECT_EQ(first->calls, 0);

        c.setOther(style);
        EXPECT_EQ(first->calls, 1);
        EXPECT_EQ(second->calls, 1);
        EXPECT_EQ(first->last, &style);

        // The value is now the current one, so setting it again must stay silent.
        c.setOther(style);
        EXPECT_EQ(first->calls, 1);
    }
}

TEST_F(KQOutlineStyleTest, ABlackFromAnotherColorSpaceIsADifferentColor)
{
    KQOutlineStyle style;
    auto observer = std::make_shared<CountingObserver>();
    style.addObserver(observer);
    // Both colors are black, but the starting one is not a device RGB color, so the comparison
    // takes in more than what is seen.
    style.setItemTextColor(Color::colorWithDeviceRed(0, 0, 0, 1));
    EXPECT_EQ(observer->calls, 1);
}

TEST_F(KQOutlineStyleTest, ObserversAreHeldOnceAndWeakly)
{
    KQOutlineStyle style;
    auto kept = std::make_shared<CountingObserver>();
    auto dropped = std::make_shared<CountingObserver>();
    std::weak_ptr<CountingObserver> droppedWeak = dropped;
    style.addObserver(kept);
    // The second registration must have no effect; the count of 1 below depends on it.
    style.addObserver(kept);
    style.addObserver(dropped);

    dropped.reset();
    // Expiry right after the reset shows that the style holds no owning pointer.
    EXPECT_TRUE(droppedWeak.expired());
    style.notifyObservers();
    EXPECT_EQ(kept->calls, 1);

    EXPECT_TRUE(style.removeObserver(kept));
    // The result tells whether the observer was registered, so a second removal, like a null
    // pointer, gives false.
    EXPECT_FALSE(style.removeObserver(kept));
    EXPECT_FALSE(style.removeObserver(nullptr));
    style.notifyObservers();
    EXPECT_EQ(kept->calls, 1);
}

TEST_F(KQOutlineStyleTest, AnObserverReleasedDuringANotificationIsNotCalled)
{
    KQOutlineStyle style;
    auto first = std::make_shared<CountingObserver>();
    auto second = std::make_shared<CountingObserver>();
    // secondWeak is a weak pointer and does not keep the second observer alive; only the two local
    // pointers do, and the callbacks below reset these.
    std::weak_ptr<CountingObserver> secondWeak = second;
    // Whichever runs first releases the other one.
    first->onChange = [&] { second.reset(); };
    second->onChange = [&] { first.reset(); };
    style.addObserver(first);
    style.addObserver(second);

    style.notifyObservers();
    EXPECT_TRUE(!first || !second);
    // A released observer takes its counter with it, so only the survivor's is read. A total of 1
    // means that the first one called ran once and the other was skipped, in whichever order they
    // were visited.
    EXPECT_EQ((first ? first->calls : 0) + (second ? second->calls : 0), 1);
}

}  // namespace

namespace {

TEST(KQOutlineStyleObservers, ManyObserversComingAndGoingAreEachToldOnce)
{
    KQOutlineStyle style;
    std::vector<std::shared_ptr<CountingObserver>> kept;
    for (int round = 0; round < 50; ++round) {
        // Observers that go at once leave their addresses free for the next
        // ones; those must be told like any other.
        for (int i = 0; i < 20; ++i)
            style.addObserver(std::make_shared<CountingObserver>());
        // One observer per round is kept and registered twice, so 50 stay alive among 1000 that
        // expire at once.
        kept.push_back(std::make_shared<CountingObserver>());
        style.addObserver(kept.back());
        style.addObserver(kept.back());
    }
    // Number 10 leaves and number 20 is registered yet again, so the next notification must reach
    // 49 observers once each and number 10 not at all.
    ASSERT_TRUE(style.removeObserver(kept[10]));
    style.addObserver(kept[20]);
    style.notifyObservers();
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]->calls, i == 10 ? 0 : 1) << i;
    // An observer that was removed can come back, and it hears only later notifications: number 10
    // ends at 1 while number 0 has 2.
    style.addObserver(kept[10]);
    style.notifyObservers();
    EXPECT_EQ(kept[10]->calls, 1);
    EXPECT_EQ(kept[0]->calls, 2);
}

}  // namespace
