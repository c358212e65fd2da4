#pragma once

#include "editor/KQQuickStatsService.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowDelegate.h"
#include "tests/editor/EditorFixture.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <random>
#include <vector>

// The statistics as the operations drive them: the open batch depth and
// every hint, as "added A", "removed B", "layers C".
class RecordingOperationStats : public KQQuickStatsService {
public:
    void updateAllStats() override {}
    void invalidateTimer() override {}
    void beginBatchUpdate() override { ++depth; }
    void endBatchUpdate() override { --depth; }
    void updateItemsRelatedStatsWithChangeHintAdded(const Items& items) override { hint("added", items); }
    void updateItemsRelatedStatsWithChangeHintRemoved(const Items& items) override { hint("removed", items); }
    void updateLayersWithChangeHint(const Items& items) override { hint("layers", items); }

    int depth = 0;
    QStringList hints;

private:
    void hint(const char* kind, const Items& items)
    {
        for (const auto& item : items)
            hints << QStringLiteral("%1 %2").arg(QLatin1String(kind), item ? item->getItemString() : QString());
    }
};

class UndoWindowDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
};

// A prepared editor with its operations proxy, a document window whose undo
// manager groups by event, and recording statistics. After every test no
// transaction and no statistics batch is left open.
class OperationsFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        platform::VirtualClock::install();
        editor = KQEditorViewController::make();
        KQEditorServices services = moreServices();
        services.makeQuickStatsController = [this](const std::shared_ptr<KQEditorViewController>&) {
            return stats;
        };
        editor->setServices(services);
        editor->view();
        proxy = KQEditorOperationsProxy::make(editor);
        editor->setOperationsProxy(proxy);
        window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 600), platform::WindowStyleMask::Borderless);
        window->setDelegate(delegate);
        editor->setDocWindow(window);
    }

    void TearDown() override
    {
        EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        EXPECT_EQ(stats->depth, 0);
        EXPECT_EQ(proxy->operationsStackHeight(), 0);
        editor->checkOutlineConsistency();
    }

    // The services a derived fixture adds; the statistics are always these.
    virtual KQEditorServices moreServices() { return {}; }

    platform::UndoManager& undo() const { return *delegate->undo; }

    // One top-level event: everything it registers is one undo step.
    void event(const std::function<void()>& fn) { platform::RunLoop::main().dispatchEvent(fn); }
    bool perform(const std::shared_ptr<KQEditorOperation>& operation)
    {
        bool answer = false;
        event([&] { answer = editor->performEditorOperation(operation); });
        return answer;
    }
    void undoStep() { event([&] { undo().undo(); }); }
    void redoStep() { event([&] { undo().redo(); }); }

    // Folds the item directly, as loading does: flag set, subitems hidden.
    void foldDirectly(const ItemPtr& group)
    {
        group->setSubitemsAreHidden(true);
        editor->beginEditingOutlineOrder();
        for (const auto& subitem : editor->subitemsOfIndex(group->index()))
            editor->hideItem(std::dynamic_pointer_cast<KQItemViewController>(subitem));
        editor->endEditingOutlineOrder();
    }

    // A valid outline of count items "I0", "I1", … whose levels walk randomly
    // between 0 and 4; with foldOneIn n, about one group in n is folded.
    void fillRandomOutline(std::mt19937& random, unsigned foldOneIn, int count = 50)
    {
        std::vector<ItemPtr> items;
        int level = 0;
        for (int i = 0; i < count; ++i) {
            level = i == 0 ? 0 : std::clamp(level + int(random() % 3) - 1, 0, 4);
            items.push_back(makeItem(QStringLiteral("I%1").arg(i), level));
        }
        replaceOutline(items);
        for (size_t i = 0; foldOneIn > 0 && i + 1 < items.size(); ++i)
            if (random() % foldOneIn == 0 && !items[i]->itemIsHidden() && items[i + 1]->layer() > items[i]->layer())
                foldDirectly(items[i]);
    }

    // The outline as "text:level", with "[f]" for folded and "(h)" for hidden.
    QStringList outline() const
    {
        QStringList lines;
        for (const auto& item : editor->outlineList())
            lines << QStringLiteral("%1:%2%3%4")
                         .arg(item->getItemString())
                         .arg(item->layer())
                         .arg(item->subitemsAreHidden() ? QStringLiteral("[f]") : QString())
                         .arg(item->itemIsHidden() ? QStringLiteral("(h)") : QString());
        return lines;
    }
    // The first item of the outline with this text.
    ItemPtr named(const QString& text) const
    {
        for (const auto& item : editor->outlineList())
            if (item->getItemString() == text)
                return item;
        return nullptr;
    }
    std::vector<int> levels() const
    {
        std::vector<int> result;
        for (const auto& item : editor->outlineList())
            result.push_back(item->layer());
        return result;
    }

    std::shared_ptr<RecordingOperationStats> stats = std::make_shared<RecordingOperationStats>();
    std::shared_ptr<KQEditorOperationsProxy> proxy;
    std::shared_ptr<UndoWindowDelegate> delegate = std::make_shared<UndoWindowDelegate>();
    std::shared_ptr<platform::Window> window;
};
