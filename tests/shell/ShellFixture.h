/*
 * Sets up the shell for each test and closes the documents it left open. The helpers reach the
 * documents through the delegate's controller and read their outlines through outlinereading, so
 * they work only between SetUp and the delegate's reset.
 */
#pragma once

#include "documents/KQDocument.h"
#include "documents/KQDocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "shell/KQApplicationDelegate.h"
#include "tests/shell/OutlineReading.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

// An application with its delegate (and so the shared document controller
// that makes documents with the outline editor), active unless a test says
// otherwise.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Application::sharedApplication().setActive(true);
        delegate = KQApplicationDelegate::make();
        platform::Application::sharedApplication().setDelegate(delegate);
    }
    void TearDown() override
    {
        // documents() refers to the controller's own list, which closing can change, so the loop
        // runs over a copy. The delegate goes last because documents() reads through it.
        for (const auto& document : std::vector(documents()))
            document->close();
        delegate.reset();
    }

    const std::vector<platform::DocumentPtr>& documents() const { return delegate->documentController()->documents(); }
    std::shared_ptr<KQDocument> document(size_t i = 0) const
    {
        // Null when the index is past the end or the document is no KQDocument.
        return i < documents().size() ? std::dynamic_pointer_cast<KQDocument>(documents()[i]) : nullptr;
    }
    static std::shared_ptr<KQEditorViewController> editorOf(const std::shared_ptr<KQDocument>& document)
    {
        return outlinereading::editorOf(document);
    }
    static QStringList texts(const std::shared_ptr<KQDocument>& document) { return outlinereading::texts(document); }
    static QStringList notes(const std::shared_ptr<KQDocument>& document) { return outlinereading::notes(document); }

    std::shared_ptr<KQApplicationDelegate> delegate;
};
