#include "quicklook/KQQuickLookGenerator.h"

#include "documents/KQFileReader.h"
#include "platform/core/base/ExpansionBudget.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/rtf/RTFWriter.h"
#include "quicklook/KQGeneratorRTFFromFileDict.h"

#include <QFileInfo>

std::optional<QByteArray> KQQuickLookGenerator::generatePreviewForPath(const QString& path)
{
    const platform::Url url = platform::Url::fileURLWithPath(path);
    // The preview's text is held to the bound the readers hold the file's
    // values to, so its size stays a fixed multiple of the file's.
    const qint64 fileSize = QFileInfo(path).size();
    const qint64 maximumLength = platform::ExpansionBudget::forDataSize(fileSize);
    KQGeneratorRTFFromFileDict::Lines lines(16.0f, maximumLength);
    if (url.pathExtension() == QLatin1String("kq2doc")) {
        // Items are rendered as they are read, so the document is never
        // held whole: a large outline's preview takes a few times its file.
        const auto data = platform::FileSystem::readFile(path);
        if (!data)
            return std::nullopt;
        const KQFileReader::ItemStream items{[&](const platform::Dictionary& rest) { lines.begin(rest); },
                                             [&](const platform::Value& item) { lines.item(item); }};
        const auto dict = KQFileReader::dictFromKq2docDataItemByItem(*data, items);
        if (!dict)
            return std::nullopt;
    } else {
        const auto dict = KQFileReader::dictForDocumentAtURL(url);
        if (!dict)
            return std::nullopt;
        lines.begin(*dict);
        for (const platform::Value& entry : dict->value(QStringLiteral("outlineContent")).array())
            lines.item(entry);
    }
    const platform::AttributedString text = lines.result();
    return platform::RTFWriter::RTFFromRange(text, platform::Range{0, text.length()}, {});
}
