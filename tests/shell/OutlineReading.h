/*
 * Turns the items of an open document into string lists, in the order of the editor's outlineList.
 * editorOf finds the editor behind the document, eachItem walks its items with a given reader, and
 * the other functions choose what to read.
 */
#pragma once

#include "documents/KQDocument.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"

#include <QStringList>
#include <functional>
#include <memory>

// What an open outline shows, read from its editor.
namespace outlinereading {

// Null for a null document and for an editor that is no KQDocumentEditorAdapter.
inline std::shared_ptr<KQEditorViewController> editorOf(const std::shared_ptr<KQDocument>& document)
{
    auto adapter = document ? std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor()) : nullptr;
    return adapter ? adapter->editorViewController() : nullptr;
}

// Without an editor the list is empty, just as for an outline without items.
inline QStringList eachItem(const std::shared_ptr<KQDocument>& document,
                            const std::function<QString(const KQItemViewController&)>& read)
{
    QStringList result;
    if (auto editor = editorOf(document))
        for (const auto& item : editor->outlineList())
            result << read(*item);
    return result;
}

inline QStringList texts(const std::shared_ptr<KQDocument>& document)
{
    return eachItem(document, [](const KQItemViewController& item) { return item.getItemString(); });
}

inline QStringList notes(const std::shared_ptr<KQDocument>& document)
{
    return eachItem(document, [](const KQItemViewController& item) { return item.getNoteString(); });
}

// "level:text" for every item.
inline QStringList levelsAndTexts(const std::shared_ptr<KQDocument>& document)
{
    return eachItem(document, [](const KQItemViewController& item) {
        // An item at layer 1 with the text Milk reads "1:Milk".
        return QStringLiteral("%1:%2").arg(item.layer()).arg(item.getItemString());
    });
}

}  // namespace outlinereading
