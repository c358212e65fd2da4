/*
 * Shows the home window on the desktop host with six drafts on disk and checks it by pixels and by
 * mouse and key events. writeDraft() gives the drafts a known colour and age before a test starts;
 * showHome() opens the window and waits until their tiles are filled and faded in, because an
 * earlier grab would catch them half drawn. placeOf() from the base fixture finds a view in the
 * grab, and countNear() counts the pixels there that are close to a colour. The order of
 * DraftNames decides the index of a tile.
 */
#include "tests/shell/screenshots/DocumentsHostFixture.h"
#include "tests/host/qt/PopupMenuPresenter.h"
#include "tests/support/TestEnvironment.h"

#include "documents/KQDocument.h"
#include "documents/KQDraftsController.h"
#include "documents/KQFileWriter.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/core/text/Color.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "shell/home/KQDocumentAccessController.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"
#include "shell/home/KQDocumentDrawerViewController.h"
#include "shell/home/KQHomeWindowController.h"
#include "shell/home/KQMiniatureDocumentView.h"
#include "shell/home/KQTemplateViewController.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace {

using platform::Value;

// Six drafts whose first lines carry a category colour each.
const char* const DraftNames[] = {"Groceries", "Garden", "Taxes", "Trip", "Reading", "Ideas"};

class KQHomeWindowScreenshotTest : public DocumentsHostFixture {
protected:
    void SetUp() override
    {
        DocumentsHostFixture::SetUp();
        for (int i = 0; i < 6; ++i)
            writeDraft(DraftNames[i], i);
    }
    void TearDown() override
    {
        platform::waitForIdle();
        // The window closes before the base fixture drops the document controller and clears the
        // folders.
        home.close();
        DocumentsHostFixture::TearDown();
    }
    // Returns void because gtest's ASSERT macros need that. A failed one leaves only this
    // function, and SetUp goes on with the next draft.
    static void writeDraft(const QString& name, int index)
    {
        platform::Array content;
        // Five lines with layers 0, 1, 2, 0, 1. The first refers to category 0, and -1 leaves the
        // others without one, so a page has a single coloured line.
        for (int line = 0; line < 5; ++line)
            content.append(platform::Dictionary{
                {QStringLiteral("itemText"), QStringLiteral("%1 point %2").arg(name).arg(line + 1)},
                {QStringLiteral("layer"), Value::int32(line % 3)},
                {QStringLiteral("category"), Value::int32(line == 0 ? 0 : -1)}});
        // The line's category picks an entry of categories, and that entry's colorId picks one of
        // categoryColors. Both lists hold one entry, so both indexes are 0.
        const platform::Dictionary document{
            {QStringLiteral("title"), name},
            {QStringLiteral("outlineContent"), content},
            {QStringLiteral("categories"),
             platform::Array{platform::Dictionary{{QStringLiteral("colorId"), Value::uint32(0)}}}},
            {QStringLiteral("categoryColors"), platform::Array{categoryColor()}}};
        const QString path = KQDraftsController::createDaftsFolderIfNecessary().path() + "/" + name + ".kq2doc";
        ASSERT_TRUE(platform::FileSystem::writeFileAtomically(
            path, KQFileWriter::kq2docDataForDict(document, std::nullopt).value_or(QByteArray())));
        // setFileTime() needs an open file, and ReadWrite opens it without emptying it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set after the write, which stamps the present time. Index 0 gets 60 * 6 = 360 seconds
        // over the base and index 5 gets 60, so the first name is the newest however fast the
        // files were written.
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1767225600 + 60 * (6 - index)), QFileDevice::FileModificationTime);
    }
    // 0.55 * 255 = 140.25, which is the QColor(255, 140, 0) that the pixel checks look for.
    static platform::Color categoryColor() { return platform::Color::colorWithDeviceRed(1.0, 0.55, 0.0, 1.0); }

    // Shows the home window through the host and waits until every draft's
    // miniature has its lines.
    host::HostWindow* showHome()
    {
        home.show();
        // A failed wait is recorded but doesn't stop the test here, since ASSERT can't be used in
        // a function that returns a value.
        const bool filled = waitFor([this] { return tilesDrawn(*home.contentController()->draftsDrawerView(), 6); });
        EXPECT_TRUE(filled);
        home.window()->contentView()->setNeedsDisplay(true);
        settle();
        return hostOf(home.window());
    }
    // The tolerance applies to each channel by itself and includes its limit: with 24, QColor(255,
    // 140, 0) accepts red from 231, green from 116 to 164 and blue up to 24.
    static int countNear(const QImage& image, QRect band, QColor colour, int tolerance = 24)
    {
        band = band.intersected(image.rect());
        int count = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                    std::abs(c.blue() - colour.blue()) <= tolerance)
                    ++count;
            }
        return count;
    }

    KQHomeWindowController home;
};

TEST_F(KQHomeWindowScreenshotTest, SixDraftTilesShowTheirMiniaturePagesWithColouredFirstLines)
{
    host::HostWindow* h = showHome();
    ASSERT_NE(h, nullptr);
    const QImage image = h->grab().toImage();
    image.save(QStringLiteral(KQ_SHELL_SCREENSHOT_DIR "/home-window.png"));
    auto content = home.contentController();
    const auto drafts = content->draftsDrawerView()->documentItems();
    ASSERT_EQ(drafts.size(), 6u);
    int previousLeft = -1;
    for (size_t i = 0; i < drafts.size(); ++i) {
        SCOPED_TRACE(DraftNames[i]);
        EXPECT_EQ(drafts[i]->labelText(), DraftNames[i]) << "newest first";
        const QRect tile = placeOf(h, drafts[i]->view());
        EXPECT_GT(tile.left(), previousLeft) << "left to right";
        previousLeft = tile.left();
        const auto page = drafts[i]->miniatureDocView();
        const QRect pageRect = placeOf(h, page);
        // The page is white inside its grey border; the first line carries
        // the category's orange, the title line above it does not.
        EXPECT_GT(countNear(image, pageRect, Qt::white), pageRect.width() * pageRect.height() / 3);
        const QRect firstLine = placeOf(h, page->itemLabels().front());
        // Half the area is enough, as the text drawn over the colour takes pixels away.
        EXPECT_GT(countNear(image, firstLine, QColor(255, 140, 0)), firstLine.width() * firstLine.height() / 2);
        // (The title's frame reaches two points into the first line.)
        EXPECT_EQ(countNear(image, placeOf(h, page->titleLabel()).adjusted(0, 0, 0, -3), QColor(255, 140, 0)), 0);
        const QRect secondLine = placeOf(h, page->itemLabels()[1]);
        EXPECT_EQ(countNear(image, secondLine, QColor(255, 140, 0)), 0) << "an uncategorised line is white";
        // The border: a grey column at the page's left edge.
        const int edge = pageRect.left() + int(page->docPosX());
        // docPosX ends in .5, the middle of a pixel column, and int() drops the half to name that
        // column. Grey 0xcc is 204, so a tolerance of 40 accepts 164 to 244 and leaves out white
        // at 255.
        EXPECT_GT(countNear(image, QRect(edge, pageRect.top() + 20, 1, 40), QColor(0xcc, 0xcc, 0xcc), 40), 20);
        // The name is drawn below the page.
        const QRect label = placeOf(h, drafts[i]->label());
        // The top-left pixel stands for the background; with no text, the count would equal the
        // whole area.
        EXPECT_LT(countNear(image, label, image.pixelColor(label.topLeft()), 8), label.width() * label.height())
            << "the label has ink";
    }
    // The create-new strip: the blank page and the dashed add-template page.
    const auto create = content->createDocumentDrawerView()->documentItems();
    ASSERT_EQ(create.size(), 2u);
    const QRect blankPage = placeOf(h, create[0]->miniatureDocView());
    EXPECT_GT(countNear(image, blankPage, Qt::white), blankPage.width() * blankPage.height() / 3);
    const QRect dashedPage = placeOf(h, create[1]->miniatureDocView());
    // A tolerance of 4 accepts only channels of 251 and up, so a light grey behind the page
    // doesn't count as white.
    EXPECT_LT(countNear(image, dashedPage, Qt::white, 4), dashedPage.width() * dashedPage.height() / 10)
        << "the add-template page has no fill";
    // The empty recents strip shows its placeholder.
    ASSERT_TRUE(content->recentsDrawerView()->infoLabel());
}

TEST_F(KQHomeWindowScreenshotTest, TypingInTheSearchFieldFiltersTheTilesAndAClickOpensOne)
{
    host::HostWindow* h = showHome();
    ASSERT_NE(h, nullptr);
    auto content = home.contentController();
    // The click gives the field the keyboard, so that the keys sent to the window widget reach it.
    click(h, QRectF(placeOf(h, content->searchField())).center());
    settle();
    QTest::keyClicks(h, QStringLiteral("ta"));
    settle();
    auto drafts = content->draftsDrawerView();
    QStringList shown;
    // Filtering takes tiles out of the view tree but leaves them in documentItems(), so a tile is
    // on show when it has a superview. That is also why Taxes keeps index 2 below.
    for (const auto& tile : drafts->documentItems())
        if (tile->view()->superview())
            shown << tile->labelText();
    EXPECT_EQ(shown, (QStringList{"Taxes"}));
    const QImage filtered = h->grab().toImage();
    filtered.save(QStringLiteral(KQ_SHELL_SCREENSHOT_DIR "/home-window-search.png"));

    // A real click on the remaining tile opens its draft and closes the window.
    auto taxes = drafts->documentItems()[2];
    ASSERT_EQ(taxes->labelText(), "Taxes");
    click(h, QRectF(placeOf(h, taxes->miniatureDocView())).center());
    ASSERT_TRUE(waitFor([this] { return controller->documents().size() == 1; }));
    EXPECT_EQ(controller->documents()[0]->displayName(), "Taxes");
    EXPECT_FALSE(home.window()->isVisible());
}

TEST_F(KQHomeWindowScreenshotTest, ARightClickOnADraftOffersPinRevealAndDeleteAndPinningMovesItToTheFront)
{
    platform::InteractionBroker::shared().setPresenter(std::make_shared<ContextMenuPresenter>());
    host::HostWindow* h = showHome();
    ASSERT_NE(h, nullptr);
    auto drafts = home.contentController()->draftsDrawerView();
    auto reading = drafts->documentItems()[4];
    ASSERT_EQ(reading->labelText(), "Reading");
    QStringList entries;
    typeIntoPopup({Qt::Key_Down, Qt::Key_Return}, [&entries](QMenu& open) {
        // Filled while the menu is open and checked after it has closed. One Down picks the first
        // entry, Pin Outline, and Return chooses it.
        for (QAction* a : open.actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    });
    const QPointF at = QRectF(placeOf(h, reading->miniatureDocView())).center();
    mouse(h, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    // A release reports the buttons still held after it, so here none.
    mouse(h, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    settle();
    EXPECT_EQ(entries, (QStringList{"Pin Outline", "-", "Reveal in Finder", "Delete"}));
    // The list is fetched anew on each try, because pinning changes it. The size is tested first,
    // so tiles[0] is read only when it exists.
    ASSERT_TRUE(waitFor([&] {
        const auto tiles = drafts->documentItems();
        return tiles.size() == 6 && tiles[0]->labelText() == "Reading" &&
               !tiles[0]->miniatureDocView()->itemLabels().empty() && tiles[0]->view()->alphaValue() == 1.0;
    }));
    // The pushpin is only in the displayed label; labelText() stays the plain name.
    EXPECT_EQ(drafts->documentItems()[0]->displayedLabel(), QString::fromUtf8("\U0001F4CC Reading"));
    settle();
    h->grab().toImage().save(QStringLiteral(KQ_SHELL_SCREENSHOT_DIR "/home-window-pinned.png"));
}

}  // namespace
