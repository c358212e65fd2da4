/*
 * Turns the current outline and the state around it into one XML text. The editor, outline,
 * document and statistics are fetched once at the start, and a part that is gone leaves defaults
 * or empty tags in the settings and title, or drops its section further down. Data flows straight
 * down the method: settings, title, items, categories, statistics, then image bytes. The items
 * loop and the last section are tied together by image ids, so a change to the numbering in one
 * has to be matched in the other.
 */
#include "documents/KQEditorExporter.h"

#include "documents/KQEditorExporterDocument.h"
#include "documents/KQEditorExporterOutline.h"
#include "documents/KQEditorExporterStatistics.h"
#include "accessories/KQCategoriesViewController.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQAttributedStringConverter.h"
#include "foundation/KQColorHelper.h"
#include "foundation/KQHelperXML.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Bundle.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/SinglePrecision.h"
#include "platform/ui/views/Window.h"

#include <QHash>

namespace {

QString escaped(const QString& text) { return KQHelperXML::xmlSimpleEscape(text); }
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
// Reals go out with the default six decimals of %f, so a scaling of 1 is written as 1.000000.
QString real(double value) { return platform::format(QStringLiteral("%f"), value); }

// Content goes in exactly as given, so callers escape plain text first and pass ready markup as it
// is. Empty content still yields a pair of tags, for example <path></path>, which keeps a setting
// present even when it has no value.
QString element(const QString& tag, const QString& content)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + content + QStringLiteral("</") + tag + QStringLiteral(">\n");
}

// The leading space lets calls be chained directly after an opened tag: "<item" followed by a
// level of 2 gives <item level='2'. The value is not escaped here; that is left to the caller.
QString attribute(const QString& name, const QString& value)
{
    return QLatin1Char(' ') + name + QStringLiteral("='") + value + QLatin1Char('\'');
}

}  // namespace

// Built by concatenation: the characters are the format. Every text from the
// document is escaped, the image types and statistics words included, so no
// file can put markup or the description markers into it.
QString KQEditorExporter::exportSimpleKQXML() const
{
    // Holding these pointers as locals keeps the objects alive until the text is finished. Each
    // may be null, so each use below tests for it.
    auto editor = this->editor();
    auto outline = outline_.lock();
    auto document = document_.lock();
    auto statistics = statistics_.lock();
    const QString bundleIdentifier = platform::Bundle::main().objectForInfoDictionaryKey(
                                                                 QStringLiteral("CFBundleIdentifier"))
                                         .string();

    QString text;
    text += QStringLiteral("<outline>\n<meta>\n");
    text += element(QStringLiteral("createdwith"),
                    escaped(bundleIdentifier) + QLatin1Char(' ') + QString::number(platform::Bundle::main().buildNumber()));
    text += QStringLiteral("</meta>\n");

    text += QStringLiteral("<editorsettings") + attribute(QStringLiteral("editor"), escaped(bundleIdentifier)) +
            QStringLiteral(">\n");
    text += element(QStringLiteral("showcheckboxes"), flag(editor && editor->checkBoxesShown()));
    // Written as 0 whatever the editor's state is.
    text += element(QStringLiteral("enableguidelines"), flag(false));
    // Without an editor or a window the frame keeps its default value, and the four position and
    // size tags are still written from it.
    platform::Rect frame;
    if (editor)
        if (auto window = editor->docWindow())
            frame = window->frame();
    text += QStringLiteral("<docwindowattributes>\n");
    text += element(QStringLiteral("posx"), real(platform::singlePrecision(frame.origin.x)));
    text += element(QStringLiteral("posy"), real(platform::singlePrecision(frame.origin.y)));
    text += element(QStringLiteral("width"), real(platform::singlePrecision(frame.size.width)));
    text += element(QStringLiteral("height"), real(platform::singlePrecision(frame.size.height)));
    text += element(QStringLiteral("floats"), flag(editor && editor->windowFloatsOnTop()));
    text += QStringLiteral("</docwindowattributes>\n<pdfexportattributes>\n");
    // Without a document the export settings are still written in full: empty paths, 0 for the
    // note option and 0 for the flags.
    text += element(QStringLiteral("path"), escaped(document ? document->pdfExportPath() : QString()));
    text += element(QStringLiteral("includefolded"), flag(document && document->pdfIncludeFolded()));
    text += QStringLiteral("</pdfexportattributes>\n<opmlexportattributes>\n");
    text += element(QStringLiteral("path"), escaped(document ? document->opmlExportPath() : QString()));
    text += element(QStringLiteral("noteoption"), QString::number(document ? int(document->opmlNoteOption()) : 0));
    text += element(QStringLiteral("includecategories"), flag(document && document->opmlIncludeCategories()));
    text += element(QStringLiteral("includecheckboxes"), flag(document && document->opmlIncludeCheckboxes()));
    text += QStringLiteral("</opmlexportattributes>\n</editorsettings>\n");

    // The converter delivers the title with its style information as XML, so it is not passed
    // through escaped(), which would turn that markup into visible text.
    text += element(QStringLiteral("title"),
                    outline ? KQAttributedStringConverter::stringWithXMLStyleInfoForAttributedString(
                                  outline->getTitleAttributed())
                            : QString());

    // Images get ids in document order; the data waits in the map until the
    // last part, and leaves it as soon as it is written.
    QHash<int, QByteArray> images;
    // The counter runs across the whole outline and does not restart with each item: if the first
    // item has two images they get 0 and 1, and the next image found gets 2. At the end it is also
    // the number of images stored.
    int nextImageId = 0;
    auto categories = editor ? editor->categoriesController() : nullptr;
    text += QStringLiteral("<items>\n");
    if (editor) {
        for (const auto& item : editor->outlineList()) {
            text += QStringLiteral("<item") + attribute(QStringLiteral("level"), QString::number(item->layer()));
            // The category is written by name, not by id. The attribute is left out when the item
            // has none (-1), when there is no categories controller, or when the id has no name.
            if (categories && item->getCategory() != -1)
                if (const auto name = categories->nameForCategoryId(item->getCategory()))
                    text += attribute(QStringLiteral("category"), escaped(*name));
            // The checked and folded states are written only when set, so a missing attribute
            // means no.
            if (item->itemIsChecked())
                text += attribute(QStringLiteral("checked"), QStringLiteral("1"));
            if (item->subitemsAreHidden())
                text += attribute(QStringLiteral("subitemsfolded"), QStringLiteral("1"));
            // The item's text comes with its style markup already in it, as does the note below,
            // so both are appended unchanged.
            text += QLatin1Char('>') + item->getItemStringWithXMLStyleInfo();
            if (item->hasNote() || item->hasAttachedImages()) {
                text += QStringLiteral("<attachments>");
                if (item->hasNote())
                    text += QStringLiteral("<note>") + item->getNoteStringWithXMLStyleInfo() + QStringLiteral("</note>");
                const auto& data = item->getAttachedImagesData();
                const auto& types = item->getAttachedImagesTypes();
                const auto& scales = item->getAttachedImagesScales();
                // The image data decides how many images there are. The type and scale lists may
                // be shorter: with three images and two types, the third is written with an empty
                // type, and a missing scale counts as 1.
                for (size_t i = 0; i < data.size(); ++i) {
                    const int id = nextImageId++;
                    images.insert(id, data[i]);
                    text += QStringLiteral("<image") + attribute(QStringLiteral("id"), QString::number(id)) +
                            attribute(QStringLiteral("type"), escaped(i < types.size() ? types[i] : QString())) +
                            attribute(QStringLiteral("scaling"), real(i < scales.size() ? scales[i] : 1.0f)) +
                            QStringLiteral("></image>");
                }
                text += QStringLiteral("</attachments>");
            }
            text += QStringLiteral("</item>\n");
        }
    }
    text += QStringLiteral("</items>\n");

    // The categories, colours and statistics sections that follow are left out altogether when
    // they have nothing to hold, unlike the settings above.
    const platform::Array records = categories ? categories->categoriesArray() : platform::Array();
    if (!records.isEmpty()) {
        text += QStringLiteral("<categories>\n");
        // The colour id is read as unsigned but printed as a signed int, so a stored 4294967295
        // appears as -1.
        for (const platform::Value& record : records)
            text += QStringLiteral("<category") +
                    attribute(QStringLiteral("colorid"), QString::number(int(record["colorId"].unsignedIntValue()))) +
                    QLatin1Char('>') + escaped(record["name"].string()) + QStringLiteral("</category>\n");
        text += QStringLiteral("</categories>\n");
    }

    // The custom colours belong to the view controller class, not to the interface the editor
    // hands out, hence the cast. It gives null for a null pointer or another implementation, and
    // the section is then skipped.
    const auto* categoriesModel = dynamic_cast<const KQCategoriesViewController*>(categories.get());
    if (categoriesModel && !categoriesModel->customCategoryColors().isEmpty()) {
        text += QStringLiteral("<categorycolors>\n");
        // Entries that do not hold a colour are passed over, so fewer tags than entries may be
        // written.
        for (const platform::Value& color : categoriesModel->customCategoryColors())
            if (const auto* value = color.as<platform::Color>())
                text += element(QStringLiteral("color"), KQColorHelper::hexadecimalValueOfNSColor(*value));
        text += QStringLiteral("</categorycolors>\n");
    }

    const QStringList statNames = statistics ? statistics->statsTypeArray() : QStringList();
    if (!statNames.isEmpty()) {
        text += QStringLiteral("<statistics>\n");
        for (const QString& name : statNames)
            text += element(QStringLiteral("statistic"), escaped(name));
        text += QStringLiteral("</statistics>\n");
    }
    // The data record is tested apart from the names above, so either section can appear without
    // the other. Its values are written as whole numbers.
    const platform::Dictionary statData = statistics ? statistics->getData() : platform::Dictionary();
    if (!statData.isEmpty()) {
        text += QStringLiteral("<statisticsdata>\n");
        for (const auto& [key, value] : statData)
            text += QStringLiteral("<data") + attribute(QStringLiteral("key"), escaped(key)) + QLatin1Char('>') +
                    QString::number(value.longLongValue()) + QStringLiteral("</data>\n");
        text += QStringLiteral("</statisticsdata>\n");
    }

    if (nextImageId > 0) {
        text += QStringLiteral("<attachmentsdata><images>");
        // Counting the ids upwards keeps the images in document order, which iterating the hash
        // would not do. Base64 uses no character that needs escaping, but grows the data by a
        // third: 300 bytes become 400 characters.
        for (int id = 0; id < nextImageId; ++id) {
            text += QStringLiteral("<data") + attribute(QStringLiteral("id"), QString::number(id)) + QLatin1Char('>') +
                    QString::fromLatin1(images.take(id).toBase64()) + QStringLiteral("</data>\n");
        }
        text += QStringLiteral("</images></attachmentsdata>");
    }
    text += QStringLiteral("</outline>");
    return text;
}
