/*
 * Registers hot keys with the shared registry and plays key presses into it. A press answers
 * whether the combination is registered, and its handler runs as an event of the main run loop, at
 * once or after an input hold ends. A binder plays the desktop's part and may grant or refuse a
 * combination without affecting its registration. The tests reuse the same key, so each one needs
 * that combination to be free when it starts.
 */
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/workspace/HotKeyRegistry.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace platform;

namespace {

// Key code 31 is O; Command-Option as the quick-access shortcut registers it.
constexpr unsigned KeyO = 31;
constexpr unsigned CmdOption = HotKeyModifier::CmdKey | HotKeyModifier::OptionKey;
constexpr EventHotKeyID QuickAccess{0x68746B31, 1};  // 'htk1', 1

// Answers every request with the grants flag and keeps both lists in call order.
class RecordingBinder : public HotKeyBinder {
public:
    bool bindHotKey(unsigned keyCode, unsigned modifiers) override
    {
        // Recorded before the answer, so the list counts refused requests as well as granted ones.
        bound.emplace_back(keyCode, modifiers);
        return grants;
    }
    void unbindHotKey(unsigned keyCode, unsigned modifiers) override { unbound.emplace_back(keyCode, modifiers); }
    std::vector<std::pair<unsigned, unsigned>> bound;
    std::vector<std::pair<unsigned, unsigned>> unbound;
    bool grants = true;
};

TEST(HotKeyRegistry, APressRunsTheHandlerAsOneTopLevelEvent)
{
    HotKeyRegistry& keys = HotKeyRegistry::shared();
    std::vector<EventHotKeyID> received;
    bool inEvent = false;
    int eventEnds = 0;
    int endsWhenRun = -1;
    // Counts the ends of run loop events. The handler copies the count while it runs: if it sees
    // 0, the count must be 1 once the press returns.
    const auto observer = RunLoop::main().addEventEndObserver([&] { ++eventEnds; });
    keys.registerEventHotKey(KeyO, CmdOption, QuickAccess, [&](EventHotKeyID id) {
        received.push_back(id);
        inEvent = RunLoop::main().isDispatchingEvent();
        endsWhenRun = eventEnds;
    });

    // The press runs the handler before it returns, as the run loop isn't run separately in this
    // test.
    EXPECT_TRUE(keys.press(KeyO, CmdOption));
    EXPECT_EQ(received, std::vector<EventHotKeyID>{QuickAccess});
    EXPECT_TRUE(inEvent);
    // The event ends (undo groups close) once, right after the handler.
    EXPECT_EQ(eventEnds, endsWhenRun + 1);

    // Other combinations are not this hot key.
    EXPECT_FALSE(keys.press(KeyO, HotKeyModifier::CmdKey));
    // Both the key and the full set of modifiers must match; neither near miss may reach the
    // handler.
    EXPECT_FALSE(keys.press(KeyO + 1, CmdOption));
    EXPECT_EQ(received.size(), 1u);
    // The main run loop outlives this test and the observer refers to a local counter, so it has
    // to be removed before returning.
    RunLoop::main().removeEventEndObserver(observer);
}

TEST(HotKeyRegistry, ACombinationIsRegisteredOnceUntilUnregistered)
{
    HotKeyRegistry& keys = HotKeyRegistry::shared();
    int first = 0;
    int second = 0;
    const auto ref = keys.registerEventHotKey(KeyO, CmdOption, QuickAccess, [&](EventHotKeyID) { ++first; });
    ASSERT_NE(ref, 0u);
    // The combination alone decides what counts as a duplicate: a different identifier doesn't
    // help. Zero is the reference for a refused registration.
    EXPECT_EQ(keys.registerEventHotKey(KeyO, CmdOption, {1, 2}, [&](EventHotKeyID) { ++second; }), 0u);
    // This combination is free, so it is the missing handler that gets it refused.
    EXPECT_EQ(keys.registerEventHotKey(KeyO, HotKeyModifier::CmdKey, {1, 2}, nullptr), 0u);
    keys.press(KeyO, CmdOption);
    EXPECT_EQ(first, 1);

    EXPECT_TRUE(keys.unregisterEventHotKey(ref));
    // A reference works once; using it again reports false and changes nothing.
    EXPECT_FALSE(keys.unregisterEventHotKey(ref));
    EXPECT_FALSE(keys.isRegistered(KeyO, CmdOption));
    EXPECT_FALSE(keys.press(KeyO, CmdOption));
    // Unregistering frees the combination for a new owner. Only this registration can raise the
    // second counter, so the 1 below also shows that the refused one left no handler behind.
    EXPECT_NE(keys.registerEventHotKey(KeyO, CmdOption, {1, 2}, [&](EventHotKeyID) { ++second; }), 0u);
    keys.press(KeyO, CmdOption);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(HotKeyRegistry, AHandlerMayUnregisterItsOwnHotKey)
{
    HotKeyRegistry& keys = HotKeyRegistry::shared();
    // Declared ahead of the registration so that the handler can capture it by reference. It is
    // still 0 when the handler is made and holds the real value by the time a press runs it.
    HotKeyRegistry::HotKeyRef ref = 0;
    int presses = 0;
    ref = keys.registerEventHotKey(KeyO, CmdOption, QuickAccess, [&](EventHotKeyID) {
        ++presses;
        // The registry loses the entry while that entry's handler is still running, so the call
        // must not depend on the entry staying in place.
        keys.unregisterEventHotKey(ref);
    });
    EXPECT_TRUE(keys.press(KeyO, CmdOption));
    EXPECT_FALSE(keys.press(KeyO, CmdOption));
    EXPECT_EQ(presses, 1);
}

TEST(HotKeyRegistry, APressDuringHeldInputWaitsForItsRelease)
{
    HotKeyRegistry& keys = HotKeyRegistry::shared();
    int presses = 0;
    keys.registerEventHotKey(KeyO, CmdOption, QuickAccess, [&](EventHotKeyID) { ++presses; });
    RunLoop::main().beginInputHold();
    // True means that the combination is known, not that the handler has run; the press is kept
    // until the hold ends.
    EXPECT_TRUE(keys.press(KeyO, CmdOption));
    EXPECT_EQ(presses, 0);
    RunLoop::main().endInputHold();
    EXPECT_EQ(presses, 1);
}

TEST(HotKeyRegistry, TheDesktopBindsRegistrationsLaterAndARefusalLeavesThemRegistered)
{
    HotKeyRegistry& keys = HotKeyRegistry::shared();
    int presses = 0;
    const auto early = keys.registerEventHotKey(KeyO, CmdOption, QuickAccess, [&](EventHotKeyID) { ++presses; });
    EXPECT_FALSE(keys.isBound(early));

    auto binder = std::make_shared<RecordingBinder>();
    // Setting a binder also offers it what is already registered, so registering before the
    // desktop is ready loses nothing.
    keys.setBinder(binder);
    EXPECT_TRUE(keys.isBound(early));
    binder->grants = false;
    const auto late = keys.registerEventHotKey(KeyO, HotKeyModifier::CmdKey, {1, 2}, [&](EventHotKeyID) { ++presses; });
    EXPECT_FALSE(keys.isBound(late));
    // One request for each registration, the refused one included.
    EXPECT_EQ(binder->bound.size(), 2u);
    // A refusal affects only the binding; the registry still delivers a press played into it.
    EXPECT_TRUE(keys.press(KeyO, HotKeyModifier::CmdKey));
    EXPECT_EQ(presses, 1);

    // Only what the desktop granted is given back.
    keys.unregisterEventHotKey(late);
    keys.unregisterEventHotKey(early);
    EXPECT_EQ(binder->unbound, (std::vector<std::pair<unsigned, unsigned>>{{KeyO, CmdOption}}));
}

}  // namespace
