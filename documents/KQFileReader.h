#pragma once

#include "platform/core/base/Url.h"
#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>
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
    static std::optional<QString> plaintextRepresentationFromKq2docData(const QByteArray& data);
};
