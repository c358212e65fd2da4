#pragma once

#include "tests/host/qt/HostFixture.h"

#include "editor/KQEditorViewController.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/WindowDelegate.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQItemViewController.h"

#include <QImage>
#include <QRect>
#include <initializer_list>

// How many pixels darker than the limit a band of the image holds: text
// drawn there (faded or grey text needs a lighter limit).
inline int darkPixels(const QImage& image, QRect band, int below = 100)
{
    int dark = 0;
    band = band.intersected(image.rect());
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            dark += qGray(image.pixel(x, y)) < below ? 1 : 0;
    return dark;
}

// A document window's undo manager, as its delegate hands it out.
class EditorHostUndoDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
};

// An editor filling a window of the desktop host, its outline made of named
// items at level 0; its pictures are saved beside the test for a look.
class EditorHostFixture : public HostFixture {
protected:
    void showEditorWithItems(platform::Rect frame, std::initializer_list<const char*> texts,
                             const KQEditorServices& services = {})
    {
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        window = showWindow(frame, QStringLiteral("Outline"));
        editor = KQEditorViewController::make();
        editor->setServices(services);
        window->setContentView(editor->view());
        editor->setDocWindow(window);
        editor->beginEditingOutlineOrder();
        editor->removeItemFromOutlineAtIndex(0);
        for (const char* text : texts) {
            auto item = editor->makeItem();
            item->setItemString(QString::fromUtf8(text));
            editor->insertItemIntoOutline(item, size_t(editor->getItemCount()));
            items.push_back(item);
        }
        editor->endEditingOutlineOrder();
        editor->checkOutlineConsistency();
        settle();
    }
    void TearDown() override
    {
        if (editor)
            editor->cleanUp();
        HostFixture::TearDown();
    }

    // The shown editor runs its operations through the proxy, undoable on
    // the window's undo manager.
    void runOperationsWithUndo()
    {
        window->setDelegate(undoDelegate);
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
    }

    host::HostWindow* host() { return hostOf(window); }
    QImage grab(const char* name)
    {
        window->contentView()->setNeedsDisplay(true);
        settle();
        const QImage image = host()->grab().toImage();
        image.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/") + QString::fromUtf8(name) + QStringLiteral(".png"));
        return image;
    }
    // A view in desktop window pixels (the main screen is at scale 1).
    QRect rectOf(const std::shared_ptr<platform::View>& view)
    {
        return host()->toWidget(view->convertRect_toView(view->bounds(), nullptr)).toRect();
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQEditorViewController> editor;
    std::vector<KQItemViewControllerPtr> items;
    std::shared_ptr<EditorHostUndoDelegate> undoDelegate = std::make_shared<EditorHostUndoDelegate>();
};
