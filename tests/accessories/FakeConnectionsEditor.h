/*
 * Supplies the connections controller and its back view with an outline and a way to run connect
 * operations. Operations go through performEditorOperation, which logs them, runs them against
 * this editor and registers their inverse, so undo and redo take the same path. Instances come
 * from make, since the wiring and the undo registration need an object owned by a shared_ptr.
 */
#pragma once

#include "accessories/KQConnectionsBackView.h"
#include "accessories/KQItemConnectEditorOperation.h"
#include "accessories/KQItemConnectionsController.h"
#include "accessories/KQItemConnectionsEditor.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/UndoManager.h"
#include "tests/items/FakeItemEditor.h"

// An editor for item connections: an outline of rows 30 points apart from
// the top of a 300-point drawing view, and an operations proxy that runs
// operations and records their inverses on an undo manager, as the
// editor's does.
class FakeConnectionsEditor : public KQItemConnectionsEditor,
                              public std::enable_shared_from_this<FakeConnectionsEditor> {
public:
    static std::shared_ptr<FakeConnectionsEditor> make(int itemCount)
    {
        auto editor = std::make_shared<FakeConnectionsEditor>();
        for (int i = 0; i < itemCount; ++i)
            editor->add(QStringLiteral("item %1").arg(i));
        // The controller gets its editor and back view, and the back view its controller, after
        // the items exist.
        editor->controller->setEditor(editor);
        editor->controller->setConnectionsBackView(editor->backView);
        editor->backView->setConnectionsController(editor->controller);
        return editor;
    }

    ItemPtr add(const QString& text)
    {
        auto item = makeAttachedItem(itemEditor, text, 0);
        // The size before the append is both the new index and the row number: the third item gets
        // index 2 and y 60.
        item->setIndex(int(items.size()));
        item->view()->setFrameOrigin(platform::Point{0, 30.0 * double(items.size())});
        items.push_back(item);
        return item;
    }
    // Takes an item out of the outline and renumbers the rest.
    void remove(size_t index)
    {
        items.erase(items.begin() + long(index));
        // Only the indexes close up; the views keep their places. After taking out the second of
        // three items, the last has index 1 but still lies at y 60.
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->setIndex(int(i));
    }

    std::vector<ItemPtr> outlineItems() const override { return items; }
    std::shared_ptr<platform::Window> docWindow() const override { return nullptr; }
    std::shared_ptr<KQItemConnectionsController> connectionsController() const override { return controller; }
    bool performEditorOperation(const std::shared_ptr<KQItemConnectEditorOperation>& operation) override
    {
        // Recorded before running, so the log also holds operations that skip execution, and the
        // inverses run by undo and redo.
        performed << (operation->addConnection() ? QStringLiteral("add ") : QStringLiteral("remove ")) +
                         operation->connectionType();
        if (!operation->skipExecution())
            operation->executeOn(*this);
        // An inverse is registered even when execution was skipped, as long as the operation is
        // undoable.
        if (operation->undoable()) {
            auto inverse = operation->inverseOperation();
            undo->registerUndo(shared_from_this(), inverse,
                               [](FakeConnectionsEditor& editor, std::shared_ptr<KQItemConnectEditorOperation>& step) {
                                   // Performing the inverse registers an inverse of its own, which
                                   // the undo manager keeps as the redo step.
                                   editor.performEditorOperation(step);
                               });
            undo->setActionName(operation->actionName());
        }
        return true;
    }

    std::shared_ptr<FakeItemEditor> itemEditor = std::make_shared<FakeItemEditor>();
    std::vector<ItemPtr> items;
    std::shared_ptr<KQItemConnectionsController> controller = std::make_shared<KQItemConnectionsController>();
    // 300 points of height hold ten rows of 30.
    std::shared_ptr<KQConnectionsBackView> backView =
        std::make_shared<KQConnectionsBackView>(platform::Rect{0, 0, 100, 300});
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    QStringList performed;
};
