/*
 * Translates between pasteboard type names and MIME names, and moves whole contents across on that
 * basis. mimeForType and typeForMime share the knownTypes table, with URLs and prefixed names
 * handled beside it. Outgoing data is read through a temporary PasteboardMimeData and copied;
 * incoming data becomes pasteboard items in itemsFromMimeData, which fillPasteboardFromMimeData
 * then writes. typesOfMimeData tells which types are there without building items.
 */
#include "host/qt/MimeTypes.h"

#include "host/qt/PasteboardMimeData.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/pasteboard/PasteboardType.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace host {

namespace {

const QString OwnPrefix = QStringLiteral("application/x-kelquor-");
const QString UriList = QStringLiteral("text/uri-list");
const QString Html = QStringLiteral("public.html");

struct Known {
    QString type;
    QString mime;
};

// The types every desktop program knows; URLs travel as a URI list.
const std::vector<Known>& knownTypes()
{
    static const std::vector<Known> known = {
        {platform::PasteboardType::String, QStringLiteral("text/plain")},
        {platform::PasteboardType::RTF, QStringLiteral("text/rtf")},
        {Html, QStringLiteral("text/html")},
        {platform::PasteboardType::PNG, QStringLiteral("image/png")},
        {platform::PasteboardType::TIFF, QStringLiteral("image/tiff")},
    };
    return known;
}

bool isUrlType(const QString& type)
{
    return type == platform::PasteboardType::FileURL || type == platform::PasteboardType::URL;
}

}  // namespace

QString MimeTypes::mimeForType(const QString& type)
{
    for (const Known& k : knownTypes())
        if (k.type == type)
            return k.mime;
    // Three types share the URI list and typeForMime answers FileURL for it, so this step cannot
    // be undone exactly.
    if (isUrlType(type) || type == platform::PasteboardType::FileNames)
        return UriList;
    // A MIME subtype takes no slashes, spaces or separators; percent-encoding
    // keeps every other name intact and reversible.
    return OwnPrefix + QString::fromLatin1(QUrl::toPercentEncoding(type, "._+"));
}

QString MimeTypes::typeForMime(const QString& mime)
{
    // Parameters and case are dropped before the lookup: "Text/HTML; charset=utf-8" is matched as
    // "text/html".
    const QString base = mime.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    for (const Known& k : knownTypes())
        if (k.mime == base)
            return k.type;
    if (base == UriList)
        return platform::PasteboardType::FileURL;
    // The untouched name is used here, since lowercasing would alter capitals in the type name.
    // "a%2Fb" after the prefix comes back as "a/b".
    if (mime.startsWith(OwnPrefix))
        return QUrl::fromPercentEncoding(mime.mid(OwnPrefix.size()).toLatin1());
    return QString();
}

QMimeData* MimeTypes::mimeDataFromPasteboard(const std::shared_ptr<platform::Pasteboard>& pasteboard)
{
    // What the live clipboard would hand out, read now and kept: it lives
    // on without the pasteboard.
    const PasteboardMimeData live(pasteboard);
    // The caller owns the result. Formats that read back empty are left out, and a null pasteboard
    // gives an object without formats.
    auto* data = new QMimeData;
    for (const QString& format : live.formats())
        if (const QByteArray bytes = live.data(format); !bytes.isEmpty())
            data->setData(format, bytes);
    return data;
}

QStringList MimeTypes::typesOfMimeData(const QMimeData& data)
{
    QStringList types;
    auto add = [&](const QString& type) {
        if (!type.isEmpty() && !types.contains(type))
            types.append(type);
    };
    if (data.hasUrls()) {
        // A mixed list reports both types. The loop over the formats skips the URI list because
        // typeForMime would call it FileURL even for web addresses.
        bool anyFile = false, anyOther = false;
        for (const QUrl& url : data.urls())
            (url.isLocalFile() ? anyFile : anyOther) = true;
        if (anyFile)
            add(platform::PasteboardType::FileURL);
        if (anyOther)
            add(platform::PasteboardType::URL);
    }
    for (const QString& format : data.formats())
        if (format != UriList)
            add(typeForMime(format));
    // Another program's picture may come only as Qt's own image format.
    if (data.hasImage() && !types.contains(platform::PasteboardType::TIFF))
        add(platform::PasteboardType::PNG);
    return types;
}

std::vector<platform::PasteboardItemPtr> MimeTypes::itemsFromMimeData(const QMimeData& data)
{
    std::vector<platform::PasteboardItemPtr> items;
    // This item is there even when the data is empty, so the result has at least one entry. Two
    // files plus text give two items, with the text on the first.
    auto first = std::make_shared<platform::PasteboardItem>();
    items.push_back(first);
    // One URL per item, as the platform's URL readers expect.
    if (data.hasUrls()) {
        const QList<QUrl> urls = data.urls();
        for (qsizetype i = 0; i < urls.size(); ++i) {
            auto item = i == 0 ? first : std::make_shared<platform::PasteboardItem>();
            const QString type = urls[i].isLocalFile() ? platform::PasteboardType::FileURL : platform::PasteboardType::URL;
            item->setString(urls[i].toString(QUrl::FullyEncoded), type);
            if (i > 0)
                items.push_back(item);
        }
    }
    for (const QString& format : data.formats()) {
        const QString type = typeForMime(format);
        // Two MIME names can mean one type, such as "text/plain" and "text/plain;charset=utf-8";
        // the earlier one is kept. URL types were handled above.
        if (type.isEmpty() || isUrlType(type) || first->types().contains(type))
            continue;
        if (type == platform::PasteboardType::String)
            first->setString(data.text(), type);
        else
            first->setData(data.data(format), type);
    }
    // The picture is encoded as PNG only when neither PNG nor TIFF came along, for example when
    // the source offers just a format typeForMime does not know.
    if (data.hasImage() && !first->types().contains(platform::PasteboardType::PNG)
        && !first->types().contains(platform::PasteboardType::TIFF)) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(data.imageData()).save(&buffer, "PNG");
        first->setData(png, platform::PasteboardType::PNG);
    }
    return items;
}

void MimeTypes::fillPasteboardFromMimeData(const QMimeData& data, platform::Pasteboard& pasteboard)
{
    // The old contents go before data is read, so data must not draw on this same pasteboard.
    pasteboard.clearContents();
    pasteboard.writeItems(itemsFromMimeData(data));
}

}  // namespace host
