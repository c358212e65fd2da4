#include "quicklook/KQQuickLookGenerator.h"

#include "documents/KQFileReader.h"
#include "platform/core/base/ExpansionBudget.h"
#include "platform/core/rtf/RTFWriter.h"
#include "quicklook/KQGeneratorRTFFromFileDict.h"

#include <QFileInfo>

std::optional<QByteArray> KQQuickLookGenerator::generatePreviewForPath(const QString& path)
{
    const auto dict = KQFileReader::dictForDocumentAtURL(platform::Url::fileURLWithPath(path));
    if (!dict)
        return std::nullopt;
    // The preview's text is held to the bound the readers hold the file's
    // values to, so its size stays a fixed multiple of the file's.
    const qint64 fileSize = QFileInfo(path).size();
    const platform::AttributedString text = KQGeneratorRTFFromFileDict::exportAsStyledText(
        *dict, 16.0f, platform::Color::blackColor(), platform::ExpansionBudget::forDataSize(fileSize));
    return platform::RTFWriter::RTFFromRange(text, platform::Range{0, text.length()}, {});
}
