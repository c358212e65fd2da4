#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Url.h"

#include <QString>
#include <optional>

// What kind of entry a document item is, derived from its URL.
enum KQDocumentItemType : unsigned {
    KQDocumentItemTypeNone = 0,
    KQDocumentItemTypeTemplate = 1,
    KQDocumentItemTypeFile = 2,
    KQDocumentItemTypeOther = 3,
};

// One entry of the home window's lists: a document, its label and whether
// it is pinned. Its key is the absolute string of its URL.
class KQDocumentItem : public platform::Object {
public:
    KQDocumentItem(QString documentKey, std::optional<platform::Url> url, QString name, bool isPinned);
    QString className() const override { return QStringLiteral("KQDocumentItem"); }

    const QString& documentKey() const { return documentKey_; }
    void setDocumentKey(const QString& key) { documentKey_ = key; }
    const std::optional<platform::Url>& url() const { return url_; }
    void setUrl(const std::optional<platform::Url>& url) { url_ = url; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    bool isPinned() const { return isPinned_; }
    void setIsPinned(bool pinned) { isPinned_ = pinned; }
    // Looks the templates folder up (creating it when missing) on every read.
    KQDocumentItemType type() const;

private:
    QString documentKey_;
    std::optional<platform::Url> url_;
    QString name_;
    bool isPinned_ = false;
};
