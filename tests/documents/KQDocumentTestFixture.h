/*
 * Readies the shared application state for a document test and clears it again afterwards. SetUp
 * resets the application and the broker, registers a builder that gives each document its window,
 * then makes the controller. A test that needs the outline editor calls useOutlineEditor before it
 * makes documents, since that call only swaps the factories the controller is given.
 */
#pragma once

#include "documents/KQDocument.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <memory>

// An active application, a window for the document's interface file and a
// document controller of the given class that knows the five types.
template <typename Controller = platform::DocumentController>
class KQDocumentTestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Application::sharedApplication().resetForTesting();
        platform::Application::sharedApplication().setActive(true);
        platform::InteractionBroker::shared().resetForTesting();
        platform::InterfaceFile::registerBuilder(QStringLiteral("KQDocument"), [](platform::InterfaceFile& file) {
            // The window goes both to the file and to the document that owns the file, so the
            // owner must be a platform::Document.
            auto window = std::make_shared<platform::Window>(platform::Rect(10, 20, 400, 300),
                                                             platform::WindowStyleMask::Titled);
            file.add(window);
            file.ownerAs<platform::Document>()->setWindow(window);
        });
        controller = std::make_shared<Controller>();
        controller->setDocumentTypes(KQDocument::documentTypes());
    }
    // Documents made with the outline editor, given the editor's services.
    void useOutlineEditor(const KQEditorServices& services)
    {
        std::vector<platform::DocumentType> types = KQDocument::documentTypes();
        for (auto& type : types)
            type.documentClass = [services] {
                // The factory runs after useOutlineEditor has returned, so it holds its own copy
                // of the services, not the caller's reference.
                auto document = std::make_shared<KQDocument>();
                document->setEditorMaker(KQDocumentEditorAdapter::maker(services));
                return document;
            };
        controller->setDocumentTypes(types);
    }
    void TearDown() override
    {
        platform::InterfaceFile::unregisterBuilder(QStringLiteral("KQDocument"));
        // Dropped first, so the fixture no longer keeps the controller alive when the static state
        // is reset.
        controller.reset();
        platform::DocumentController::resetForTesting();
        platform::InteractionBroker::shared().resetForTesting();
        platform::Application::sharedApplication().resetForTesting();
    }

    std::shared_ptr<Controller> controller;
};
