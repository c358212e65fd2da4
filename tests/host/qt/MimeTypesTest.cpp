/*
 * Checks the translation between pasteboard types and MIME names, and the copying of whole
 * pasteboards into QMimeData and back. The name table is tested in both directions, and the copies
 * rely on those names. A pasteboard holds several items while QMimeData holds one value for each
 * format, so the later tests pin down how items are merged and what a reader gets back.
 */
#include "host/qt/MimeTypes.h"

#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/pasteboard/PasteboardType.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

using host::MimeTypes;
namespace Type = platform::PasteboardType;

struct MimeCase {
    QString type;
    QString mime;
};

TEST(MimeTypes, TypesAndMimeNamesMapBothWays)
{
    // Each row must hold in both directions, so no two types may share a MIME name. Types without
    // a standard name get the application/x-kelquor- prefix, with special characters
    // percent-encoded: a space becomes %20 and a slash %2F.
    const std::vector<MimeCase> cases = {
        {Type::String, QStringLiteral("text/plain")},
        {Type::RTF, QStringLiteral("text/rtf")},
        {QStringLiteral("public.html"), QStringLiteral("text/html")},
        {Type::PNG, QStringLiteral("image/png")},
        {Type::TIFF, QStringLiteral("image/tiff")},
        {Type::FileURL, QStringLiteral("text/uri-list")},
        {QStringLiteral("com.kelquor.rows"), QStringLiteral("application/x-kelquor-com.kelquor.rows")},
        // Names with characters a MIME name cannot hold survive the trip.
        {QStringLiteral("Kelquor rows/v2"), QStringLiteral("application/x-kelquor-Kelquor%20rows%2Fv2")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MimeTypes::mimeForType(c.type), c.mime) << c.type.toStdString();
        EXPECT_EQ(MimeTypes::typeForMime(c.mime), c.type) << c.mime.toStdString();
    }
    // Parameters after the semicolon don't change the type.
    EXPECT_EQ(MimeTypes::typeForMime(QStringLiteral("text/plain;charset=utf-8")), Type::String);
    // A foreign name with neither a known mapping nor the prefix gives an empty type.
    EXPECT_EQ(MimeTypes::typeForMime(QStringLiteral("application/x-unknown")), QString());
}

TEST(MimeTypes, PasteboardContentsRoundTripThroughMimeData)
{
    auto source = platform::Pasteboard::pasteboardWithUniqueName();
    auto first = std::make_shared<platform::PasteboardItem>();
    first->setString(QStringLiteral("plain words"), Type::String);
    // Two control bytes and four letters make the length of 6; the bytes aren't plain text, so any
    // text conversion on the way is likelier to show.
    first->setData(QByteArray("\x01\x02rows", 6), QStringLiteral("com.kelquor.rows"));
    first->setString(QStringLiteral("file:///tmp/a.opml"), Type::FileURL);
    auto second = std::make_shared<platform::PasteboardItem>();
    second->setString(QStringLiteral("https://example.org/x"), Type::URL);
    source->clearContents();
    source->writeItems({first, second});

    // The caller owns the returned object, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(MimeTypes::mimeDataFromPasteboard(source));
    EXPECT_EQ(data->text(), QStringLiteral("plain words"));
    // The file URL of the first item and the web URL of the second share one list, in item order.
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl(QStringLiteral("file:///tmp/a.opml")),
                                         QUrl(QStringLiteral("https://example.org/x"))}));
    EXPECT_EQ(data->data(QStringLiteral("application/x-kelquor-com.kelquor.rows")), QByteArray("\x01\x02rows", 6));

    auto back = platform::Pasteboard::pasteboardWithUniqueName();
    MimeTypes::fillPasteboardFromMimeData(*data, *back);
    // Two items again: the first URL is kept together with the text and the rows, while the second
    // URL gets an item of its own.
    ASSERT_EQ(back->pasteboardItems().size(), 2u);
    EXPECT_EQ(back->stringForType(Type::String).value_or(QString()), QStringLiteral("plain words"));
    EXPECT_EQ(back->dataForType(QStringLiteral("com.kelquor.rows")).value_or(QByteArray()), QByteArray("\x01\x02rows", 6));
    EXPECT_EQ(back->pasteboardItems()[0]->stringForType(Type::FileURL).value_or(QString()),
              QStringLiteral("file:///tmp/a.opml"));
    EXPECT_EQ(back->pasteboardItems()[1]->stringForType(Type::URL).value_or(QString()),
              QStringLiteral("https://example.org/x"));
}

TEST(MimeTypes, ACopyOfItemsKeepsItsTextAfterTheItems)
{
    // Copied outline items: one item each in their own type, then their
    // plain text on an item of its own.
    const QString rows = QStringLiteral("com.kelquor.rows");
    auto source = platform::Pasteboard::pasteboardWithUniqueName();
    auto one = std::make_shared<platform::PasteboardItem>();
    one->setData(QByteArray("first"), rows);
    auto two = std::make_shared<platform::PasteboardItem>();
    two->setData(QByteArray("second"), rows);
    auto text = std::make_shared<platform::PasteboardItem>();
    text->setString(QStringLiteral("first\nsecond"), Type::String);
    source->clearContents();
    source->writeItems({one, two, text});

    std::unique_ptr<QMimeData> data(MimeTypes::mimeDataFromPasteboard(source));
    // The text is found although it sits on the third item, behind two items that have none.
    EXPECT_EQ(data->text(), QStringLiteral("first\nsecond"));
    // There is room for one value per format, so the first item's rows are kept and "second" isn't
    // in this format's data.
    EXPECT_EQ(data->data(MimeTypes::mimeForType(rows)), QByteArray("first"));
}

TEST(MimeTypes, AnotherProgramsPictureArrivesAsPng)
{
    // Width and height differ, so swapped dimensions would show in the size check.
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QMimeData data;
    // Stores a QImage, not encoded bytes, so PNG data has to be produced on the way to the
    // pasteboard.
    data.setImageData(picture);
    EXPECT_TRUE(MimeTypes::typesOfMimeData(data).contains(Type::PNG));
    auto pasteboard = platform::Pasteboard::pasteboardWithUniqueName();
    MimeTypes::fillPasteboardFromMimeData(data, *pasteboard);
    // Missing data falls back to an empty array, which decodes to a null image and fails the size
    // check.
    const QImage read = QImage::fromData(pasteboard->dataForType(Type::PNG).value_or(QByteArray()), "PNG");
    EXPECT_EQ(read.size(), QSize(4, 3));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(QColor(read.pixel(1, 1)), QColor(Qt::red));
}

}  // namespace
