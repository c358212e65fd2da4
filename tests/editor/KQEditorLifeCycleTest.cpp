/*
 * Checks how an editor takes its defaults from the preferences, makes its components, reports that
 * it is loading and lets go of everything on cleanup. Each test makes its own editor and calls
 * view(), after which the outline holds a first item. Preferences and services have to be in place
 * before view(), because that is when they take effect.
 */
#include "EditorFixture.h"
#include "RecordingServices.h"

#include "foundation/KQAppPrefsController.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace {

TEST(EditorDefaults, ZoomFactorFromTheDefaultZoom)
{
    // The factor is not always the zoom divided by 100: 110 gives 15/14, about 1.071, while 150
    // gives exactly 1.5. A zoom of 0 falls back to 1 instead of shrinking the text to nothing.
    const std::pair<qint32, float> cases[] = {{100, 1.0f}, {150, 1.5f}, {110, 15.0f / 14.0f}, {0, 1.0f}};
    for (const auto& [zoom, factor] : cases) {
        KQAppPrefsController prefs;
        prefs.setPrefInt(zoom, QStringLiteral("editorDefaultZoom"));
        // Saved before the editor is made, so that the editor finds this case's value and not the
        // one of the case before.
        prefs.writePrefsToDisk();
        auto editor = KQEditorViewController::make();
        editor->view();
        EXPECT_EQ(editor->textSizeZoomfactor(), factor) << zoom;
    }
}

TEST(EditorDefaults, FlagsFromThePreferences)
{
    KQAppPrefsController prefs;
    prefs.setPrefBool(true, QStringLiteral("defaultEnableCheckboxes"));
    prefs.setPrefBool(true, QStringLiteral("editorShowCategoryNameLabels"));
    prefs.setPrefBool(true, QStringLiteral("editorHighContrastNotes"));
    // This flag is set to false while the others are true, so an editor that ignored the
    // preferences and switched everything on would fail.
    prefs.setPrefBool(false, QStringLiteral("fullscreenClock"));
    prefs.writePrefsToDisk();
    auto editor = KQEditorViewController::make();
    editor->view();
    EXPECT_TRUE(editor->checkBoxesShown());
    EXPECT_TRUE(editor->showCategoryNameLabel());
    EXPECT_TRUE(editor->useHighContrastNotes());
    EXPECT_FALSE(editor->showFullscreenClock());
    // The checkbox setting must also reach the first item, which is created while the view is
    // being prepared.
    EXPECT_TRUE(editor->itemAtIndex(0)->checkboxShown());
}

TEST(EditorLifeCycle, PreparingCreatesTheComponentsAndRecountsOnceTheItemExists)
{
    // The list is shared between the test and the recording services, so calls made later by the
    // components still land in it.
    auto calls = std::make_shared<QStringList>();
    auto editor = KQEditorViewController::make();
    editor->setServices(recordingServices(calls));
    editor->view();
    // The order is part of the check: the statistics are updated after both components exist, and
    // once only.
    EXPECT_EQ(*calls, QStringList({"menu: made", "menu: updateMenuBarForDocument", "stats: made",
                                   "stats: updateAllStats"}));
    calls->clear();
    editor->invalidateTimers();
    EXPECT_EQ(*calls, QStringList({"stats: invalidateTimer"}));
}

TEST(EditorLifeCycle, WithoutComponentsEverythingStillWorks)
{
    auto editor = KQEditorViewController::make();
    editor->view();
    editor->invalidateTimers();
    EXPECT_EQ(editor->menuController(), nullptr);
    EXPECT_FALSE(editor->performEditorOperation(nullptr));
}

TEST(EditorLifeCycle, LoadingDataWhileTheMaskCoversTheWindowContent)
{
    auto editor = KQEditorViewController::make();
    editor->view();
    EXPECT_FALSE(editor->editorIsLoadingData());
    // Three steps to the loading state: no mask, a mask that is set but in no window, and a mask
    // inside the content view. Only the last counts as loading, and taking the mask out ends it.
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 400, 300}, 0u);
    editor->setDocWindow(window);
    auto mask = std::make_shared<platform::View>();
    editor->setActivityIndicatorMaskView(mask);
    EXPECT_FALSE(editor->editorIsLoadingData());
    window->contentView()->addSubview(mask);
    EXPECT_TRUE(editor->editorIsLoadingData());
    mask->removeFromSuperview();
    EXPECT_FALSE(editor->editorIsLoadingData());
}

TEST(EditorLifeCycle, CleaningUpEndsReadiness)
{
    auto editor = KQEditorViewController::make();
    editor->view();
    EXPECT_TRUE(editor->readyToDisplayEditor());
    // Cleaning up goes further than clearing the flag: the items and the table view are gone too,
    // so callers must expect null from editorTableView() afterwards.
    editor->cleanUp();
    EXPECT_FALSE(editor->readyToDisplayEditor());
    EXPECT_EQ(editor->getItemCount(), 0);
    EXPECT_EQ(editor->editorTableView(), nullptr);
}

TEST(EditorLifeCycle, EveryItemCarriesTheEditorsUuid)
{
    auto editor = KQEditorViewController::make();
    auto other = KQEditorViewController::make();
    editor->view();
    // 36 characters is the usual UUID text form, 32 hex digits and 4 hyphens, without braces.
    EXPECT_EQ(editor->uuid().size(), 36);
    EXPECT_NE(editor->uuid(), other->uuid());
    // Since editors have different UUIDs, the part after the "@" keeps items of two editors apart.
    EXPECT_TRUE(editor->itemAtIndex(0)->globalUuid().endsWith(QStringLiteral("@") + editor->uuid()));
}

}  // namespace
