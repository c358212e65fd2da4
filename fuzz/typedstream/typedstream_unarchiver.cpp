// libFuzzer target: the typed-stream unarchiver must answer a value or an
// error text for any bytes, and whatever it reads must archive and read back.
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<platform::Value> value = platform::TypedStreamUnarchiver::unarchiveObjectWithData(bytes, &error);
    if (!value) {
        if (error.isEmpty())
            std::abort();  // a failure must say why
        return 0;
    }
    const std::optional<QByteArray> archived = platform::TypedStreamArchiver::archivedDataWithRootObject(*value, &error);
    if (!archived) {
        // Paragraph styles read but are never written outside attributed strings.
        if (!error.contains(QStringLiteral("paragraph styles")))
            std::abort();
        return 0;
    }
    if (!platform::TypedStreamUnarchiver::unarchiveObjectWithData(*archived, &error))
        std::abort();
    return 0;
}
