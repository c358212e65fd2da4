#pragma once

#include "documents/KQDocument.h"
#include "documents/KQDocumentController.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "shell/KQApplicationDelegate.h"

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
        for (const auto& document : std::vector(documents()))
            document->close();
        delegate.reset();
    }

    const std::vector<platform::DocumentPtr>& documents() const { return delegate->documentController()->documents(); }
    std::shared_ptr<KQDocument> document(size_t i = 0) const
    {
        return i < documents().size() ? std::dynamic_pointer_cast<KQDocument>(documents()[i]) : nullptr;
    }
    static std::shared_ptr<KQEditorViewController> editorOf(const std::shared_ptr<KQDocument>& document)
    {
        auto adapter = document ? std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor()) : nullptr;
        return adapter ? adapter->editorViewController() : nullptr;
    }
    static QStringList texts(const std::shared_ptr<KQDocument>& document)
    {
        QStringList result;
        if (auto editor = editorOf(document))
            for (const auto& item : editor->outlineList())
                result << item->getItemString();
        return result;
    }
    static QStringList notes(const std::shared_ptr<KQDocument>& document)
    {
        QStringList result;
        if (auto editor = editorOf(document))
            for (const auto& item : editor->outlineList())
                result << item->getNoteString();
        return result;
    }

    std::shared_ptr<KQApplicationDelegate> delegate;
};
