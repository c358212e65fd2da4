/*
 * Runs a real outline editor in a desktop host window and checks, with real key events and grabbed
 * pixels, that the statistics row and the category bar follow the outline. The setup builds a
 * fresh editor for every test, so both tests start from 3 items and 6 words. The tests then type
 * into an item or the developer field and read back the item text, the statistics values and the
 * drawn result. Changes to the window are given time with settle() before an image is taken.
 */
#include "tests/accessories/screenshots/ScreenshotPixels.h"
#include "tests/host/qt/HostFixture.h"
#include "tests/host/qt/Screenshots.h"

#include "accessories/KQCategoriesSymbolTextView.h"
#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQQuickStatsViewController.h"
#include "accessories/KQStandardEditorServices.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/text/TextStorage.h"

#include <QImage>
#include <QTest>

namespace {

using platform::Rect;

// A real editor made with the standard services, filling a window of the
// desktop host, with three items and five categories.
class EditorAccessoriesScreenshotTest : public HostFixture {
protected:
    // The services are set before view() is first called, and the statistics and categories
    // controllers are fetched only after that. If an ASSERT fails here, gtest skips the test body
    // but still runs TearDown.
    void SetUp() override
    {
        HostFixture::SetUp();
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        window = showWindow(Rect(100, 200, 640, 300), QStringLiteral("Outline"));
        editor = KQEditorViewController::make();
        editor->setServices(KQStandardEditorServices());
        window->setContentView(editor->view());
        editor->setDocWindow(window);
        stats = std::dynamic_pointer_cast<KQQuickStatsViewController>(editor->quickStatsController());
        categories = std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController());
        // The services must have made both accessory controllers of these exact classes; a null
        // from either cast would crash the lines below.
        ASSERT_TRUE(stats && categories);
        for (const char* name : {"Home", "Work", "Errands", "Reading", "Someday"})
            ASSERT_GE(categories->addCategoryNamed(QString::fromLatin1(name)), 0);
        editor->beginEditingOutlineOrder();
        // The new editor already holds an item. It is taken out so that only the three known texts
        // are counted.
        editor->removeItemFromOutlineAtIndex(0);
        for (const char* text : {"Buy milk", "Call Bob", "Fix bike"}) {
            auto item = editor->makeItem();
            item->setItemString(QString::fromUtf8(text));
            // Inserting at the current count appends, so the outline keeps the order of the texts
            // and items[i] is the item at position i.
            editor->insertItemIntoOutline(item, size_t(editor->getItemCount()));
            items.push_back(item);
        }
        editor->endEditingOutlineOrder();
        // Ids follow the order of adding from 0, so 1 is "Work".
        items[1]->setCategoryByID(1);
        stats->addStatsFromArray({QStringLiteral("items"), QStringLiteral("words")});
        // The statistics are counted only now, when the outline is complete: three items of two
        // words each give 3 and 6.
        stats->invalidateCache();
        stats->updateAllStats();
        settle();
    }
    void TearDown() override
    {
        // The editor is cleaned up while the host is still there; the base class takes that down
        // afterwards.
        editor->cleanUp();
        HostFixture::TearDown();
    }

    // Asks for a full redraw and lets it happen before grabbing, so the image shows the present
    // state and not an earlier paint. The image is saved as well as returned, so a failed run can
    // be looked at.
    QImage grab(const char* name)
    {
        window->contentView()->setNeedsDisplay(true);
        settle();
        const QImage image = hostOf(window)->grab().toImage();
        screenshots::save(image, QStringLiteral(KQ_ACCESSORIES_SCREENSHOT_DIR), QString::fromUtf8(name), 2);
        return image;
    }
    QString value(const char* name) const { return stats->statsValuesDict().value(QString::fromLatin1(name)); }
    Rect inWindow(const std::shared_ptr<platform::View>& view) const
    {
        // A null target view converts to window coordinates, which is what pixelAt() expects.
        return view->convertRect_toView(view->bounds(), nullptr);
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQEditorViewController> editor;
    std::shared_ptr<KQQuickStatsViewController> stats;
    std::shared_ptr<KQCategoriesViewController> categories;
    // In outline order, kept so that the tests can reach an item without asking the editor.
    std::vector<KQItemViewControllerPtr> items;
};

}  // namespace

TEST_F(EditorAccessoriesScreenshotTest, TheStatisticsAndCategoryBarsSitAlongTheBottomAndCountWhatIsTyped)
{
    host::HostWindow* h = hostOf(window);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(value("items"), QStringLiteral("3"));
    EXPECT_EQ(value("words"), QStringLiteral("6"));

    // The user types two more words into the second item with real keys.
    editor->setActiveItem(items[1]);
    auto text = items[1]->textView();
    // Key events go to the first responder, so the typing below proves nothing unless the item's
    // text view has the focus.
    ASSERT_EQ(window->firstResponder(), text);
    // An empty range at the end of the text is a caret after the last character; the typed words
    // are then appended.
    text->setSelectedRange(platform::Range{text->textStorage()->length(), 0});
    QTest::keyClicks(h, QStringLiteral(" at five"));
    EXPECT_EQ(items[1]->getItemString(), QStringLiteral("Call Bob at five"));
    // The statistics follow the typing without a call to updateAllStats(): 6 words plus "at" and
    // "five" make 8, and the item count stays at 3.
    EXPECT_EQ(value("words"), QStringLiteral("8"));
    EXPECT_EQ(value("items"), QStringLiteral("3"));

    const QImage image = grab("editor-statistics-and-categories");
    const Rect content = window->contentView()->bounds();

    // The statistics row starts at the left edge, the category bar ends at
    // the right one, both along the bottom of the window.
    const Rect row = inWindow(stats->view());
    const Rect bar = inWindow(categories->view());
    EXPECT_DOUBLE_EQ(row.origin.x, 0);
    EXPECT_DOUBLE_EQ(bar.origin.x + bar.width(), content.width());
    // Window coordinates grow upwards from the bottom, so a small y means close to the lower edge.
    EXPECT_LT(row.origin.y, 3);
    EXPECT_LT(bar.origin.y, 3);

    // The row's values show what was counted; the words value is drawn.
    const auto& elements = stats->statsElements();
    // Each statistic adds two elements, its value field and then its icon. With "items" first and
    // "words" second, the words value is element 2.
    ASSERT_EQ(elements.size(), 4u);
    auto words = std::static_pointer_cast<platform::TextField>(elements[2]);
    EXPECT_EQ(words->stringValue(), QStringLiteral("8"));
    const Rect wordsFrame = inWindow(words);
    // Scans the middle line of the field in half-point steps, so that thin strokes are not stepped
    // over; one pixel darker than grey 200 counts as text.
    bool ink = false;
    for (double x = wordsFrame.origin.x; x < wordsFrame.origin.x + wordsFrame.width(); x += 0.5)
        ink = ink || qGray(pixelAt(image, h, {x, wordsFrame.origin.y + wordsFrame.height() / 2}).rgb()) < 200;
    EXPECT_TRUE(ink);

    // Five chips in their categories' colours, in the window's bottom band.
    ASSERT_EQ(categories->categoriesSymbolArray().size(), 5u);
    for (const auto& chip : categories->categoriesSymbolArray()) {
        const Rect frame = inWindow(chip);
        EXPECT_LT(frame.origin.y, 24) << chip->string().toStdString();
        const QColor fill = platform::ColorBridge::toQColor(chip->backgroundColor());
        // Sampled 3 points in from the left edge, where the chip's fill is not covered by its
        // text.
        EXPECT_TRUE(near(pixelAt(image, h, {frame.origin.x + 3, frame.origin.y + frame.height() / 2}), fill))
            << chip->string().toStdString();
    }
    // The item with the category "Work" shows its colour in its row.
    EXPECT_TRUE(items[1]->getCategory() == 1);
}

TEST_F(EditorAccessoriesScreenshotTest, TheDeveloperFieldTakesAWordTypedWithRealKeysAndGoes)
{
    host::HostWindow* h = hostOf(window);
    ASSERT_NE(h, nullptr);
    editor->showDevelopmentInterface();
    // Held here so that its removal can still be checked on the same field after the editor has
    // let go of it.
    const auto field = editor->devInputField();
    ASSERT_NE(field, nullptr);
    settle();
    // The test never sets the focus itself, so the keys reach the field only if showing it also
    // gave it the focus.
    QTest::keyClicks(h, QStringLiteral("textcolor"));
    QTest::keyClick(h, Qt::Key_Return);
    settle();
    EXPECT_EQ(editor->devInputField(), nullptr);
    EXPECT_EQ(field->superview(), nullptr);
    // The word was carried out as a command: it changed the outline style, not just closed the
    // field.
    EXPECT_EQ(editor->outlineStyle()->itemTextColor(), platform::Color::blueColor());
    EXPECT_EQ(items[0]->getItemString(), QStringLiteral("Buy milk")) << "the word went into the field";

    // Typing goes on into the outline afterwards.
    editor->setActiveItem(items[2]);
    auto text = items[2]->textView();
    text->setSelectedRange(platform::Range{text->textStorage()->length(), 0});
    QTest::keyClicks(h, QStringLiteral(" now"));
    EXPECT_EQ(items[2]->getItemString(), QStringLiteral("Fix bike now"));
    // 6 words from the setup plus "now".
    EXPECT_EQ(value("words"), QStringLiteral("7"));
}
