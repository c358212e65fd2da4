/*
 * Both writers wrap the dictionary in a mutable root value and hand it to an archiver, the older
 * form to the typed-stream one and the current form to the keyed one. A failed archive leaves
 * through one shared helper that logs the reason, passes it to the caller and yields nothing. The
 * current form can also carry a description, which is appended as plain bytes behind the finished
 * archive.
 */
#include "documents/KQFileWriter.h"

#include "platform/core/base/Log.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"

const QByteArray& KQFileWriter::plaintextStartMarker()
{
    static const QByteArray marker("<PLAINTEXTDESCRIPTION_START>");
    return marker;
}

const QByteArray& KQFileWriter::plaintextEndMarker()
{
    static const QByteArray marker("<PLAINTEXTDESCRIPTION_END>");
    return marker;
}

namespace {

platform::Value documentRoot(const platform::Dictionary& dict)
{
    platform::Value root(dict);
    root.setMutable(true);
    return root;
}

// Returning nullopt lets a writer log, report and leave in one statement. With a null error
// pointer the reason reaches only the log.
std::nullopt_t archivingFailed(const QString& reason, QString* error)
{
    platform::logf(QStringLiteral("Error: the outline could not be archived: %@"), reason);
    if (error)
        *error = reason;
    return std::nullopt;
}

}  // namespace

std::optional<QByteArray> KQFileWriter::kqoutlineOrKqdocDataForDict(const platform::Dictionary& dict, QString* error)
{
    QString reason;
    const auto data = platform::TypedStreamArchiver::archivedDataWithRootObject(documentRoot(dict), &reason);
    if (!data)
        return archivingFailed(reason, error);
    return data;
}

std::optional<QByteArray> KQFileWriter::kq2docDataForDict(const platform::Dictionary& dict,
                                                          const std::optional<QString>& plaintextRepresentation,
                                                          QString* error)
{
    QString reason;
    auto data = platform::KeyedArchiver::archivedData(documentRoot(dict), QStringLiteral("documentDict"), &reason);
    if (!data)
        return archivingFailed(reason, error);
    // A description that is present but empty still gets both markers; only an absent one leaves
    // the bare archive.
    if (plaintextRepresentation) {
        // The description is XML; its markers are written as character
        // entities so that the last start marker of the file is always ours.
        QByteArray text = plaintextRepresentation->toUtf8();
        text.replace(plaintextStartMarker(), QByteArray("&lt;PLAINTEXTDESCRIPTION_START&gt;"));
        text.replace(plaintextEndMarker(), QByteArray("&lt;PLAINTEXTDESCRIPTION_END&gt;"));
        data->append(plaintextStartMarker());
        data->append(text);
        data->append(plaintextEndMarker());
    }
    return data;
}
