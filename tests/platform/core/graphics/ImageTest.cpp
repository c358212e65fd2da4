/*
 * Tests how pictures are decoded, encoded, transformed and found by name, mostly as tables of
 * cases run through a loop. The helpers build input in memory: a small picture with known pixels,
 * its encoded forms, and headers that claim far more pixels than their data holds. Decoding must
 * give a picture of the right size or a plain error, and pixel comparisons allow for rounding
 * where alpha is involved. The lookup by name depends on the resource folders of the main bundle,
 * which the last test changes in a fixed order.
 */
#include "platform/core/base/Bundle.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/graphics/ImageDecoder.h"
#include "platform/core/graphics/TIFFWriter.h"
#include "platform/core/text/Color.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A 4 x 3 picture with distinct corners and a half-transparent pixel.
QImage samplePicture()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(3, 0, QColor(0, 255, 0));
    image.setPixelColor(0, 2, QColor(0, 0, 255));
    image.setPixelColor(3, 2, QColor(200, 100, 0, 128));
    image.setPixelColor(1, 1, QColor(0, 0, 0, 0));
    return image;
}

// Encodes the picture in memory with Qt's own writer. A failed write marks the running test as
// failed but does not stop it; the caller then gets whatever bytes were written, possibly none.
QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// The smallest GIF: one transparent pixel (Qt reads GIF but cannot write it).
QByteArray tinyGif()
{
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                        0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                        0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                        0x44, 0x01, 0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

// Computes the CRC-32 that ends each PNG chunk, lowest bit first. Starting with all bits set and
// inverting at the end are both part of the standard; without them the sums would not match.
quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        // 0u - (crc & 1u) is a mask: all ones when the lowest bit is 1, zero when it is 0. The
        // polynomial is therefore mixed in only when a one bit is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Appends one PNG chunk: big-endian length, four-letter type, data, checksum. The length counts
// the data alone, while the checksum covers type and data, which is why those two are joined in
// body first. An IEND chunk without data thus has length 0 and still carries a checksum.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    QByteArray body(type, 4);
    body.append(data);
    png.append(body);
    char crc[4];
    qToBigEndian(crc32Of(body), crc);
    png.append(crc, 4);
}

// A well-formed PNG header that claims a picture of width x height pixels,
// followed by a few bytes of pixel data: a decompression bomb in miniature.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 6;  // RGBA
    appendChunk(png, "IHDR", header);
    const QByteArray zeros(4096, '\0');
    // qCompress puts a 4-byte length of its own before the zlib stream, which PNG does not expect,
    // so mid(4) drops it. The 4096 zeros are far less than the claims need: 30000 x 30000 pixels
    // at 4 bytes each come to 3.6 GB.
    appendChunk(png, "IDAT", qCompress(zeros).mid(4));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

// A real one-pixel TIFF whose header is then made to claim side x side pixels.
QByteArray tiffClaiming(quint32 side)
{
    QImage one(1, 1, QImage::Format_ARGB32);
    one.fill(Qt::white);
    // The patching below relies on a little-endian file with width and height as its first two
    // entries. The directory at 8 starts with a 2-byte entry count, so entry 0 begins at 10 and
    // its value lies at 18; entries take 12 bytes, so the height lies at 30.
    QByteArray tiff = TIFFWriter::write(one, TIFFWriter::Compression::None);
    // Entries 0 and 1 of the first directory (at offset 8) are the width and
    // the height, each a LONG value at entry offset + 8.
    qToLittleEndian(side, tiff.data() + 10 + 8);
    qToLittleEndian(side, tiff.data() + 10 + 12 + 8);
    return tiff;
}

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(KQ_TEST_DATA_DIR "/images/") + name);
    // The table rows that use fixtures expect a refusal, and an empty array is refused too. This
    // check keeps a missing file from passing as such a refusal.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Converts first because the bitmap may be premultiplied or laid out differently; the result can
// then be compared with the straight colours of samplePicture.
QColor pixel(const Image& image, int x, int y)
{
    return image.bitmap().convertToFormat(QImage::Format_ARGB32).pixelColor(x, y);
}

}  // namespace

// A valid row must give the listed dimensions, both in pixels and as its size. A refused row must
// give the one text "no valid image", whatever the reason, and its width and height are not used.
TEST(ImageTest, DataValidityTable)
{
    const QImage picture = samplePicture();
    const QByteArray png = encode(picture, "png");
    struct Case {
        const char* name;
        QByteArray data;
        bool valid;
        int width;
        int height;
    };
    // JPEG has no alpha channel, hence the conversion to RGB32. The two large PNG claims aim at
    // separate bounds: 100000 at the length of a side, 30000 at the total, which is 900 million
    // pixels. The half PNG keeps a correct signature, which must not be enough.
    const std::vector<Case> cases = {
        {"png", png, true, 4, 3},
        {"jpeg", encode(picture.convertToFormat(QImage::Format_RGB32), "jpeg"), true, 4, 3},
        {"gif", tinyGif(), true, 1, 1},
        {"bmp", encode(picture, "bmp"), true, 4, 3},
        {"tiff", encode(picture, "tiff"), true, 4, 3},
        {"empty", QByteArray(), false, 0, 0},
        {"text", QByteArray("just some words, not a picture"), false, 0, 0},
        {"truncated png", png.left(png.size() / 2), false, 0, 0},
        {"png signature only", png.left(8), false, 0, 0},
        {"bomb beyond the side limit", pngClaiming(100000, 100000), false, 0, 0},
        {"bomb within the side limit", pngClaiming(30000, 30000), false, 0, 0},
        {"zero width", pngClaiming(0, 10), false, 0, 0},
        {"tiff bomb", tiffClaiming(30000), false, 0, 0},
        // 26 bytes whose screen looks small but whose frame reaches far
        // below it: the decoder grows the picture to 55 x 40960.
        {"gif frame beyond its screen", fixture("frame-beyond-screen.gif"), false, 0, 0},
        // An icon file that the installed icon plugin would decode.
        {"icns", fixture("rle-icon.icns"), false, 0, 0},
    };
    for (const Case& c : cases) {
        QString error;
        const auto image = Image::fromData(c.data, &error);
        EXPECT_EQ(image.has_value(), c.valid) << c.name;
        if (image) {
            EXPECT_TRUE(image->isValid()) << c.name;
            EXPECT_EQ(image->pixelsWide(), c.width) << c.name;
            EXPECT_EQ(image->pixelsHigh(), c.height) << c.name;
            EXPECT_EQ(image->size(), (Size{double(c.width), double(c.height)})) << c.name;
        } else {
            EXPECT_EQ(error, QStringLiteral("no valid image")) << c.name;
        }
    }
}

TEST(ImageTest, FormatsTheApplicationDoesNotAcceptAreNeverDecoded)
{
    // Good pictures that an installed plugin could read: none gets through,
    // however the bytes begin.
    const QImage picture = samplePicture();
    // Counts the formats really tested. Which writers exist depends on the machine, and a loop
    // that skipped every one would otherwise pass without checking anything.
    int tried = 0;
    for (const char* format : {"icns", "ico", "webp", "ppm", "pgm", "xpm", "xbm", "tga"}) {
        if (!QImageWriter::supportedImageFormats().contains(format))
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, format).write(picture))
            continue;
        ++tried;
        QString error;
        EXPECT_FALSE(Image::fromData(bytes, &error).has_value()) << format;
        EXPECT_EQ(error, QStringLiteral("no valid image")) << format;
        EXPECT_EQ(ImageDecoder::formatOf(bytes), QString()) << format;
    }
    EXPECT_GT(tried, 0);
    // A signature of one accepted format decides: a BMP header on PNG bytes
    // is read as BMP only, and fails.
    QByteArray disguised = encode(picture, "png");
    disguised.replace(0, 2, "BM");
    EXPECT_FALSE(Image::fromData(disguised).has_value());
}

TEST(ImageTest, HeicDecodesOnlyWhereTheMachineHasADecoder)
{
    // The start of an HEIF file: a file-type box naming the "heic" brand.
    QByteArray heic("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);
    heic.append(QByteArray(200, '\0'));
    // Without a decoder it is no valid image; with one, these bytes carry no
    // picture either. Either way the answer is a plain "no".
    QString error;
    EXPECT_FALSE(Image::fromData(heic, &error).has_value());
    EXPECT_EQ(error, QStringLiteral("no valid image"));

    // Brands decide: HEVC ones make it HEIC, wherever they stand in the box;
    // a generic image brand alone, or another coding's, does not.
    struct Case {
        QByteArray box;
        const char* format;
    };
    // The first four bytes give the box length, and brands count only inside it. In the second row
    // the length is 0x18 = 24, so the heic at bytes 20 to 23 counts; in the last it is 0x10 = 16,
    // so the heic at bytes 16 to 19 does not. Sizes are explicit because the literals contain zero
    // bytes.
    const std::vector<Case> cases = {
        {QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), "heic"},
        {QByteArray("\0\0\0\x18" "ftypmif1\0\0\0\0mif1heic", 24), "heic"},
        {QByteArray("\0\0\0\x14" "ftypmif1\0\0\0\0mif1", 20), ""},
        {QByteArray("\0\0\0\x18" "ftypavif\0\0\0\0mif1avif", 24), ""},
        {QByteArray("\0\0\0\x10" "ftypmif1\0\0\0\0" "heic", 20), ""},  // past the box
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageDecoder::formatOf(c.box), QString::fromLatin1(c.format)) << c.box.toStdString();
}

TEST(ImageTest, FilesZeroByteMissingAndGood)
{
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("images"));
    const QString empty = folder + QStringLiteral("/empty.png");
    const QString good = folder + QStringLiteral("/good.png");
    QFile(empty).open(QIODevice::WriteOnly);
    {
        // The inner block ends the life of f, which flushes and closes the file before fromFile
        // reads it. Without that the read could find only part of the picture, or nothing.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encode(samplePicture(), "png"));
    }
    EXPECT_FALSE(Image::fromFile(empty).has_value());
    EXPECT_FALSE(Image::fromFile(folder + QStringLiteral("/missing.png")).has_value());
    EXPECT_FALSE(Image::fromFile(folder).has_value());
    const auto image = Image::fromFile(good);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixelsWide(), 4);
}

TEST(ImageTest, PNGAndTIFFRoundTripsKeepEveryPixel)
{
    const Image original = Image::fromQImage(samplePicture());
    // The TIFF reader hands back premultiplied pixels, so a half-transparent
    // channel may come back one step off; everything else is exact.
    struct Case {
        const char* name;
        QByteArray bytes;
        int tolerance;
    };
    // Red 200 at alpha 128 is premultiplied to about 100, and 100 x 255 / 128 gives back 199, one
    // below the original. PNG stores the straight colour and therefore gets no tolerance.
    const std::vector<Case> cases = {
        {"png", original.PNGRepresentation(), 0},
        {"tiff", original.TIFFRepresentation(), 1},
        {"tiff packbits", original.TIFFRepresentationUsingCompression(TIFFCompression::PackBits, 0.9), 1},
        {"tiff lzw", original.TIFFRepresentationUsingCompression(TIFFCompression::LZW), 1},
    };
    const QImage expected = samplePicture();
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        const auto decoded = Image::fromData(c.bytes);
        ASSERT_TRUE(decoded.has_value()) << c.name;
        ASSERT_EQ(decoded->size(), original.size()) << c.name;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QColor want = expected.pixelColor(x, y);
                const QColor got = pixel(*decoded, x, y);
                EXPECT_EQ(got.alpha(), want.alpha()) << c.name << " " << x << "," << y;
                // Premultiplying by alpha 0 wipes the colour, so only alpha can be compared here.
                if (want.alpha() == 0)
                    continue;
                EXPECT_NEAR(got.red(), want.red(), c.tolerance) << c.name << " " << x << "," << y;
                EXPECT_NEAR(got.green(), want.green(), c.tolerance) << c.name << " " << x << "," << y;
                EXPECT_NEAR(got.blue(), want.blue(), c.tolerance) << c.name << " " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ImageDecoder::formatOf(cases[2].bytes), QStringLiteral("tiff"));
}

TEST(ImageTest, PackBitsIsSmallerForFlatPicturesAndNamesItsCompression)
{
    // PackBits packs equal bytes; opaque white is one long run.
    QImage flat(64, 64, QImage::Format_ARGB32);
    flat.fill(Qt::white);
    const Image image = Image::fromQImage(flat);
    const QByteArray plain = image.TIFFRepresentation();
    const QByteArray packed = image.TIFFRepresentationUsingCompression(TIFFCompression::PackBits);
    // PackBits turns up to 128 equal bytes into two, so the pixel data almost disappears. The
    // limit of a tenth leaves room for the header and directory, which do not shrink.
    EXPECT_LT(packed.size(), plain.size() / 10);
    // Tag 259 (compression), type SHORT, count 1, value 32773 (PackBits).
    const QByteArray tag("\x03\x01\x03\x00\x01\x00\x00\x00\x05\x80", 10);
    EXPECT_TRUE(packed.contains(tag));
}

TEST(ImageTest, PackBitsRows)
{
    struct Case {
        QByteArray row;
        QByteArray packed;
    };
    // A count byte n below 128 announces n + 1 literal bytes; above 128 it repeats the next byte
    // 257 - n times. So 0xfd gives 4 copies of A, and 0x81 gives 128 copies, the longest run,
    // which leaves 2 of the 130 bytes for 0xff. The literals are split so that a following A or B
    // is not read as part of the hex escape.
    const std::vector<Case> cases = {
        {QByteArray("AAAAB"), QByteArray("\xfd" "A" "\x00" "B", 4)},
        {QByteArray("ABC"), QByteArray("\x02" "ABC", 4)},
        {QByteArray("ABBC"), QByteArray("\x00" "A" "\xff" "B" "\x00" "C", 6)},
        {QByteArray(130, 'x'), QByteArray("\x81" "x" "\xff" "x", 4)},
        {QByteArray(), QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TIFFWriter::packBits(reinterpret_cast<const uchar*>(c.row.constData()), int(c.row.size())), c.packed)
            << c.row.toStdString();
}

TEST(ImageTest, TintFillsOnlyWhereTheImageIsOpaque)
{
    // The tint is opaque blue, so a visible pixel must take that colour and keep its own alpha.
    // Filling the transparent pixel as well would turn the picture into a plain rectangle.
    const Image tinted = Image::fromQImage(samplePicture()).tinted(Color::colorWithDeviceRed(0, 0, 1, 1));
    EXPECT_EQ(pixel(tinted, 0, 0), QColor(0, 0, 255));
    EXPECT_EQ(pixel(tinted, 1, 1).alpha(), 0);
    const QColor half = pixel(tinted, 3, 2);
    EXPECT_NEAR(half.alpha(), 128, 1);
    EXPECT_EQ(half.red(), 0);
    EXPECT_NEAR(half.blue(), 255, 2);
    EXPECT_EQ(tinted.size(), (Size{4, 3}));
}

TEST(ImageTest, InvertFlipsColourAndKeepsAlpha)
{
    const Image inverted = Image::fromQImage(samplePicture()).inverted();
    struct Case {
        int x, y;
        QColor expected;
    };
    // Each channel becomes 255 minus itself: the fill 10, 20, 30 gives 245, 235, 225. The last row
    // shows that the straight colour is inverted, since subtracting premultiplied values from 255
    // would not give 55, 155, 255.
    const std::vector<Case> cases = {
        {0, 0, QColor(0, 255, 255)},
        {2, 1, QColor(245, 235, 225)},
        {3, 2, QColor(55, 155, 255, 128)},
    };
    for (const Case& c : cases) {
        const QColor got = pixel(inverted, c.x, c.y);
        EXPECT_NEAR(got.red(), c.expected.red(), 2) << c.x << "," << c.y;
        EXPECT_NEAR(got.green(), c.expected.green(), 2) << c.x << "," << c.y;
        EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << c.x << "," << c.y;
        EXPECT_EQ(got.alpha(), c.expected.alpha()) << c.x << "," << c.y;
    }
    EXPECT_EQ(pixel(inverted, 1, 1).alpha(), 0);
}

TEST(ImageTest, NewImagesHaveScaledPixelsAndSettableSize)
{
    Image swatch(Size{14, 14}, 2.0);
    EXPECT_EQ(swatch.size(), (Size{14, 14}));
    EXPECT_EQ(swatch.pixelsWide(), 28);
    EXPECT_EQ(swatch.pixelsHigh(), 28);
    EXPECT_EQ(pixel(swatch, 5, 5).alpha(), 0);
    // The size is kept apart from the bitmap: it grows to 72 while the pixels stay at 14 x 2.0 =
    // 28.
    swatch.setSize(Size{72, 72});
    EXPECT_EQ(swatch.size(), (Size{72, 72}));
    EXPECT_EQ(swatch.pixelsWide(), 28);
    EXPECT_FALSE(Image().isValid());
    EXPECT_EQ(Image().size(), (Size{0, 0}));
    // A canvas beyond the pixel bound is refused rather than allocated.
    EXPECT_FALSE(Image(Size{100000, 100000}).isValid());
}

TEST(ImageTest, NamedImagesShipWithTheProject)
{
    const QStringList names = {
        QStringLiteral("closeround"), QStringLiteral("cursorResizeDiagonal"), QStringLiteral("dottedLinePart"),
        QStringLiteral("dottedLinePartLight_print"), QStringLiteral("0_print"), QStringLiteral("4_print"),
        QStringLiteral("editorThemes"), QStringLiteral("alphamask50"), QStringLiteral("NSQuickLookTemplate"),
        QStringLiteral("hoist"), QStringLiteral("unhoist"), QStringLiteral("titleBar_windowManagement_Yosemite"),
        QStringLiteral("saveDraft"), QStringLiteral("categories icon neue"), QStringLiteral("removeCat"),
        QStringLiteral("colorPicker"), QStringLiteral("moreButton"), QStringLiteral("menuBarHome"),
        QStringLiteral("items"), QStringLiteral("checked_active"), QStringLiteral("time_inactive"),
    };
    for (const QString& name : names) {
        const auto image = Image::named(name);
        ASSERT_TRUE(image.has_value()) << name.toStdString();
        EXPECT_TRUE(image->isValid()) << name.toStdString();
        EXPECT_EQ(image->name(), name);
    }
    EXPECT_EQ(Image::named(QStringLiteral("0_print"))->size(), (Size{72, 72}));
    EXPECT_TRUE(Image::named(QStringLiteral("NSQuickLookTemplate"))->isTemplate());
    EXPECT_FALSE(Image::named(QStringLiteral("noSuchArtwork")).has_value());
    // closeround itself is found above, so it is the path in front of it that must make this
    // lookup fail.
    EXPECT_FALSE(Image::named(QStringLiteral("../images/closeround")).has_value());
}

TEST(ImageTest, RepresentationTypesEncodeWhatTheyName)
{
    const BitmapImageRep rep(samplePicture());
    struct Case {
        BitmapImageFileType type;
        const char* format;  // empty: no encoder here
    };
    const std::vector<Case> cases = {
        {BitmapImageFileType::PNG, "png"},   {BitmapImageFileType::TIFF, "tiff"}, {BitmapImageFileType::BMP, "bmp"},
        {BitmapImageFileType::JPEG, "jpeg"}, {BitmapImageFileType::GIF, ""},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = rep.representationUsingType(c.type);
        if (!*c.format) {
            EXPECT_TRUE(bytes.isEmpty());
            continue;
        }
        EXPECT_EQ(ImageDecoder::formatOf(bytes), QString::fromLatin1(c.format));
        const auto back = BitmapImageRep::imageRepWithData(bytes);
        ASSERT_TRUE(back.has_value()) << c.format;
        EXPECT_EQ(back->pixelsWide(), 4) << c.format;
        EXPECT_EQ(back->pixelsHigh(), 3) << c.format;
    }
}

namespace {

// The order of steps matters. The name is asked for once before its file exists, so that a
// remembered miss would show as soon as the file is there. Then the folders are replaced, and the
// same name must lead to other artwork.
TEST(ImageNamed, ANameIsLookedUpAgainUntilItsFileIsThereAndWhenTheFoldersChange)
{
    const QString first = kqtest::makeTemporaryFolder(QStringLiteral("artwork"));
    const QString second = kqtest::makeTemporaryFolder(QStringLiteral("artwork"));
    platform::Bundle::main().addResourceDirectory(first);
    EXPECT_FALSE(Image::named(QStringLiteral("laterArtwork")).has_value());
    kqtest::writeFile(first, QStringLiteral("laterArtwork.png"), encode(samplePicture(), "png"));
    auto found = Image::named(QStringLiteral("laterArtwork"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), Image::fromQImage(samplePicture()).size());
    // A copy changed by its user leaves the next answer alone.
    found->setName(QStringLiteral("renamed"));
    EXPECT_EQ(Image::named(QStringLiteral("laterArtwork"))->name(), QStringLiteral("laterArtwork"));

    // Other folders, other artwork.
    platform::Bundle::main().resetResourceDirectories();
    // 8 x 2 differs from the 4 x 3 of the first file, so an answer kept from before the change of
    // folders would be noticed by its size.
    QImage wide(8, 2, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    kqtest::writeFile(second, QStringLiteral("laterArtwork.png"), encode(wide, "png"));
    platform::Bundle::main().addResourceDirectory(second);
    ASSERT_TRUE(Image::named(QStringLiteral("laterArtwork")).has_value());
    EXPECT_EQ(Image::named(QStringLiteral("laterArtwork"))->size(), (Size{8, 2}));
}

}  // namespace
