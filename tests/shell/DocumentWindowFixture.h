/*
 * Common ground for tests of document windows: an editor that records requests, and a fixture that
 * opens documents in windows. SetUp resets the process-wide objects and then registers what a
 * document needs to load its window. openDocument() follows a fixed order, from setting the editor
 * maker to showing the window, and remembers the document so that TearDown can close it. A test
 * picks the real editor by default or the recording one through openWithFake().
 */
#pragma once

#include "documents/KQDocument.h"
#include "documents/KQDocumentEditor.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"
#include "shell/KQDocumentWindowDelegate.h"
#include "shell/KQWindow.h"
#include "shell/KQWindowInterfaceFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Stands in for the outline editor where a test watches what the window
// commands ask of it.
class FakeDocumentEditor : public KQDocumentEditor {
public:
    // Ready from the start, even though loading data does nothing here.
    bool readyToDisplayEditor() const override { return true; }
    void setConvertToLatestFileFormatAfterLoading(bool) override {}
    void loadEditorFromData(const platform::Dictionary&) override {}
    void willSaveDocument() override {}
    void didSaveDocument() override {}
    void invalidateTimers() override {}
    void didBecomeDisplayReady() override {}
    // The getters describe an empty outline: an empty string or container of the fitting type, and
    // an empty Value for the styled title.
    platform::Value getTitle() const override { return platform::Value(QString()); }
    platform::Value getTitleAttributed() const override { return {}; }
    platform::Value getOutlineData() const override { return platform::Value(platform::Array()); }
    platform::Value currentStats() const override { return platform::Value(platform::Array()); }
    platform::Value statsData() const override { return platform::Value(platform::Dictionary()); }
    platform::Value categoriesArray() const override { return platform::Value(platform::Array()); }
    platform::Value customCategoryColors() const override { return platform::Value(platform::Array()); }
    bool checkBoxesShown() const override { return false; }
    quint32 currentTheme() const override { return 0; }
    // Reads back what makeWindowFloatOnTop() stored, so a command that toggles the state sees its
    // own last change.
    bool windowFloatsOnTop() const override { return floats; }
    QString exportSimpleKQXML() const override { return {}; }

    void makeWindowFloatOnTop(bool f) override { floats = f; }
    void toggleThemeSelector() override { ++themeSelectorToggles; }
    void setShowFullscreenClock(bool show) override { clock = show; }
    void scheduleBlinkInformation(const QString& text, unsigned kind) override { notices.emplace_back(text, kind); }
    void setItemTextFont(const platform::Font& font) override { itemFont = font; }
    void setNoteTextFont(const platform::Font& font) override { noteFont = font; }
    void setDefaultThemeForAppearance(bool dark) override { defaultThemes.push_back(dark); }

    bool floats = false;
    int themeSelectorToggles = 0;
    // Stays empty until the first request, so a test can tell a request to hide the clock from no
    // request.
    std::optional<bool> clock;
    std::vector<std::pair<QString, unsigned>> notices;
    std::optional<platform::Font> itemFont;
    std::optional<platform::Font> noteFont;
    // One entry for each call, in order, true for dark; this shows repeated calls as well as the
    // last value.
    std::vector<bool> defaultThemes;
};

// An active application with the document window's interface file and a
// document controller that knows the document types; documents open
// untitled in a KQWindow, with the real editor unless a test brings its own.
class DocumentWindowFixture : public ::testing::Test {
protected:
    // The application and the broker are shared by the whole process, so they are reset before
    // this test's state is put on them. The window's interface file has to be registered before a
    // document loads its window.
    void SetUp() override
    {
        platform::Application::sharedApplication().resetForTesting();
        platform::Application::sharedApplication().setActive(true);
        platform::InteractionBroker::shared().resetForTesting();
        KQWindowInterfaceFile::registerDocumentWindow();
        controller = std::make_shared<platform::DocumentController>();
        controller->setDocumentTypes(KQDocument::documentTypes());
    }
    // Documents are closed first, while the controller, the interface file and the application
    // they work with are still in place. The shared objects are reset last, once nothing of this
    // test uses them.
    void TearDown() override
    {
        for (const auto& document : documents)
            document->close();
        documents.clear();
        platform::InterfaceFile::unregisterBuilder(QStringLiteral("KQDocument"));
        controller.reset();
        platform::DocumentController::resetForTesting();
        platform::InteractionBroker::shared().resetForTesting();
        platform::Application::sharedApplication().resetForTesting();
    }

    // An untitled document with its window shown; before is run after the
    // document exists and before its window loads.
    std::shared_ptr<KQDocument> openDocument(KQDocument::EditorMaker maker = KQDocumentEditorAdapter::maker({}),
                                             const std::function<void(KQDocument&)>& before = nullptr)
    {
        auto document = std::make_shared<KQDocument>();
        document->setEditorMaker(std::move(maker));
        controller->addDocument(document);
        if (before)
            before(*document);
        // The editor maker, the controller and the changes made by before have to be in place by
        // now, since this step loads the window.
        document->makeWindowControllers();
        document->showWindows();
        // Keeps the document alive until TearDown, even if the test drops the returned pointer.
        documents.push_back(document);
        return document;
    }
    // Hands the new fake back through editor, so the test can look at the very object the document
    // works with.
    std::shared_ptr<KQDocument> openWithFake(std::shared_ptr<FakeDocumentEditor>& editor)
    {
        editor = std::make_shared<FakeDocumentEditor>();
        // The lambda copies the shared pointer, so it stays valid after this function returns, and
        // gives the same fake on every call.
        return openDocument([editor](KQDocument&) { return editor; });
    }
    // Null when the document's window is not a KQWindow.
    static std::shared_ptr<KQWindow> windowOf(const std::shared_ptr<KQDocument>& document)
    {
        return std::dynamic_pointer_cast<KQWindow>(document->docwindow());
    }
    // Null for a document opened with the fake, which is not an adapter and has no view controller
    // behind it.
    static std::shared_ptr<KQEditorViewController> editorOf(const std::shared_ptr<KQDocument>& document)
    {
        auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor());
        return adapter ? adapter->editorViewController() : nullptr;
    }

    std::shared_ptr<platform::DocumentController> controller;
    std::vector<std::shared_ptr<KQDocument>> documents;
};
