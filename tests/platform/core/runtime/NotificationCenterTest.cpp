/*
 * Tests which handlers a notification reaches, and in what order. Most tests register handlers
 * that append "who:name" to a shared log, post, and compare the log with the expected list, so one
 * comparison checks both the choice of handlers and their order. The rest cover changes made
 * during a post and the separation of the default and distributed centres.
 */
#include "platform/core/runtime/NotificationCenter.h"

#include "platform/core/base/Object.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    std::vector<QString> log;
    // The views serve only as sender identities, and the two ints only lend their addresses as
    // observers; their values are never read.
    Object scrollView, otherView;
    int a = 0, b = 0;

    NotificationCenter::Handler record(const QString& who)
    {
        return [this, who](const Notification& n) { log.push_back(who + ":" + n.name); };
    }
};

}  // namespace

TEST_F(NotificationCenterTest, DeliversByNameAndObjectInRegistrationOrder)
{
    center.addObserver(&a, "NSScrollViewDidLiveScrollNotification", &scrollView, record("a"));
    center.addObserver(&b, QString(), nullptr, record("b"));  // everything
    center.addObserver(&a, "NSScrollViewDidLiveScrollNotification", nullptr, record("a-any"));
    center.addObserver(&a, "NSScrollViewDidLiveScrollNotification", &scrollView, record("a"));  // twice

    struct Case {
        QString name;
        const Object* object;
        std::vector<QString> expected;
    };
    const QString live = "NSScrollViewDidLiveScrollNotification";
    // A handler bound to scrollView is skipped when the sender is otherView or null, while one
    // registered with a null object hears every sender. The double registration makes "a" appear
    // twice in the first case.
    const Case cases[] = {
        {live, &scrollView, {"a:" + live, "b:" + live, "a-any:" + live, "a:" + live}},
        {live, &otherView, {"b:" + live, "a-any:" + live}},
        {live, nullptr, {"b:" + live, "a-any:" + live}},
        {"Other", &scrollView, {"b:Other"}},
    };
    for (const Case& c : cases) {
        log.clear();
        center.postNotification(c.name, c.object);
        EXPECT_EQ(log, c.expected) << c.name.toStdString();
    }
}

TEST_F(NotificationCenterTest, RemovalByObserverNameAndObject)
{
    struct Case {
        const char* what;
        std::function<void(NotificationCenter&)> remove;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"observer", [&](NotificationCenter& c) { c.removeObserver(&a); }, {"b:X", "b:Y"}},
        {"name", [&](NotificationCenter& c) { c.removeObserver(&a, "X"); }, {"b:X", "a:Y", "b:Y"}},
        {"object", [&](NotificationCenter& c) { c.removeObserver(&a, QString(), &otherView); },
         {"a:X", "b:X", "b:Y"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own centre, so one removal cannot affect the next. Removing by
        // otherView alone, for example, drops the "Y" handler of a but keeps its "X" handler, and
        // b stays registered throughout.
        NotificationCenter fresh;
        log.clear();
        fresh.addObserver(&a, "X", &scrollView, record("a"));
        fresh.addObserver(&a, "Y", &otherView, record("a"));
        fresh.addObserver(&b, QString(), nullptr, record("b"));
        c.remove(fresh);
        fresh.postNotification("X", &scrollView);
        fresh.postNotification("Y", &otherView);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringPostIsNotCalled)
{
    // The handler changes the registrations while the post is still going through them: b loses
    // its turn although it was registered when the post began, and "late" is not called either.
    center.addObserver(&a, "X", nullptr, [&](const Notification&) {
        log.push_back("a");
        center.removeObserver(&b);
        center.addObserver(&a, "X", nullptr, record("late"));  // joins from the next post
    });
    center.addObserver(&b, "X", nullptr, record("b"));
    center.postNotification("X");
    EXPECT_EQ(log, (std::vector<QString>{"a"}));
}

TEST_F(NotificationCenterTest, DistributedCentreIsSeparateAndCarriesUserInfo)
{
    QString style;
    NotificationCenter::distributedCenter().addObserver(
        &a, "AppleInterfaceThemeChangedNotification", nullptr,
        [&](const Notification& n) { style = n.userInfo.value("style").string(); });
    NotificationCenter::defaultCenter().postNotification("AppleInterfaceThemeChangedNotification");
    EXPECT_TRUE(style.isEmpty());
    NotificationCenter::distributedCenter().postNotification("AppleInterfaceThemeChangedNotification", nullptr,
                                                             Dictionary{{"style", "Dark"}});
    EXPECT_EQ(style, "Dark");
    // The distributed centre is shared and outlives this test, and the handler refers to the local
    // style, so it must be removed before returning.
    NotificationCenter::distributedCenter().removeObserver(&a);
}
