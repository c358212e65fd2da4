/*
 * Checks that theme preview tiles hold real outline items, that these show the sample texts, notes
 * and checks read-only, and that their colours follow the tile's theme. The fixture installs the
 * virtual clock and the outline-backed sample kind before a test makes its tiles. One test builds
 * a tile directly and compares it with themePreviewSamples; the other asks a theme selector for
 * tiles by name and compares them with the theme's own record. Both reach the items through
 * itemOf.
 */
#include "editor/KQThemePreviewOutlineItem.h"
#include "foundation/KQThemesRepository.h"
#include "foundation/ui/KQThemePreviewView.h"
#include "foundation/ui/KQThemeSelectorViewController.h"
#include "foundation/ui/KQThemedBackView.h"
#include "items/KQCheckboxButton.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"

#include "foundation/KQColorHelper.h"
#include "platform/core/runtime/Clock.h"

#include "tests/foundation/ui/ThemePreviewSamples.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::Rect;

namespace {

Color hex(const char* text)
{
    return KQColorHelper::colorFromHexadecimalValue(QString::fromLatin1(text));
}

// Gives null when the tile's entry is of another kind than KQThemePreviewOutlineItem, which the
// first test turns into a failure before it touches the item.
KQItemViewControllerPtr itemOf(const KQThemePreviewViewPtr& tile, size_t i)
{
    auto sample = std::dynamic_pointer_cast<KQThemePreviewOutlineItem>(tile->items()[i]);
    return sample ? sample->item() : nullptr;
}

class KQThemePreviewOutlineItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::VirtualClock::install();
        // Has to come before a tile is made, since itemOf finds an item only in entries of this
        // kind.
        KQThemePreviewOutlineItem::install();
    }
};

TEST_F(KQThemePreviewOutlineItemTest, TilesShowThreeRealItemsReadOnlyWithNoteAndChecks)
{
    auto tile = KQThemePreviewView::make(Rect(0, 0, 320, 160));
    const auto& expected = themePreviewSamples;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto item = itemOf(tile, i);
        ASSERT_TRUE(item);
        // The item works without an editor, while its view sits directly in the tile's content
        // view.
        EXPECT_EQ(item->editor(), nullptr);
        EXPECT_EQ(item->itemView()->superview(), tile->previewContentView());
        EXPECT_EQ(item->getItemString(), QString::fromLatin1(expected[i].text));
        EXPECT_EQ(item->getLayerIndex(), expected[i].level);
        EXPECT_FALSE(item->textView()->isEditable());
        EXPECT_FALSE(item->textView()->isSelectable());
        EXPECT_TRUE(item->checkboxShown());
        EXPECT_FALSE(item->btnCheckbox()->isHidden());
        EXPECT_EQ(item->isChecked(), expected[i].checked);
        // A null note in a sample means the item must have no note at all, so its note text and
        // notes view are looked at only for the others.
        EXPECT_EQ(item->hasNote(), expected[i].note != nullptr);
        if (expected[i].note) {
            EXPECT_EQ(item->getNoteString(), QString::fromLatin1(expected[i].note));
            EXPECT_FALSE(item->notesTextView()->isEditable());
            EXPECT_FALSE(item->notesTextView()->isSelectable());
        }
    }
    // Deeper levels stand further in.
    EXPECT_LT(itemOf(tile, 0)->indentationForLayer(0), itemOf(tile, 1)->indentationForLayer(1));
    // The button keeps a checked state of its own, so it is compared as well as the item's
    // isChecked above.
    EXPECT_TRUE(itemOf(tile, 2)->btnCheckbox()->currentlyChecked());
}

TEST_F(KQThemePreviewOutlineItemTest, ADarkTileDrawsWhiteTextOnDarkWithTheOddRowColourInTheMiddle)
{
    auto selector = KQThemeSelectorViewController::make();
    selector->view();
    // The accent and odd-row colours expected below are read from this record and so follow the
    // theme if it changes, while the #212121 background is fixed in the test. The theme must
    // exist, as the result is dereferenced at once.
    const platform::Dictionary& solar = *KQThemesRepository::themeNamed(QStringLiteral("Solar"));
    auto tile = selector->themePreviewForThemeName(QStringLiteral("Solar"));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->previewContentView()->backgroundColor(), hex("#212121"));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto item = itemOf(tile, i);
        EXPECT_EQ(item->currentTheme(), KQThemeKindDark);
        EXPECT_EQ(item->currentAccentColor(), *solar.value(QStringLiteral("accentColor")).as<Color>());
        EXPECT_EQ(item->textView()->textColor(), Color::whiteColor());
        // Rows count from 0, so the middle one is the odd row; the outer two must report no colour
        // of their own rather than the tile's.
        if (i == 1)
            EXPECT_EQ(item->backgroundColor(), *solar.value(QStringLiteral("oddRowBackground")).as<Color>());
        else
            EXPECT_EQ(item->backgroundColor(), std::nullopt);
    }

    // A light theme keeps black text, and its see-through odd-row colour
    // leaves the middle row without a background of its own.
    auto light = selector->themePreviewForThemeName(QStringLiteral("Minimal light"));
    EXPECT_EQ(itemOf(light, 0)->textView()->textColor(), Color::blackColor());
    EXPECT_EQ(itemOf(light, 1)->backgroundColor(), std::nullopt);
    EXPECT_EQ(light->previewContentView()->backgroundColor(), Color::whiteColor());
}

}  // namespace
