/*
 * Derives an item's kind from its URL alone, so setUrl can change the kind while the key plays no
 * part.
 */
#include "shell/home/KQDocumentItem.h"

#include "shell/home/KQTemplateViewController.h"

KQDocumentItem::KQDocumentItem(QString documentKey, std::optional<platform::Url> url, QString name, bool isPinned)
    : documentKey_(std::move(documentKey)), url_(std::move(url)), name_(std::move(name)), isPinned_(isPinned)
{
}

KQDocumentItemType KQDocumentItem::type() const
{
    if (!url_)
        return KQDocumentItemTypeNone;
    // Tested before isFileURL because a template has a file URL too and would otherwise count as
    // an ordinary file.
    const QString templates = KQTemplateViewController::createTemplatesFolderIfNecessary().absoluteString();
    if (url_->absoluteString().startsWith(templates))
        return KQDocumentItemTypeTemplate;
    if (url_->isFileURL())
        return KQDocumentItemTypeFile;
    return KQDocumentItemTypeOther;
}
