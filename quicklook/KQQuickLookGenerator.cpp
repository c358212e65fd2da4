#include "quicklook/KQQuickLookGenerator.h"

#include "documents/KQFileReader.h"
#include "platform/core/rtf/RTFWriter.h"
#include "quicklook/KQGeneratorRTFFromFileDict.h"

std::optional<QByteArray> KQQuickLookGenerator::generatePreviewForPath(const QString& path)
{
    const auto dict = KQFileReader::dictForDocumentAtURL(platform::Url::fileURLWithPath(path));
    if (!dict)
        return std::nullopt;
    const platform::AttributedString text =
        KQGeneratorRTFFromFileDict::exportAsStyledText(*dict, 16.0f, platform::Color::blackColor());
    return platform::RTFWriter::RTFFromRange(text, platform::Range{0, text.length()}, {});
}
