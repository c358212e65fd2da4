#include "tests/host/qt/HostFixture.h"

#include "FakeAccessoriesEditor.h"
#include "ScreenshotPixels.h"
#include "accessories/KQCategoriesSymbolTextView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/drawing/ColorBridge.h"

#include <QImage>

namespace {

using platform::Point;
using platform::Rect;

class CategoryBarScreenshotTest : public HostFixture {};

}  // namespace

// A plain window holds the bar at its bottom right, as the editor places it.
TEST_F(CategoryBarScreenshotTest, FiveCategoriesInTheirColours)
{
    auto w = showWindow(Rect(100, 200, 500, 60), QStringLiteral("Categories"));
    auto editor = std::make_shared<FakeAccessoriesEditor>();
    auto categories = KQCategoriesViewController::make();
    categories->setEditor(editor);
    editor->categories = categories;
    const auto bar = categories->view();
    bar->setFrame(Rect(500 - 400, 1, 400, 20));
    w->contentView()->addSubview(bar);
    for (const char* name : {"Home", "Work", "Errands", "Reading", "Someday"})
        ASSERT_GE(categories->addCategoryNamed(QString::fromLatin1(name)), 0);
    w->contentView()->setNeedsDisplay(true);
    settle();

    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage image = h->grab().toImage();
    image.save(QStringLiteral(KQ_ACCESSORIES_SCREENSHOT_DIR "/category-bar.png"));

    ASSERT_EQ(categories->categoriesSymbolArray().size(), 5u);
    for (const auto& chip : categories->categoriesSymbolArray()) {
        const Rect frame = chip->convertRect_toView(chip->bounds(), nullptr);
        const QColor fill = platform::ColorBridge::toQColor(chip->backgroundColor());
        // Near the left edge, inside the rounded corners and clear of the
        // centred text, the chip shows its category's colour.
        const Point inside{frame.origin.x + 3, frame.origin.y + frame.height() / 2};
        EXPECT_TRUE(near(pixelAt(image, h, inside), fill))
            << chip->string().toStdString() << ": " << pixelAt(image, h, inside).name().toStdString();
        // Between two chips the window shows through.
        const Point gap{frame.origin.x - 1.5, frame.origin.y + frame.height() / 2};
        EXPECT_FALSE(near(pixelAt(image, h, gap), fill)) << chip->string().toStdString();
        // The dark text in the middle.
        bool text = false;
        for (double x = frame.origin.x + 4; x < frame.origin.x + frame.width() - 4; x += 0.5)
            text = text || qGray(pixelAt(image, h, {x, frame.origin.y + frame.height() / 2}).rgb()) <
                               qGray(fill.rgb()) - 40;
        EXPECT_TRUE(text) << chip->string().toStdString();
    }
    // The categories button's icon, grey, in the room at the right.
    const auto button = categories->categoriesButton();
    const Rect icon = button->convertRect_toView(button->bounds(), nullptr);
    bool iconDrawn = false;
    for (double x = icon.origin.x; x < icon.origin.x + icon.width(); x += 0.5)
        for (double y = icon.origin.y; y < icon.origin.y + icon.height(); y += 0.5)
            iconDrawn = iconDrawn || !near(pixelAt(image, h, {x, y}), pixelAt(image, h, {5, 10}));
    EXPECT_TRUE(iconDrawn);
    // Nothing is drawn left of the five chips.
    const Rect last = categories->categoriesSymbolArray().back()->convertRect_toView(
        categories->categoriesSymbolArray().back()->bounds(), nullptr);
    EXPECT_TRUE(near(pixelAt(image, h, {last.origin.x - 20, 10}), pixelAt(image, h, {5, 10})));
}
