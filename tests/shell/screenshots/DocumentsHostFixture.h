#pragma once

#include "tests/host/qt/HostFixture.h"
#include "tests/shell/home/HomeFixture.h"

#include "documents/KQDocument.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"
#include "shell/home/KQMiniatureDocumentView.h"

#include <QRect>
#include <memory>
#include <vector>

// The desktop host with a document controller that opens outlines, empty
// drafts and templates folders, and the interaction broker reset; every
// document still open is closed at the end.
class DocumentsHostFixture : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        HomeFixture::clearFolders();
        platform::InteractionBroker::shared().resetForTesting();
        controller = std::make_shared<platform::DocumentController>();
        controller->setDocumentTypes(KQDocument::documentTypes());
    }
    void TearDown() override
    {
        platform::waitForIdle();
        for (const auto& d : std::vector(controller->documents()))
            d->close();
        platform::InteractionBroker::shared().setPresenter(nullptr);
        platform::InteractionBroker::shared().resetForTesting();
        controller.reset();
        platform::DocumentController::resetForTesting();
        HomeFixture::clearFolders();
        HostFixture::TearDown();
    }

    // Where a view is drawn in its desktop window.
    static QRect placeOf(host::HostWindow* h, const std::shared_ptr<platform::View>& view)
    {
        return h->toWidget(view->convertRect_toView(view->bounds(), nullptr)).toAlignedRect();
    }

    // The strip holds that many tiles, each faded in with its miniature's lines.
    static bool tilesDrawn(const KQDocumentDrawerContentView& strip, size_t count)
    {
        const auto& tiles = strip.documentItems();
        if (tiles.size() != count)
            return false;
        for (const auto& tile : tiles)
            if (tile->miniatureDocView()->itemLabels().empty() || tile->view()->alphaValue() < 1.0)
                return false;
        return true;
    }

    std::shared_ptr<platform::DocumentController> controller;
};
