/*
 * Drives the templates window, opened from the home window's add-template tile, through adding,
 * listing and removing templates, and checks both its list and the folder on disk. Panels and
 * alerts go to the shared interaction broker: a test scripts the answer before the action that
 * asks, then reads the recorded request. Files to add come from a temporary source folder, apart
 * from the templates folder that the copies land in.
 */
#include "tests/shell/ShellFixture.h"
#include "tests/shell/home/HomeFixture.h"

#include "platform/core/runtime/Dispatch.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/interaction/InteractionAnswer.h"
#include "platform/ui/tables/IndexSet.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/Window.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"
#include "shell/home/KQDocumentDrawerViewController.h"
#include "shell/home/KQHomeWindowController.h"
#include "shell/home/KQTemplateViewController.h"

#include <sys/stat.h>

namespace {

using platform::InteractionAnswer;

// The broker is shared, so it is reset for each test; otherwise answers and records from an
// earlier one would still count here.
class KQTemplateViewControllerTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        HomeFixture::clearFolders();
        broker().resetForTesting();
        source = kqtest::makeTemporaryFolder();
    }
    void TearDown() override
    {
        // Queued work is finished first, so that it doesn't run against closed windows or cleared
        // folders.
        platform::waitForIdle();
        home.close();
        // A test that stops before the tile is clicked may have no templates controller or window
        // yet.
        if (home.templatesController() && home.templatesController()->parentWindow())
            home.templatesController()->parentWindow()->close();
        HomeFixture::clearFolders();
        ShellFixture::TearDown();
    }
    static platform::InteractionBroker& broker() { return platform::InteractionBroker::shared(); }
    // The templates window as the add-template tile opens it.
    std::shared_ptr<KQTemplateViewController> openTemplates()
    {
        // The add-template tile is the last one of the create strip, behind the blank page and any
        // templates, so back() finds it however many templates there are.
        home.show();
        platform::waitForIdle();
        home.contentController()->createDocumentDrawerView()->documentItems().back()->itemViewClicked();
        return home.templatesController();
    }
    QString sourceFile(const QString& name)
    {
        return HomeFixture::writeOutline(source, name, HomeFixture::outline({"From " + name}));
    }
    static QString templatePath(const QString& name) { return HomeFixture::templatesFolder() + "/" + name; }

    KQHomeWindowController home;
    QString source;
};

TEST_F(KQTemplateViewControllerTest, TheAddTemplateTileOpensTheWindowAndDoneBringsTheHomeWindowBackWithTheNewTemplate)
{
    auto templates = openTemplates();
    ASSERT_TRUE(templates);
    ASSERT_TRUE(templates->parentWindow()->isVisible());
    EXPECT_EQ(templates->parentWindow()->title(), "Outline Templates");
    EXPECT_FALSE(home.window()->isVisible()) << "the home window made way";
    EXPECT_TRUE(templates->templateFiles().isEmpty());

    // Adding through the panel, answered with a chosen file.
    broker().script(InteractionAnswer::ok({platform::Url::fileURLWithPath(sourceFile("Weekly.Review.kq2doc"))}));
    templates->pushAdd(nullptr);
    EXPECT_EQ(broker().lastRecord()->operator[]("prompt").string(), "Add as template");
    platform::waitForIdle();
    EXPECT_EQ(templates->templateFiles(), QStringList{"Weekly.Review.kq2doc"});
    // Asks for the cell of row 0 directly, with no column. The cast isn't checked, so the cell has
    // to be a TextField.
    const auto cell = templates->tableView_viewForTableColumn_row(templates->tableView().get(), nullptr, 0);
    EXPECT_EQ(std::static_pointer_cast<platform::TextField>(cell)->stringValue(), "Weekly.Review")
        << "everything before the last full stop";

    // Done swaps the windows back. The new template then stands between the blank page and the
    // add-template tile.
    templates->pushDone(nullptr);
    EXPECT_FALSE(templates->parentWindow()->isVisible());
    ASSERT_TRUE(home.window()->isVisible());
    platform::waitForIdle();
    QStringList labels;
    for (const auto& tile : home.contentController()->createDocumentDrawerView()->documentItems())
        labels << tile->labelText();
    EXPECT_EQ(labels, (QStringList{QString::fromUtf8("Blank (\u2318N)"), "Weekly.Review", "Templates"}));
}

TEST_F(KQTemplateViewControllerTest, ANameClashIsToldAndLeavesTheFolderAsItWas)
{
    auto templates = openTemplates();
    const QString existing = HomeFixture::writeOutline(HomeFixture::templatesFolder(), "Plan.kq2doc",
                                                       HomeFixture::outline({"Original"}));
    // The two files share a name but not their content ("Original" against "From Plan.kq2doc"), so
    // an overwrite would show in the bytes.
    const QByteArray before = platform::FileSystem::readFile(existing).value_or(QByteArray());
    templates->addTemplateFromURL(platform::Url::fileURLWithPath(sourceFile("Plan.kq2doc")));
    ASSERT_EQ(broker().countOf(platform::InteractionKind::Alert), 1);
    EXPECT_TRUE(broker().lastRecord()->operator[]("messageText").string().startsWith("Another template with this file name"));
    EXPECT_EQ(platform::FileSystem::readFile(existing).value_or(QByteArray()), before);
}

TEST_F(KQTemplateViewControllerTest, CapitalisedExtensionsAreListedAndTheListIsReadAgainOnEveryShowing)
{
    auto templates = openTemplates();
    templates->addTemplateFromURL(platform::Url::fileURLWithPath(sourceFile("Loud.KQ2DOC")));
    EXPECT_EQ(templates->templateFiles(), QStringList{"Loud.KQ2DOC"});
    // Written straight into the folder, past the window. Showing the window again has to pick it
    // up, and it sorts before Loud although it came later.
    HomeFixture::writeOutline(HomeFixture::templatesFolder(), "Dropped In.kqdoc", HomeFixture::outline({"a"}));
    templates->parentWindow()->close();
    templates->showWindow();
    EXPECT_EQ(templates->templateFiles(), (QStringList{"Dropped In.kqdoc", "Loud.KQ2DOC"}));
}

TEST_F(KQTemplateViewControllerTest, RemovingAsksAndOnlyDeleteMovesTheTemplateToTheTrash)
{
    auto templates = openTemplates();
    templates->addTemplateFromURL(platform::Url::fileURLWithPath(sourceFile("Plan.kq2doc")));
    templates->pushRemove(nullptr);
    EXPECT_EQ(broker().countOf(platform::InteractionKind::Alert), 0) << "no row selected: nothing happens";

    // Selected once for both passes: the refused removal has to leave the row selected, or the
    // second pass would find nothing to remove.
    templates->tableView()->selectRowIndexes_byExtendingSelection(platform::IndexSet{0}, false);
    struct Step {
        InteractionAnswer answer;
        bool kept;
    };
    // Button 0 keeps the file and button 1 deletes it. Keeping comes first, because a delete
    // leaves no template to ask about.
    const Step steps[] = {{InteractionAnswer::button(0), true}, {InteractionAnswer::button(1), false}};
    for (const Step& step : steps) {
        broker().script(step.answer);
        templates->pushRemove(nullptr);
        const auto* asked = broker().lastRecord();
        ASSERT_TRUE(asked);
        EXPECT_EQ((*asked)["messageText"].string(), "Delete Plan.kq2doc");
        EXPECT_EQ((*asked)["informativeText"].string(), "Do you want to move the template Plan.kq2doc to the trash?");
        EXPECT_EQ(QFile::exists(templatePath("Plan.kq2doc")), step.kept);
        EXPECT_EQ(templates->templateFiles().contains("Plan.kq2doc"), step.kept);
    }
}

TEST_F(KQTemplateViewControllerTest, FailedCopiesAreReported)
{
    auto templates = openTemplates();
    // The source can't be read: nothing is copied, and the user is told.
    const QString unreadable = sourceFile("Locked.kq2doc");
    ::chmod(QFile::encodeName(unreadable).constData(), 0);
    // The permissions are put back only after both attempts, so the file stays locked while this
    // copy is tried.
    templates->addTemplateFromURL(platform::Url::fileURLWithPath(unreadable));
    templates->addTemplateFromURL(platform::Url::fileURLWithPath(source + "/Missing.kq2doc"));
    ::chmod(QFile::encodeName(unreadable).constData(), 0600);
    // The number depends on who runs the test: root ignores permission bits, so the locked file
    // may copy without an alert. The missing file fails for everyone, and as the second attempt it
    // leaves the last record.
    EXPECT_GE(broker().countOf(platform::InteractionKind::Alert), 1);
    EXPECT_EQ(broker().lastRecord()->operator[]("messageText").string(), "The template could not be added.");
    EXPECT_FALSE(QFile::exists(templatePath("Missing.kq2doc")));
}

}  // namespace
