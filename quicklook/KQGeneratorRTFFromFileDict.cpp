#include "quicklook/KQGeneratorRTFFromFileDict.h"

#include "foundation/KQAttributedStringHelper.h"

#include <algorithm>
#include <limits>

using platform::AttributedString;
using platform::Dictionary;
using platform::Value;

namespace {

// The attributed form under richKey when present, else the plain text under plainKey.
AttributedString textOf(const Dictionary& dict, const QString& richKey, const QString& plainKey)
{
    if (const AttributedString* rich = dict.value(richKey).as<AttributedString>())
        return *rich;
    return KQGeneratorRTFFromFileDict::stringAttributed(dict.value(plainKey).string());
}

QString bulletForLevel(int level)
{
    switch (level) {
    case 0: return QStringLiteral("-");
    case 1: return QStringLiteral("\u2043");
    case 2: return QStringLiteral("\u2022");
    case 3: return QStringLiteral("\u25E6");
    default: return QStringLiteral("\u30FB");
    }
}

}  // namespace

AttributedString KQGeneratorRTFFromFileDict::stringAttributed(const QString& string)
{
    return AttributedString(string);
}

AttributedString KQGeneratorRTFFromFileDict::exportAsStyledText(const Dictionary& dict, float size,
                                                                const platform::Color& color)
{
    return exportAsStyledText(dict, size, color, std::numeric_limits<qsizetype>::max());
}

AttributedString KQGeneratorRTFFromFileDict::exportAsStyledText(const Dictionary& dict, float size,
                                                                const platform::Color&, qsizetype maximumLength)
{
    AttributedString out;
    auto append = [&out](const QString& literal) { out.appendAttributedString(stringAttributed(literal)); };

    append(QStringLiteral("\n"));

    const AttributedString title = textOf(dict, QStringLiteral("titleAttributed"), QStringLiteral("title"));
    if (!title.string().isEmpty()) {
        append(QStringLiteral("     "));
        out.appendAttributedString(title);
        append(QStringLiteral("\n\n"));
    }

    const platform::Array& categories = dict.value(QStringLiteral("categories")).array();
    const bool hasCategories = dict.contains(QStringLiteral("categories"));
    for (const Value& entry : dict.value(QStringLiteral("outlineContent")).array()) {
        if (out.length() >= maximumLength) {
            append(QStringLiteral("     \u2026\n\n"));
            break;
        }
        const Dictionary& item = entry.dictionary();
        const int level = item.value(QStringLiteral("layer")).intValue();

        // Levels come from the file: the indentation is bounded so a hostile
        // value can't make the preview enormous.
        const int indentLevels = std::clamp(level, 0, 1000);
        append(QStringLiteral("     ") + QString(indentLevels * 9, QLatin1Char(' ')) + bulletForLevel(level)
               + QStringLiteral("  "));
        out.appendAttributedString(textOf(item, QStringLiteral("itemTextAttributed"), QStringLiteral("itemText")));

        const AttributedString note = textOf(item, QStringLiteral("notesTextAttributed"), QStringLiteral("notesText"));
        if (!note.string().isEmpty()) {
            append(QStringLiteral(" ("));
            out.appendAttributedString(note);
            append(QStringLiteral(")"));
        }

        const qsizetype images = item.value(QStringLiteral("imageAttachments")).array().size();
        for (qsizetype i = 0; i < images; ++i)
            append(QStringLiteral(" <Img.>"));

        const int category = item.value(QStringLiteral("category")).intValue();
        if (category >= 0 && hasCategories && category < categories.size())
            append(QStringLiteral(" [") + categories.at(category)[QStringLiteral("name")].string()
                   + QStringLiteral("]"));

        if (item.value(QStringLiteral("isChecked")).boolValue())
            append(QStringLiteral("  \u2714"));

        append(QStringLiteral("\n\n"));
    }

    return KQAttributedStringHelper::unifyAttributedStringStyle(out, size, platform::Color::blackColor());
}
