#include "documents/KQFileReader.h"

#include "documents/KQFileWriter.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Strings.h"
#include "platform/core/keyed/KeyedUnarchiver.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"

using platform::Dictionary;
using platform::Value;

namespace {

// The root must be a dictionary: whatever else a damaged or foreign file holds
// reads as no document.
std::optional<Dictionary> documentFrom(const std::optional<Value>& root, QString* error)
{
    if (!root)
        return std::nullopt;
    if (!root->isDictionary()) {
        *error = QStringLiteral("the archived root object is not a dictionary");
        return std::nullopt;
    }
    return root->dictionary();
}

}  // namespace

std::optional<Dictionary> KQFileReader::dictForDocumentAtURL(const platform::Url& url)
{
    const QString extension = url.pathExtension();
    const bool legacy = extension == QLatin1String("kqoutline") || extension == QLatin1String("kqdoc");
    const bool modern = extension == QLatin1String("kq2doc");
    if ((!legacy && !modern) || !url.isFileURL())
        return std::nullopt;
    const auto data = platform::FileSystem::readFile(url.path());
    if (!data)
        return std::nullopt;
    return legacy ? dictFromKqoutlineOrKqdocData(*data) : dictFromKq2docData(*data);
}

std::optional<Dictionary> KQFileReader::dictFromKqoutlineOrKqdocData(const QByteArray& data)
{
    QString error;
    auto dict = documentFrom(platform::TypedStreamUnarchiver::unarchiveObjectWithData(data, &error), &error);
    if (!dict)
        platform::logf(QStringLiteral("Exception while unarchiving legacy archive: %@"), error);
    return dict;
}

std::optional<Dictionary> KQFileReader::dictFromKq2docData(const QByteArray& data)
{
    return kq2docDict(data, [](const QByteArray& bytes, const QString& key, QString* error) {
        return platform::KeyedUnarchiver::unarchivedObject(bytes, key, error);
    });
}

std::optional<Dictionary> KQFileReader::dictFromKq2docDataItemByItem(const QByteArray& data, const ItemStream& items)
{
    const platform::KeyedUnarchiver::Stream stream{QStringLiteral("outlineContent"), items.rest, items.item};
    return kq2docDict(data, [&](const QByteArray& bytes, const QString& key, QString* error) {
        return platform::KeyedUnarchiver::unarchivedObject(bytes, key, stream, error);
    });
}

std::optional<Dictionary> KQFileReader::kq2docDict(
    const QByteArray& data, const std::function<std::optional<Value>(const QByteArray&, const QString&, QString*)>& unarchive)
{
    const QString key = QStringLiteral("documentDict");
    auto wholeFile = [&](QString* error) { return documentFrom(unarchive(data, key, error), error); };
    // A description follows the archive and ends the file with its end
    // marker. A file that does not end so is read whole first, which spares
    // a search of all its bytes for a start marker it has no reason to hold.
    std::optional<Dictionary> dict;
    QString wholeError;
    const bool described = data.endsWith(KQFileWriter::plaintextEndMarker());
    if (!described) {
        dict = wholeFile(&wholeError);
        if (dict)
            return dict;
    }
    const qsizetype start = data.lastIndexOf(KQFileWriter::plaintextStartMarker());
    QString error;
    // The archive is read in place: a copy of it would double what reading
    // a large document holds at its peak. Nothing decoded refers to the bytes.
    if (start >= 0)
        dict = documentFrom(unarchive(QByteArray::fromRawData(data.constData(), start), key, &error), &error);
    // A file written without a description may still hold the marker's bytes
    // inside an item's text; then the whole file is the archive.
    if (!dict && described)
        dict = wholeFile(&wholeError);
    if (!dict && start < 0)
        error = wholeError;
    if (!dict)
        platform::logf(QStringLiteral("Exception while unarchiving modern archive: %@"), error);
    return dict;
}

std::optional<QString> KQFileReader::plaintextRepresentationFromKq2docData(const QByteArray& data)
{
    const QByteArray& startMarker = KQFileWriter::plaintextStartMarker();
    const qsizetype start = data.lastIndexOf(startMarker);
    const qsizetype end = data.lastIndexOf(KQFileWriter::plaintextEndMarker());
    if (start < 0 || end < 0 || end < start + startMarker.size())
        return std::nullopt;
    const qsizetype from = start + startMarker.size();
    return platform::strings::decodeUtf8(data.mid(from, end - from));
}
