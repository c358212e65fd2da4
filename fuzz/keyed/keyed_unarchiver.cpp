// libFuzzer target: arbitrary bytes into the keyed unarchiver. Whatever it
// decodes must archive again and read back.
#include "platform/core/keyed/BinaryPropertyList.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/keyed/KeyedUnarchiver.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto unarchiver = KeyedUnarchiver::forReadingFromData(bytes, &error);
    if (!unarchiver) {
        if (error.isEmpty())
            std::abort();  // a failure must say why
        return 0;
    }
    for (const QString& key : {QStringLiteral("root"), QStringLiteral("documentDict")}) {
        const auto value = unarchiver->decodeObjectForKey(key, &error);
        if (!value) {
            if (error.isEmpty())
                std::abort();
            continue;
        }
        const auto again = KeyedArchiver::archivedData(*value, key, &error);
        if (!again)
            continue;  // deeper than the archiver writes: refused with a text
        if (!KeyedUnarchiver::unarchivedObject(*again, key, &error))
            std::abort();  // what we write must read back
        (void)value->description();
    }
    return 0;
}
