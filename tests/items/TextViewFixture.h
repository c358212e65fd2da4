/*
 * Gives text view tests a real window with one item text view, wired to an item that records
 * calls. SetUp stores the default preferences before any view exists, then builds the window and
 * the view, and connects the item last. The helpers send keys and actions through the
 * application's event dispatch, so that each one counts as a complete top-level event.
 */
#pragma once

#include "tests/items/RecordingTextViewItem.h"
#include "tests/support/Printers.h"

#include "foundation/KQAppPrefsController.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowDelegate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class UndoWindowDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    // Returns the same manager every time, so a test can inspect through the delegate exactly what
    // the text views registered.
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
};

// Changes the shared preferences and writes them out. Nothing here restores the old value, so a
// test should set what it relies on.
inline void setPref(const char* key, bool value)
{
    auto prefs = KQAppPrefsController::sharedController();
    prefs->setPrefBool(value, QString::fromLatin1(key));
    prefs->writePrefsToDisk();
}

// A window holding one recording item with its item text view (and a note
// text view on request), the window's undo manager from its delegate.
class TextViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        KQAppPrefsController::sharedController()->writePrefsToDisk();
        window = std::make_shared<platform::Window>(platform::Rect(100, 100, 400, 200),
                                                    platform::WindowStyleMask::Titled);
        // The fixture owns the window through a shared_ptr, so closing it must not release it as
        // well.
        window->setReleasedWhenClosed(false);
        window->setDelegate(delegate);
        item = std::make_shared<RecordingTextViewItem>();
        item->text = std::make_shared<KQItemTextView>(platform::Rect(20, 120, 300, 40));
        window->contentView()->addSubview(item->text);
        // The view is created in code, so the set-up that loading a nib would trigger is called by
        // hand.
        item->text->awakeFromNib();
        item->text->setItemController(item);
    }

    std::shared_ptr<KQNotesTextView> addNote()
    {
        // A second call replaces the item's note but leaves the earlier view in the window.
        item->note = KQNotesTextView::make(platform::Rect(20, 40, 300, 40));
        window->contentView()->addSubview(item->note);
        item->note->setItemController(item);
        return item->note;
    }

    // One key press as one top-level event.
    static void press(KQEditorTextView& view, unsigned short code, const QString& characters,
                      std::uint64_t flags = 0)
    {
        platform::Application::dispatchEvent([&] { view.keyDown(platform::Event::key(code, characters, flags)); });
    }
    static void type(KQEditorTextView& view, const QString& text)
    {
        for (QChar c : text) {
            // A line break is typed as Option-Return. Other characters except the space share one
            // key code, so only the character string tells them apart.
            if (c == QLatin1Char('\n'))
                press(view, platform::KeyCode::Return, QStringLiteral("\r"), platform::EventModifierFlags::Option);
            else
                press(view, c == QLatin1Char(' ') ? platform::KeyCode::Space : platform::KeyCode::A, QString(c));
        }
    }
    static void event(const std::function<void()>& action) { platform::Application::dispatchEvent(action); }

    // Created with the fixture object and so ready when SetUp hands it to the window; the fixture
    // keeps it alive during the test.
    std::shared_ptr<UndoWindowDelegate> delegate = std::make_shared<UndoWindowDelegate>();
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<RecordingTextViewItem> item;
};
