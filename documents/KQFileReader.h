#pragma once

#include "platform/core/base/Url.h"
#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Reads a document dictionary from the bytes of either file form. Stateless;
// safe on any thread. A damaged file logs one line and yields nothing.
class KQFileReader {
public:
    // By the URL's path extension, compared exactly: "kqoutline" and "kqdoc"
    // for the older form, "kq2doc" for the current one; any other extension
    // reads nothing.
    static std::optional<platform::Dictionary> dictForDocumentAtURL(const platform::Url& url);
    static std::optional<platform::Dictionary> dictFromKqoutlineOrKqdocData(const QByteArray& data);
    static std::optional<platform::Dictionary> dictFromKq2docData(const QByteArray& data);
    // The same, for readers that need not hold every item at once: the
    // document's other entries go to `rest`, then each item of its outline
    // to `item`, in order; the dictionary answered has no "outlineContent".
    // A read that fails after a start begins again with `rest`; when the
    // answer is nothing, whatever was handed over is to be dropped.
    struct ItemStream {
        std::function<void(const platform::Dictionary& rest)> rest;
        std::function<void(const platform::Value& item)> item;
    };
    static std::optional<platform::Dictionary> dictFromKq2docDataItemByItem(const QByteArray& data,
                                                                          const ItemStream& items);
    static std::optional<QString> plaintextRepresentationFromKq2docData(const QByteArray& data);

private:
    static std::optional<platform::Dictionary> kq2docDict(
        const QByteArray& data,
        const std::function<std::optional<platform::Value>(const QByteArray&, const QString&, QString*)>& unarchive);
};
