/*
 * Checks when the document controller asks for the overview window to be closed, that a reopened
 * document gets a visible window, and how the file receiver window answers drags. The overview
 * window is replaced by a counter that the fixture hooks into the controller, so tests compare how
 * often closing was asked for. The drag test needs no real mouse: it begins a session for each
 * table row and calls the window's drag methods directly.
 */
#include "documents/KQDocument.h"
#include "tests/documents/KQDocumentTestFixture.h"
#include "documents/KQDocumentController.h"
#include "documents/KQFileReceiverWindow.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/pasteboard/PasteboardType.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace DragOperation = platform::DragOperation;

namespace {

class KQDocumentControllerTest : public KQDocumentTestFixture<KQDocumentController> {
protected:
    void SetUp() override
    {
        KQDocumentTestFixture::SetUp();
        // Set again for each test, together with a fresh counter; the hook only counts and closes
        // nothing.
        controller->setCloseOverviewWindow([this] { ++overviewClosed; });
    }

    // Grows by one for each request to close, so a test can tell one request from two.
    int overviewClosed = 0;
};

TEST_F(KQDocumentControllerTest, NewAndOpenedDocumentsCloseTheHomeWindowEvenWhenOpeningFails)
{
    // The null argument is the sender; the command does not need one.
    controller->newDocument(nullptr);
    EXPECT_EQ(overviewClosed, 1);
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_EQ(controller->documents().front()->fileType(), KQDocument::Kq2docType) << "the default type";

    // The extension is that of a real document but the content is not, so opening gets as far as
    // reading the file and fails there.
    const QString path = kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("bad.kq2doc"), "junk");
    controller->openDocumentWithContentsOfURL(platform::Url::fileURLWithPath(path), true, nullptr);
    // The count goes from 1 to 2 although nothing was opened, while the document list still holds
    // only the new document.
    EXPECT_EQ(overviewClosed, 2);
    EXPECT_EQ(controller->documents().size(), 1u);
}

TEST_F(KQDocumentControllerTest, AReopenedDocumentAlwaysShowsItsWindow)
{
    auto document = std::make_shared<KQDocument>();
    std::shared_ptr<KQDocument> source = document;
    platform::DocumentError error;
    // An untouched document is written out to get valid file content. value() throws if no data
    // was made, which ends the test at this point.
    const QByteArray data = source->dataOfType(KQDocument::Kq2docType, &error).value();
    const QString path = kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("a.kq2doc"), data);
    const auto url = platform::Url::fileURLWithPath(path);
    platform::DocumentPtr reopened;
    // The false asks for no display, and the window must appear all the same. The result is caught
    // in a local variable that is checked straight after the call, so the callback has to run
    // before the call returns.
    controller->reopenDocumentForURL(url, url, false,
                                     [&](const platform::DocumentPtr& d, bool, const std::optional<platform::DocumentError>&) {
                                         reopened = d;
                                     });
    ASSERT_TRUE(reopened);
    auto window = std::dynamic_pointer_cast<KQDocument>(reopened)->docwindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // Unlike making or opening a document, reopening does not ask to close the overview window.
    EXPECT_EQ(overviewClosed, 0);
}

// Offers the same operations for every dragging context, so the mask in the table is exactly what
// the window sees.
class MaskSource : public platform::DraggingSource {
public:
    unsigned mask = DragOperation::None;
    unsigned draggingSession_sourceOperationMaskForDraggingContext(platform::DraggingSession*,
                                                                    platform::DraggingContext) override
    {
        return mask;
    }
};

TEST_F(KQDocumentControllerTest, TheFileReceiverWindowAnswersByTypesAndMask)
{
    // Each row gives the dragged types, the operations the source allows, the expected answer and
    // whether the drag should animate back. Colours are taken only with Generic. File names give
    // Link if it is allowed, even beside Copy, and otherwise Copy. Whatever does not fit is
    // answered with Move and sent back, as with a string even when every operation is allowed.
    const struct {
        QStringList types;
        unsigned mask;
        unsigned expected;
        bool sentBack;
    } cases[] = {
        {{platform::PasteboardType::Color}, DragOperation::Generic | DragOperation::Link, DragOperation::Generic, false},
        {{platform::PasteboardType::Color}, DragOperation::Copy, DragOperation::Move, true},
        {{platform::PasteboardType::FileNames}, DragOperation::Link | DragOperation::Copy, DragOperation::Link, false},
        {{platform::PasteboardType::FileNames}, DragOperation::Copy, DragOperation::Copy, false},
        {{platform::PasteboardType::FileNames}, DragOperation::Generic, DragOperation::Move, true},
        {{platform::PasteboardType::String}, DragOperation::Every, DragOperation::Move, true},
    };
    auto window = std::make_shared<KQFileReceiverWindow>(platform::Rect(0, 0, 200, 200), platform::WindowStyleMask::Titled);
    // Registers the window for drags; only file names are registered, though the rows below also
    // hand it other types directly.
    window->awakeFromNib();
    EXPECT_EQ(platform::DragDestinationRegistry::registeredDraggedTypes(window.get()),
              QStringList{platform::PasteboardType::FileNames});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types.join(',').toStdString() + " " + std::to_string(c.mask));
        auto source = std::make_shared<MaskSource>();
        source->mask = c.mask;
        auto item = std::make_shared<platform::PasteboardItem>();
        for (const QString& type : c.types)
            item->setString(QStringLiteral("x"), type);
        auto session = platform::DraggingSession::beginDraggingSessionWithItems(
            {std::make_shared<platform::DraggingItem>(item)},
            platform::Event::mouse(platform::EventType::LeftMouseDown, platform::Point{}), nullptr, source);
        // Switched off first, so that a true value afterwards can only come from
        // draggingEntered().
        session->setAnimatesToStartingPositionsOnCancelOrFail(false);
        EXPECT_EQ(window->draggingEntered(*session), c.expected);
        EXPECT_EQ(session->animatesToStartingPositionsOnCancelOrFail(), c.sentBack);
        // Switched off again, because a refused drag has just turned it on and the check after
        // draggingEnded() would otherwise see that.
        session->setAnimatesToStartingPositionsOnCancelOrFail(false);
        window->draggingEnded(*session);
        EXPECT_FALSE(session->animatesToStartingPositionsOnCancelOrFail()) << "ending never asks to animate back";
        // Ends the shared session state here, so the next row begins its own session.
        platform::DraggingSession::resetForTesting();
    }
}

}  // namespace
