/*
 * Presents a pasteboard as Qt MIME data that is read on demand. The constructor records the list
 * of formats and the change count; retrieveData later goes through current(), which gives the
 * pasteboard only while that count still matches, and maps the requested MIME name back to a
 * pasteboard type with MimeTypes. The pasteboard is held weakly, so this object does not keep it
 * alive.
 */
#include "host/qt/PasteboardMimeData.h"

#include "host/qt/MimeTypes.h"
#include "platform/ui/pasteboard/Pasteboard.h"

#include <QUrl>
#include <algorithm>

namespace host {

namespace {

const QString UriList = QStringLiteral("text/uri-list");
const QString PlainText = QStringLiteral("text/plain");

// FileNames counts as a URL type here because mimeForType sends it to the URI list as well.
bool isUrlType(const QString& type)
{
    return type == platform::PasteboardType::FileURL || type == platform::PasteboardType::URL ||
           type == platform::PasteboardType::FileNames;
}

}  // namespace

PasteboardMimeData::PasteboardMimeData(const std::shared_ptr<platform::Pasteboard>& pasteboard)
    : pasteboard_(pasteboard), changeCount_(pasteboard ? pasteboard->changeCount() : 0)
{
    if (!pasteboard)
        return;
    // Listing the types never asks a provider; only reading does.
    const auto& items = pasteboard->pasteboardItems();
    // A pass of its own puts the URI list ahead of the other formats, wherever the URL sits among
    // the items.
    for (const auto& item : items)
        for (const QString& type : item->types())
            if (isUrlType(type) && !formats_.contains(UriList))
                formats_.append(UriList);
    // A type that several items carry goes out as the first one's; a copy
    // of outline items puts their plain text on an item after them, and
    // other programs should still find it.
    for (const auto& item : items)
        for (const QString& type : item->types()) {
            if (isUrlType(type))
                continue;
            const QString mime = MimeTypes::mimeForType(type);
            if (!formats_.contains(mime))
                formats_.append(mime);
        }
}

std::shared_ptr<platform::Pasteboard> PasteboardMimeData::current() const
{
    auto pasteboard = pasteboard_.lock();
    // A count of 7 at construction and 8 now means other contents, so nothing is returned.
    if (!pasteboard || pasteboard->changeCount() != changeCount_)
        return nullptr;
    return pasteboard;
}

QStringList PasteboardMimeData::formats() const
{
    // The list is fixed at construction and stays the same even once current() answers null.
    return formats_;
}

bool PasteboardMimeData::hasFormat(const QString& mimeType) const
{
    return formats_.contains(mimeType);
}

QVariant PasteboardMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    auto pasteboard = current();
    if (!pasteboard || !formats_.contains(mimeType))
        return QVariant();
    if (mimeType == UriList) {
        QList<QVariant> urls;
        QByteArray lines;
        for (const auto& item : pasteboard->pasteboardItems())
            for (const QString& t : {platform::PasteboardType::FileURL, platform::PasteboardType::URL})
                if (auto s = item->stringForType(t)) {
                    const QUrl url(s->trimmed());
                    urls.append(url);
                    lines += url.toEncoded() + "\r\n";
                }
        // QMimeData::urls() asks for a list of variants and gets QUrl values; a request for bytes
        // gets the encoded lines, each ended by CRLF as the URI list format demands.
        if (type.id() == QMetaType::QVariantList || type.id() == QMetaType::QUrl)
            return urls;
        return lines;
    }
    const QString pasteboardType = MimeTypes::typeForMime(mimeType);
    if (pasteboardType.isEmpty())
        return QVariant();
    const auto& items = pasteboard->pasteboardItems();
    const auto carrier = std::find_if(items.begin(), items.end(),
                                      [&](const auto& item) { return item->types().contains(pasteboardType); });
    if (carrier == items.end())
        return QVariant();
    const auto& first = *carrier;
    // Text goes out as a QString when one is asked for, otherwise as UTF-8 bytes.
    if (mimeType == PlainText) {
        auto s = first->stringForType(pasteboardType);
        if (!s)
            return QVariant();
        if (type.id() == QMetaType::QString)
            return *s;
        return s->toUtf8();
    }
    auto bytes = first->dataForType(pasteboardType);
    return bytes ? QVariant(*bytes) : QVariant();
}

}  // namespace host
