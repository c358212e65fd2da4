#pragma once

#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "platform/ui/tables/TableView.h"
#include "tests/support/Printers.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// An item that records every change of its index, as "text:index".
class RecordingItem : public KQItemViewController {
public:
    explicit RecordingItem(QStringList* log) : log_(log) {}
    void indexDidChange() override
    {
        if (log_)
            *log_ << QStringLiteral("%1:%2").arg(getItemString()).arg(index());
    }

private:
    QStringList* log_;
};

// A prepared editor whose outline a test replaces with named items at given
// levels, and the table's recorded row calls from then on.
class EditorFixture : public ::testing::Test {
protected:
    using ItemPtr = KQEditorViewController::ItemPtr;

    void SetUp() override
    {
        editor = KQEditorViewController::make();
        editor->view();
    }

    ItemPtr makeItem(const QString& text, int level = 0)
    {
        auto item = std::make_shared<RecordingItem>(&indexChanges);
        item->setEditor(editor);
        item->view();
        item->setItemString(text);
        item->setLayer(level);
        return item;
    }

    // Replaces the master item with these items; the table's log and the
    // index changes start empty afterwards.
    std::vector<ItemPtr> fill(std::initializer_list<std::pair<const char*, int>> items)
    {
        std::vector<ItemPtr> made;
        for (const auto& [text, level] : items)
            made.push_back(makeItem(QString::fromUtf8(text), level));
        replaceOutline(made);
        return made;
    }

    void replaceOutline(const std::vector<ItemPtr>& items)
    {
        editor->beginEditingOutlineOrder();
        while (editor->getItemCount() > 0)
            editor->removeItemFromOutlineAtIndex(0);
        for (size_t i = 0; i < items.size(); ++i)
            editor->insertItemIntoOutline(items[i], i);
        editor->endEditingOutlineOrder();
        editor->checkOutlineConsistency();
        table()->clearUpdateLog();
        indexChanges.clear();
    }

    platform::TableView* table() const { return editor->editorTableView().get(); }

    // The row calls since the last clear, as "remove [..]", "insert [..]",
    // "move a b".
    QStringList rowCalls() const
    {
        QStringList calls;
        for (const platform::TableUpdate& update : table()->updateLog()) {
            switch (update.kind) {
            case platform::TableUpdate::Kind::Reload: calls << QStringLiteral("reload"); break;
            case platform::TableUpdate::Kind::Insert:
                calls << QStringLiteral("insert %1").arg(update.indexes.description());
                break;
            case platform::TableUpdate::Kind::Remove:
                calls << QStringLiteral("remove %1").arg(update.indexes.description());
                break;
            case platform::TableUpdate::Kind::Move:
                calls << QStringLiteral("move %1 %2").arg(update.from).arg(update.to);
                break;
            }
        }
        return calls;
    }

    // The texts of the items the rows below the title strip show.
    QStringList rowTexts() const
    {
        QStringList texts;
        for (long row = 1; row < table()->numberOfRows(); ++row) {
            auto view = table()->viewAtColumn_row_makeIfNecessary(0, row, false);
            QString text = QStringLiteral("?");
            for (const auto& item : editor->outlineList())
                if (item->itemView() == view)
                    text = item->getItemString();
            texts << text;
        }
        return texts;
    }

    QStringList displayTexts() const
    {
        QStringList texts;
        for (const auto& item : editor->displayRelevantOutlineItems())
            texts << item->getItemString();
        return texts;
    }

    std::shared_ptr<KQEditorViewController> editor;
    QStringList indexChanges;
};
