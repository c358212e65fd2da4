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

QByteArray KQFileWriter::kqoutlineOrKqdocDataForDict(const platform::Dictionary& dict)
{
    QString error;
    const auto data = platform::TypedStreamArchiver::archivedDataWithRootObject(dict, &error);
    if (!data) {
        platform::logf(QStringLiteral("Error: the outline could not be archived: %@"), error);
        return {};
    }
    return *data;
}

QByteArray KQFileWriter::kq2docDataForDict(const platform::Dictionary& dict,
                                           const std::optional<QString>& plaintextRepresentation)
{
    QString error;
    auto data = platform::KeyedArchiver::archivedData(dict, QStringLiteral("documentDict"), &error);
    if (!data) {
        platform::logf(QStringLiteral("Error: the outline could not be archived: %@"), error);
        return {};
    }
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
    return *data;
}
