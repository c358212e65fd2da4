#include "tests/host/qt/DemoWindow.h"
#include "tests/host/qt/HostFixture.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/Timer.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using platform::Rect;
using platform::RunLoop;
using platform::RunLoopMode;

class HostRunLoopTest : public HostFixture {};

TEST_F(HostRunLoopTest, TheRealClockDrivesTimersThroughQtsLoop)
{
    EXPECT_FALSE(RunLoop::main().clock().isVirtual());
    QStringList fired;
    RunLoop::main().performAfterDelay(0.02, [&] { fired << QStringLiteral("later"); });
    RunLoop::main().performAfterDelay(0.0, [&] { fired << QStringLiteral("now"); });
    RunLoop::main().performOnMainThread([&] { fired << QStringLiteral("queued"); });
    ASSERT_TRUE(waitFor([&] { return fired.size() == 3; }));
    EXPECT_EQ(fired, (QStringList{QStringLiteral("queued"), QStringLiteral("now"), QStringLiteral("later")}));
}

TEST_F(HostRunLoopTest, ANestedRunKeepsQtsEventsFlowing)
{
    bool qtEventSeen = false;
    bool ran = false;
    QTimer::singleShot(0, [&] { qtEventSeen = true; });
    RunLoop::main().performAfterDelay(0.0, [&] {
        // Inside a timer (a top-level event): the nested run waits in a
        // nested Qt loop, so Qt's own timers and events still arrive.
        RunLoop::main().runUntilCondition([&] { return qtEventSeen; }, RunLoopMode::Default, 2.0);
        ran = true;
    });
    ASSERT_TRUE(waitFor([&] { return ran; }));
    EXPECT_TRUE(qtEventSeen);
}

TEST_F(HostRunLoopTest, TimersStillFireAfterANestedRunOutsideAnyEvent)
{
    bool fired = false;
    QElapsedTimer elapsed;
    elapsed.start();
    RunLoop::main().performAfterDelay(0.3, [&] { fired = true; });
    // Start-up code may wait like this before Qt's loop runs at all.
    RunLoop::main().runFor(0.01);
    // On a busy machine the short run itself may outlast the timer's delay;
    // only a run that ended in time must have left the timer alone.
    if (elapsed.elapsed() < 300) {
        EXPECT_FALSE(fired);
    }
    EXPECT_TRUE(waitFor([&] { return fired; }));
}

// An alert-like modal run started from a timer: the platform holds user
// input to its windows while it runs; the alert's own button (a plain Qt
// widget, as the dialogs are) answers it.
TEST_F(HostRunLoopTest, AModalRunFromATimerKeepsTimersAndHoldsInputUntilTheAnswer)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360)));
    demo.window->makeFirstResponder(demo.text);
    host::HostWindow* h = hostOf(demo.window);

    int ticks = 0;
    auto ticker = platform::Timer::timer(0.005, true, [&] { ++ticks; });
    RunLoop::main().addTimer(ticker, RunLoopMode::Common);

    QPushButton alertButton(QStringLiteral("OK"));
    long answer = 0;
    long result = 0;
    int ticksWhenAsked = -1;
    QObject::connect(&alertButton, &QPushButton::clicked, [&] { answer = 1000; });
    QString textWhileModal = QStringLiteral("unset");

    RunLoop::main().performAfterDelay(0.0, [&] {
        RunLoop::main().beginInputHold();
        alertButton.show();
        ticksWhenAsked = ticks;
        RunLoop::main().runUntilCondition([&] { return answer != 0; }, RunLoopMode::Modal, 5.0);
        alertButton.hide();
        RunLoop::main().endInputHold();
        result = answer;
    });
    // While the modal run is on (inside its nested Qt loop, where this Qt
    // timer fires): once timers have ticked, type into the document
    // window, then press the alert's button.
    QTimer user;
    bool typed = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (RunLoop::main().nestingLevel() == 0 || ticks < ticksWhenAsked + 3)
            return;
        if (!typed) {
            QTest::keyClicks(h, QStringLiteral("x"));
            typed = true;
            return;
        }
        textWhileModal = demo.text->string();
        user.stop();
        QTest::mouseClick(&alertButton, Qt::LeftButton);
    });
    user.start(5);
    ASSERT_TRUE(waitFor([&] { return result != 0; }));

    EXPECT_EQ(result, 1000);
    EXPECT_GE(ticks, ticksWhenAsked + 3);
    EXPECT_EQ(textWhileModal, QString());
    // The held key arrives once the modal run is over.
    EXPECT_TRUE(waitFor([&] { return demo.text->string() == QStringLiteral("x"); }));
    ticker->invalidate();
}

}  // namespace
