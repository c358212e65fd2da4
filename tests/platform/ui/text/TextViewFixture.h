/*
 * Gives text view tests a window, a focused view of a chosen type with undo enabled, and an undo
 * manager they can call directly. The pasteboards and the link opener are reset before each test.
 * Keys are sent to the window instead of to the view, so they take the route of ordinary events
 * and reach the view because it is first responder.
 */
#pragma once

#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/text/TextLinkOpener.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace kqtest {

// A window whose undo manager the test owns.
class UndoWindowDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> undoManager = std::make_shared<platform::UndoManager>();
    // Hands out the same manager each time, so what the view records can be undone through the
    // fixture.
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override
    {
        return undoManager;
    }
};

// A key window holding one text view that has the focus; keys go through
// the window as top-level events, each closing its undo group.
template <class View = platform::TextView>
class TextViewFixtureT : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Pasteboard::resetAllForTesting();
        platform::TextLinkOpener::resetForTesting();
        window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 300), platform::WindowStyleMask::Titled);
        window->setDelegate(windowDelegate);
        view = std::make_shared<View>(platform::Rect(0, 0, 300, 200));
        view->setAllowsUndo(true);
        window->contentView()->addSubview(view);
        window->makeKeyAndOrderFront();
        window->makeFirstResponder(view);
    }

    void key(unsigned short code, const QString& characters = {}, std::uint64_t flags = 0)
    {
        window->sendEvent(platform::Event::key(code, characters, flags));
    }
    // Types each character as its own key press.
    void type(const QString& text)
    {
        for (QChar c : text) {
            // Characters other than space and line break are sent with the code for A, so tests
            // using this must not depend on the key code of a letter.
            const unsigned short code = c == u' '    ? platform::KeyCode::Space
                                        : c == u'\n' ? platform::KeyCode::Return
                                                     : platform::KeyCode::A;
            key(code, QString(c));
        }
    }
    platform::UndoManager& undoManager() { return *windowDelegate->undoManager; }

    // Exists from construction, whereas window and view stay null until SetUp, so a derived SetUp
    // must call this one before using them.
    std::shared_ptr<UndoWindowDelegate> windowDelegate = std::make_shared<UndoWindowDelegate>();
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<View> view;
};

using TextViewFixture = TextViewFixtureT<>;

}  // namespace kqtest
