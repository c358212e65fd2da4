/*
 * Checks the bridge between the platform's general pasteboard and Qt's clipboard in both
 * directions. Going out, a test writes the pasteboard and ends the event, and that end is when the
 * clipboard gets the new contents. Coming in, the test puts fresh QMimeData on the clipboard, and
 * the pasteboard shows it with no event end in between. Text, images, a private type, file URLs
 * and data made on demand each take this path. Both clipboards are shared by the process, so the
 * fixture clears Qt's around each test.
 */
#include "host/qt/QtClipboardBridge.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItemDataProvider.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A type with no standard MIME counterpart, used to see how the bridge names such data for other
// programs.
const QString OwnType = QStringLiteral("com.kelquor.outline-rows");

// What another program does with our copy: reads every format and offers
// the bytes as its own clipboard contents.
void anotherProgramCopiesBack()
{
    // All bytes are copied out before setMimeData(), because the clipboard owns the old object and
    // may delete it when the new one arrives. The clipboard also takes ownership of the new
    // object, so it is not deleted here. Reading each format makes data promised by a provider
    // real.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* ours = clipboard->mimeData();
    ASSERT_NE(ours, nullptr);
    auto* theirs = new QMimeData;
    for (const QString& format : ours->formats())
        theirs->setData(format, ours->data(format));
    clipboard->setMimeData(theirs);
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device that is open for writing; the buffer then appends to bytes,
    // which has to outlive it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Supplies text on request and counts the requests, so a test can tell when the data was really
// fetched and whether it was fetched twice.
class CountingProvider : public PasteboardItemDataProvider {
public:
    void pasteboard_item_provideDataForType(Pasteboard*, PasteboardItem* item, const QString& type) override
    {
        ++asked;
        item->setString(QStringLiteral("made on demand"), type);
    }
    int asked = 0;
};

class ClipboardBridgeTest : public ::testing::Test {
protected:
    // The bridge is a member with an initialiser, so it already exists when this clear runs.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override
    {
        // The bridge goes first, so the clear that follows no longer passes through it to the
        // pasteboard.
        bridge_.reset();
        QGuiApplication::clipboard()->clear();
    }
    // The end of the event that wrote the pasteboard.
    static void endEvent() { RunLoop::main().endEvent(); }

    // Built anew for each test, while the general pasteboard below is the shared one and keeps its
    // contents from one test to the next. That is why the tests begin by declaring types or
    // clearing it.
    std::unique_ptr<host::QtClipboardBridge> bridge_ = std::make_unique<host::QtClipboardBridge>();
    PasteboardPtr general_ = Pasteboard::generalPasteboard();
};

TEST_F(ClipboardBridgeTest, TextGoesOutAndComesBack)
{
    // Declaring the types starts a new round of contents, so the text is set after it.
    general_->declareTypes_owner({PasteboardType::String}, nullptr);
    general_->setString_forType(QStringLiteral("Groceries\nMilk"), PasteboardType::String);
    endEvent();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Groceries\nMilk"));

    anotherProgramCopiesBack();
    // Emptied here, so the text read below can only have come back in from
    // the other program's copy.
    general_->clearContents();
    anotherProgramCopiesBack();
    EXPECT_EQ(general_->stringForType(PasteboardType::String).value_or(QString()), QStringLiteral("Groceries\nMilk"));
}

TEST_F(ClipboardBridgeTest, ImageGoesOutAndComesBack)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    general_->clearContents();
    // The image is given as PNG bytes, since the pasteboard stores data by type and not as a
    // QImage.
    general_->setData_forType(pngOf(image), PasteboardType::PNG);
    endEvent();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));

    anotherProgramCopiesBack();
    const auto png = general_->dataForType(PasteboardType::PNG);
    ASSERT_TRUE(png.has_value());
    const QImage back = QImage::fromData(*png, "PNG");
    EXPECT_EQ(back.size(), image.size());
    // Size and a pixel are compared instead of the bytes, because an encoder may write the same
    // picture differently.
    EXPECT_EQ(back.pixelColor(2, 1), QColor(200, 30, 40));
}

TEST_F(ClipboardBridgeTest, OwnTypeTravelsUnderItsOwnMimeName)
{
    // The length is given because the data starts with a zero byte: 1 + 1 + 4 + 1 = 7. Without it
    // the constructor would stop at that zero and yield an empty array. The zero and the 0xff also
    // show that the bytes are not treated as text on the way.
    const QByteArray rows("\x00\x01rows\xff", 7);
    general_->clearContents();
    general_->setData_forType(rows, OwnType);
    general_->setString_forType(QStringLiteral("rows"), PasteboardType::String);
    endEvent();
    // The MIME name is a fixed prefix followed by the full type name, so the type can be recovered
    // when the data comes back.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("application/x-kelquor-com.kelquor.outline-rows")),
              rows);

    anotherProgramCopiesBack();
    EXPECT_EQ(general_->dataForType(OwnType).value_or(QByteArray()), rows);
    EXPECT_EQ(general_->stringForType(PasteboardType::String).value_or(QString()), QStringLiteral("rows"));
}

TEST_F(ClipboardBridgeTest, FileURLsComeBackOneItemEach)
{
    auto a = std::make_shared<PasteboardItem>();
    a->setString(QStringLiteral("file:///tmp/one.opml"), PasteboardType::FileURL);
    auto b = std::make_shared<PasteboardItem>();
    b->setString(QStringLiteral("file:///tmp/two%20words.opml"), PasteboardType::FileURL);
    general_->clearContents();
    // Two items become one URL list on the clipboard, in the order they were written.
    general_->writeItems({a, b});
    endEvent();
    const QList<QUrl> urls = QGuiApplication::clipboard()->mimeData()->urls();
    ASSERT_EQ(urls.size(), 2);
    // toLocalFile() decodes %20 to a space, while the check at the end expects the URL text to
    // return with its %20 intact.
    EXPECT_EQ(urls[1].toLocalFile(), QStringLiteral("/tmp/two words.opml"));

    anotherProgramCopiesBack();
    ASSERT_EQ(general_->pasteboardItems().size(), 2u);
    EXPECT_EQ(general_->pasteboardItems()[1]->stringForType(PasteboardType::FileURL).value_or(QString()),
              QStringLiteral("file:///tmp/two%20words.opml"));
}

TEST_F(ClipboardBridgeTest, LazyProviderIsAskedOnlyWhenAnotherProgramReads)
{
    auto provider = std::make_shared<CountingProvider>();
    auto item = std::make_shared<PasteboardItem>();
    // This only promises the type; no text exists yet.
    item->setDataProvider(provider, {PasteboardType::String});
    general_->clearContents();
    general_->writeItems({item});
    endEvent();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Asking whether text is there must be answered from the promised types, without calling the
    // provider.
    EXPECT_TRUE(data->hasText());
    EXPECT_EQ(provider->asked, 0);

    EXPECT_EQ(data->text(), QStringLiteral("made on demand"));
    // The second read has to give the same text without asking again, so the count stays at 1.
    EXPECT_EQ(data->text(), QStringLiteral("made on demand"));
    EXPECT_EQ(provider->asked, 1);
}

TEST_F(ClipboardBridgeTest, AnotherProgramsCopyReplacesWhatThePlatformHad)
{
    general_->clearContents();
    general_->setString_forType(QStringLiteral("ours"), PasteboardType::String);
    endEvent();
    // Taken after our own write has gone out, so a higher count later can only come from the other
    // program's copy.
    const long before = general_->changeCount();

    auto* theirs = new QMimeData;
    theirs->setText(QStringLiteral("theirs"));
    theirs->setHtml(QStringLiteral("<b>theirs</b>"));
    QGuiApplication::clipboard()->setMimeData(theirs);
    EXPECT_GT(general_->changeCount(), before);
    EXPECT_EQ(general_->stringForType(PasteboardType::String).value_or(QString()), QStringLiteral("theirs"));
    EXPECT_TRUE(general_->types().contains(QStringLiteral("public.html")));

    // Taking it in is no write of ours: the clipboard keeps their copy.
    endEvent();
    // Comparing the pointers shows that the clipboard still holds the very same object. A write by
    // the bridge would have put another one in its place.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), theirs);
}

TEST_F(ClipboardBridgeTest, AnOlderCopyAnswersNothingOnceThePasteboardMovedOn)
{
    general_->clearContents();
    general_->setString_forType(QStringLiteral("first"), PasteboardType::String);
    endEvent();
    // This pointer belongs to the clipboard and is good only until the next write replaces it, so
    // it is not used after the event ends.
    const QMimeData* first = QGuiApplication::clipboard()->mimeData();
    general_->clearContents();
    general_->setString_forType(QStringLiteral("second"), PasteboardType::String);
    // Before the event ends the old copy must not hand out the new text
    // under the old listing, nor the old text.
    EXPECT_TRUE(first->text().isEmpty());
    endEvent();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("second"));
}

}  // namespace
