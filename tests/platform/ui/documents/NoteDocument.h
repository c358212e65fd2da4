/*
 * Gives the document tests a note type that can be told to fail, a fixture and a few helpers that
 * turn callbacks into return values. The fixture registers a window builder and two document types
 * with a new controller; opening a file then creates a note, which reads its bytes and gets its
 * window from that builder. The application, the broker, the write-failure injector and the shared
 * controller are state for the whole process, so the fixture resets them around each test. The
 * helpers depend on completions running before the call returns.
 */
#pragma once

// A small document for the document-architecture tests: its contents are
// one line of text stored as "NOTE:" + text; anything else fails to read.
#include "platform/core/base/FileSystem.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"
#include "tests/support/Printers.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kqtest {

// Being inline, these are one object each, shared by all test files that include the header.
inline const QString NoteType = QStringLiteral("org.example.note");
inline const QString PlainType = QStringLiteral("org.example.plain");
inline const QString NoteWindowNib = QStringLiteral("TestNoteWindow");

// The flags are read whenever the document is asked, so a test can switch them at any time after
// opening.
class NoteDocument : public platform::Document {
public:
    QString text;
    bool autosaves = false;
    bool refusesToWrite = false;
    std::vector<std::string> events;  // what the window hooks saw, in order

    bool autosavesInPlace() const override { return autosaves; }
    QString windowNibName() const override { return NoteWindowNib; }

    // The prefix is checked before the text is touched, so a refused read leaves the old contents
    // in place. The reason is filled in only if the caller passed an error to receive it.
    bool readFromData(const QByteArray& data, const QString&, platform::DocumentError* error) override
    {
        if (!data.startsWith("NOTE:")) {
            if (error)
                error->localizedFailureReason = QStringLiteral("Not a note.");
            return false;
        }
        // Skips the 5 bytes of the prefix: "NOTE:abc" gives "abc", and "NOTE:" alone is a valid
        // note with empty text.
        text = QString::fromUtf8(data.mid(5));
        return true;
    }
    std::optional<QByteArray> dataOfType(const QString&, platform::DocumentError*) override
    {
        // Refuses without giving a reason, so whoever saves has to make up the message for the
        // user.
        if (refusesToWrite)
            return std::nullopt;
        return "NOTE:" + text.toUtf8();
    }
    void windowControllerDidLoadNib(const std::shared_ptr<platform::WindowController>& controller) override
    {
        auto window = controller->window();
        // Looks at the window at the moment of the call. A missing window is recorded as late too,
        // so a test sees both mistakes.
        events.push_back(window && !window->isVisible() ? "loaded before shown" : "loaded late");
    }

    // An undoable edit, as one top-level event (the undo manager groups by event).
    void edit(const QString& newText)
    {
        // Each call is an event of its own and so an undo group of its own: after two edits, one
        // undo takes back only the second.
        platform::Application::dispatchEvent([&] { setText(newText); });
    }
    void setText(const QString& newText)
    {
        // The old text has to be taken before the assignment, as it is what undo restores. Undo
        // calls setText again, which registers the way back: going from "a" to "ab" registers "a",
        // and undoing that registers "ab" for redo.
        const QString old = text;
        text = newText;
        undoManager()->registerUndo(sharedAs<NoteDocument>(), old,
                                    [](NoteDocument& d, QString& previous) { d.setText(previous); });
    }
};

// Null if the document is null or of another class, so a failed open stays null.
inline std::shared_ptr<NoteDocument> asNote(const platform::DocumentPtr& document)
{
    return std::dynamic_pointer_cast<NoteDocument>(document);
}

inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker instead of empty bytes. It cannot be mistaken
    // for a note, which starts with "NOTE:".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A fresh application (active), broker and shared controller with the note
// type (editor) and a plain-text type (viewer), and a folder for files.
class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Application::sharedApplication().resetForTesting();
        platform::Application::sharedApplication().setActive(true);
        broker.resetForTesting();
        // Registered under the name that NoteDocument returns as its nib. The builder makes a new
        // window each time and hands it to the document that owns the load.
        platform::InterfaceFile::registerBuilder(NoteWindowNib, [](platform::InterfaceFile& file) {
            auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 300),
                                                             platform::WindowStyleMask::Titled
                                                                 | platform::WindowStyleMask::Closable);
            file.add(window);
            file.ownerAs<platform::Document>()->setWindow(window);
        });
        controller = std::make_shared<platform::DocumentController>();
        // Both types create the same class, so a ".txt" file needs the "NOTE:" prefix as well to
        // be readable.
        auto makeNote = [] { return std::make_shared<NoteDocument>(); };
        controller->setDocumentTypes({{NoteType, {QStringLiteral("note")}, platform::DocumentRole::Editor, makeNote},
                                      {PlainType, {QStringLiteral("txt")}, platform::DocumentRole::Viewer, makeNote}});
        folder = makeTemporaryFolder(QStringLiteral("documents"));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave its injector in place, and writes in
        // later tests would then fail.
        platform::FileSystem::setWriteFailureInjector(nullptr);
        platform::InterfaceFile::unregisterBuilder(NoteWindowNib);
        controller.reset();
        // Needed so that the controller of the next test becomes the shared one, since only the
        // first one created after a reset does.
        platform::DocumentController::resetForTesting();
        broker.resetForTesting();
        platform::Application::sharedApplication().resetForTesting();
    }

    platform::Url fileURL(const QString& name) const { return platform::Url::fileURLWithPath(folder + "/" + name); }
    // A note file on disk with the text.
    platform::Url noteFile(const QString& name, const QString& noteText)
    {
        return platform::Url::fileURLWithPath(writeFile(folder, name, "NOTE:" + noteText.toUtf8()));
    }
    // Returns null when the file did not open, and drops the error; tests that need it call the
    // controller themselves. Without display no window is asked for.
    std::shared_ptr<NoteDocument> open(const platform::Url& url, bool display = false)
    {
        platform::DocumentPtr opened;
        controller->openDocumentWithContentsOfURL(
            url, display, [&](const platform::DocumentPtr& d, bool, const std::optional<platform::DocumentError>&) {
                opened = d;
            });
        return asNote(opened);
    }
    std::shared_ptr<NoteDocument> newNote()
    {
        controller->newDocument(nullptr);
        // The controller adds new documents at the end, so the last one is the one just made.
        return asNote(controller->documents().back());
    }
    // Returns the error or nothing, so EXPECT_FALSE(save(...)) means success. An empty result
    // would look the same if the completion had never run, which is why that is checked
    // separately.
    static std::optional<platform::DocumentError> save(platform::Document& d, const platform::Url& url,
                                                       platform::SaveOperationType operation)
    {
        std::optional<platform::DocumentError> result;
        bool completed = false;
        d.saveToURL(url, d.fileType(), operation, [&](const std::optional<platform::DocumentError>& e) {
            result = e;
            completed = true;
        });
        EXPECT_TRUE(completed) << "the completion runs before saveToURL returns";
        return result;
    }
    QString alertText(size_t index) const
    {
        // An index past the records gives an empty string, so a missing alert shows up as a failed
        // comparison and not as a read out of range.
        return index < broker.records().size() ? broker.records()[index]["messageText"].string() : QString();
    }

    // One broker serves the whole process, so its records and answers are cleared both before and
    // after each test.
    platform::InteractionBroker& broker = platform::InteractionBroker::shared();
    std::shared_ptr<platform::DocumentController> controller;
    QString folder;
};

}  // namespace kqtest
