#pragma once

#include "tests/editor/operations/OperationsFixture.h"

#include <QStringList>
#include <QVector>
#include <functional>

// Statistics that also record the check-mark hints, as "checked A" and
// "unchecked A".
class RecordingCommandStats : public RecordingOperationStats {
public:
    void updateCheckedWithCheckAddedHint(const Items& items) override { record("checked", items); }
    void updateCheckedWithCheckRemovedHint(const Items& items) override { record("unchecked", items); }

private:
    void record(const char* kind, const Items& items)
    {
        for (const auto& item : items)
            hints << QStringLiteral("%1 %2").arg(QLatin1String(kind), item->getItemString());
    }
};

// One command against an outline: the item active before it (and the end
// of a selection from there), the outline and the undo title after it, and
// the text of the item active afterwards when that matters.
struct KQEditorCommandCase {
    const char* name;
    QStringList outline;
    QString active;
    QString selectionEnd;
    std::function<void(KQEditorViewController&)> command;
    QStringList after;
    QString undoTitle;
    const char* activeAfter = nullptr;
};

// A prepared editor shown in its window, whose outline a test writes as
// lines "text:level" with "[f]" for a folded group and "*" for a checked
// item; the outline reads back the same way, with "(h)" for hidden items.
class KQEditorCommandsFixture : public OperationsFixture {
protected:
    void SetUp() override
    {
        stats = std::make_shared<RecordingCommandStats>();
        OperationsFixture::SetUp();
        window->setContentView(editor->view());
    }

    // A new editor made with these components besides the statistics, in
    // the same window, with its own proxy.
    void remakeEditor(KQEditorServices services)
    {
        editor = KQEditorViewController::make();
        services.makeQuickStatsController = [this](const std::shared_ptr<KQEditorViewController>&) { return stats; };
        editor->setServices(services);
        editor->view();
        proxy = KQEditorOperationsProxy::make(editor);
        editor->setOperationsProxy(proxy);
        editor->setDocWindow(window);
        window->setContentView(editor->view());
    }

    std::vector<ItemPtr> build(const QStringList& lines)
    {
        std::vector<ItemPtr> made;
        for (const QString& line : lines) {
            const QString core = line.section(QLatin1Char('['), 0, 0).section(QLatin1Char('*'), 0, 0);
            auto item = makeItem(core.section(QLatin1Char(':'), 0, 0), core.section(QLatin1Char(':'), 1).toInt());
            item->setIsChecked(line.contains(QLatin1Char('*')));
            made.push_back(item);
        }
        // Items taken out of the outline directly stay on the hidden list;
        // every case starts from a clean one.
        const auto stale = editor->explicitlyHiddenItems();
        editor->makeManyItemsPresent(stale);
        replaceOutline(made);
        // Outermost first, so that an inner folded group is hidden with its parent.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].contains(QLatin1String("[f]")))
                continue;
            if (made[size_t(i)]->itemIsHidden())
                made[size_t(i)]->setSubitemsAreHidden(true);
            else
                foldDirectly(made[size_t(i)]);
        }
        undo().removeAllActions();
        stats->hints.clear();
        return made;
    }

    // Activates the first named item, and with a second name selects down to it.
    void select(const QString& active, const QString& end = {})
    {
        if (active.isEmpty())
            return;
        event([&] { editor->setActiveItem(named(active)); });
        if (!end.isEmpty())
            event([&] { editor->setSelectionEndItem(named(end)); });
    }

    QStringList checkedOutline() const
    {
        QStringList lines = outline();
        const auto& items = editor->outlineList();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                lines[qsizetype(i)] += QLatin1Char('*');
        return lines;
    }

    // Runs the command as one event, then undoes and redoes it, each
    // restoring the outline exactly.
    void expectUndoableCommand(const std::function<void()>& command, const QStringList& after,
                               const QString& undoTitle)
    {
        const QStringList before = checkedOutline();
        event(command);
        EXPECT_EQ(checkedOutline(), after);
        EXPECT_EQ(undo().undoActionName(), undoTitle);
        undoStep();
        EXPECT_EQ(checkedOutline(), before) << "after undo";
        redoStep();
        EXPECT_EQ(checkedOutline(), after) << "after redo";
        editor->checkOutlineConsistency();
    }

    void runCommandCases(const QVector<KQEditorCommandCase>& cases)
    {
        for (const KQEditorCommandCase& c : cases) {
            SCOPED_TRACE(c.name);
            build(c.outline);
            select(c.active, c.selectionEnd);
            expectUndoableCommand([&] { c.command(*editor); }, c.after, c.undoTitle);
            if (c.activeAfter) {
                ASSERT_TRUE(editor->effectiveActiveItem());
                EXPECT_EQ(editor->effectiveActiveItem()->getItemString(), QString::fromUtf8(c.activeAfter));
            }
        }
    }
};
