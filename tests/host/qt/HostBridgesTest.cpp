/*
 * Checks that starting the host installs its bridges for dialogs, printing and the clipboard, and
 * that stopping it takes them out again. The fixture starts the host, so a test finds the bridges
 * in place and calls stop() itself to see the state without them. Copies are made inside a run
 * loop event, because the end of the event is what sends them to the desktop clipboard.
 */
#include "HostFixture.h"
#include "host/qt/QtInteractionPresenter.h"
#include "host/qt/QtPrinterSpool.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/printing/PrintSpooler.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace platform;

namespace {

class HostBridgesTest : public HostFixture {
protected:
    // The clipboard is emptied before the host starts, since a starting host takes in what it
    // finds there.
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        HostFixture::SetUp();
    }
    void TearDown() override
    {
        // The host stops first, so the clearing that follows is no longer seen by its bridge.
        HostFixture::TearDown();
        QGuiApplication::clipboard()->clear();
    }
    static void copyInOneEvent(const QString& text)
    {
        // The text is written inside dispatchEvent(), so the event is over, and the copy sent out,
        // when this returns.
        RunLoop::main().dispatchEvent([text] {
            auto general = Pasteboard::generalPasteboard();
            general->declareTypes_owner({PasteboardType::String}, nullptr);
            general->setString_forType(text, PasteboardType::String);
        });
    }
};

TEST_F(HostBridgesTest, TheHostsBridgesComeAndGoWithIt)
{
    EXPECT_NE(std::dynamic_pointer_cast<host::QtInteractionPresenter>(InteractionBroker::shared().presenter()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<host::QtPrinterSpool>(PrintSpooler::shared()), nullptr);
    copyInOneEvent(QStringLiteral("copied in an event"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied in an event"));

    // The fixture stops the host once more at the end, so stop() has to bear being called twice.
    host::QtHost::stop();
    EXPECT_EQ(InteractionBroker::shared().presenter(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<host::QtPrinterSpool>(PrintSpooler::shared()), nullptr);
    copyInOneEvent(QStringLiteral("headless again"));
    // The earlier text is still there: with the host stopped, a pasteboard write no longer reaches
    // the desktop.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied in an event"));
}

TEST_F(HostBridgesTest, WhatAnotherProgramCopiedBeforeTheStartCanBePasted)
{
    // The text has to arrive while no host is running. Otherwise the live bridge would take it in
    // and the start itself would not be tested.
    host::QtHost::stop();
    QGuiApplication::clipboard()->setText(QStringLiteral("from the browser"));
    host::QtHost::start();
    EXPECT_EQ(Pasteboard::generalPasteboard()->stringForType(PasteboardType::String).value_or(QString()),
              QStringLiteral("from the browser"));
}

}  // namespace
