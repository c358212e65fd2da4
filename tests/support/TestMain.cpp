// The main of every test executable: a fixed, private environment so results
// do not depend on the machine or the user running them.
#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/Clock.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Every test starts on a fresh virtual clock and run loop, and with every
// process-wide registry as a fresh process has it (user defaults empty and in
// memory), so no test sees another's timers, preferences, windows, observers
// or log lines.
class FreshRuntime : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        platform::VirtualClock::install();
        platform::TestReset::runAll();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "72");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("LC_ALL", "C.UTF-8");

    const QString root = kqtest::temporaryRoot();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
        const QString dir = root + QLatin1Char('/') + QString::fromLatin1(var).toLower();
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, dir.toLocal8Bit());
    }

    platform::setAssertionsThrow(true);
    platform::LogCapture::setCapturing(true);
    platform::LogCapture::setEchoToStderr(std::getenv("KQ_TEST_LOG") != nullptr);

    const kqtest::ApplicationMaker maker = kqtest::applicationMaker();
    std::unique_ptr<QGuiApplication> app(maker ? maker(argc, argv) : new QGuiApplication(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntime);
    return RUN_ALL_TESTS();
}
