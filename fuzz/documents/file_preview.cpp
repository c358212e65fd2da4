// libFuzzer target: a document file of any of the three forms through the
// file reader, the preview generator and the RTF writer, as kelquor-preview
// runs them. The first byte picks the extension, the rest is the file. A
// preview is 7-bit RTF; a file that cannot be read yields none.
#include "quicklook/KQQuickLookGenerator.h"

#include "platform/core/base/FileSystem.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static QTemporaryDir folder;
    static const char* const extensions[] = {"kq2doc", "kqdoc", "kqoutline"};
    const QString path = folder.filePath(QStringLiteral("input.") + QLatin1String(extensions[data[0] % 3]));
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (!platform::FileSystem::writeFileAtomically(path, bytes))
        std::abort();
    const std::optional<QByteArray> rtf = KQQuickLookGenerator::generatePreviewForPath(path);
    if (rtf) {
        if (!rtf->startsWith("{\\rtf1") || !rtf->endsWith('}'))
            std::abort();
        for (const char c : *rtf)
            if (static_cast<unsigned char>(c) > 0x7F)
                std::abort();
    }
    return 0;
}
