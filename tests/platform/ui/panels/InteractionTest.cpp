/*
 * Runs alerts and the save, open and print panels without a user. A test queues answers with the
 * interaction broker, runs a panel modally or as a sheet, and then compares the response with the
 * expected one and the broker's record with what the panel was given. Modal calls return the
 * response directly, while sheets deliver it through a completion that needs the main run loop to
 * turn. The save and open panels also run through tables of cases.
 */
#include "platform/core/base/Log.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/panels/OpenPanel.h"
#include "platform/ui/panels/PrintPanel.h"
#include "platform/ui/panels/SavePanel.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Window.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The broker is shared by the whole process, so it is reset on both sides of a test. Otherwise a
// left-over answer would go to the next question and old records would spoil the counts.
class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override { broker.resetForTesting(); }
    void TearDown() override { broker.resetForTesting(); }
    InteractionBroker& broker = InteractionBroker::shared();
};

// The order of the buttons matters: Convert has index 0 and Cancel index 1, and the scripted
// answers and expected return codes depend on it.
AlertPtr conversionAlert()
{
    auto alert = std::make_shared<Alert>();
    alert->setAlertStyle(AlertStyle::Informational);
    alert->setMessageText(QStringLiteral("Convert the document?"));
    alert->setInformativeText(QStringLiteral("It will be saved in the new format."));
    alert->addButtonWithTitle(QStringLiteral("Convert"));
    alert->addButtonWithTitle(QStringLiteral("Cancel"));
    return alert;
}

TEST_F(InteractionTest, ScriptedAlertsAnswerInOrderAndAreRecorded)
{
    // An answer can name a button by index or by title. Index 1 is Cancel, hence the second return
    // code, and the title Convert leads to the first.
    broker.script({InteractionAnswer::button(1), InteractionAnswer::buttonTitled(QStringLiteral("Convert"))});
    EXPECT_EQ(conversionAlert()->runModal(), Alert::SecondButtonReturn);
    EXPECT_EQ(conversionAlert()->runModal(), Alert::FirstButtonReturn);
    ASSERT_EQ(broker.countOf(InteractionKind::Alert), 2);
    const InteractionRequest& shown = broker.records()[0];
    EXPECT_EQ(shown["messageText"], Value("Convert the document?"));
    EXPECT_EQ(shown["informativeText"], Value("It will be saved in the new format."));
    EXPECT_EQ(shown["buttons"], Value(Array{QStringLiteral("Convert"), QStringLiteral("Cancel")}));
    EXPECT_EQ(shown["alertStyle"], Value(int(AlertStyle::Informational)));
    EXPECT_FALSE(shown.unscripted);
}

TEST_F(InteractionTest, AnAlertWithoutButtonsGetsOKAndUnscriptedQuestionsTheDefault)
{
    auto alert = std::make_shared<Alert>();
    alert->setMessageText(QStringLiteral("File conversion failed"));
    // Nothing is scripted, so the alert falls back to its first button, here the OK it was given
    // for want of any other.
    EXPECT_EQ(alert->runModal(), Alert::FirstButtonReturn);
    EXPECT_EQ(broker.lastRecord()->details.value("buttons"), Value(Array{QStringLiteral("OK")}));
    EXPECT_TRUE(broker.lastRecord()->unscripted);
    // The fallback for a save panel is to cancel. This runs last because it would replace the
    // alert as the last record.
    EXPECT_EQ(SavePanel::savePanel()->runModal(), SavePanel::ModalResponseCancel);
}

TEST_F(InteractionTest, SheetCompletionsRunLaterAsTheirOwnEvent)
{
    Application::sharedApplication().resetForTesting();
    auto window = std::make_shared<Window>(Rect(0, 0, 100, 100), WindowStyleMask::Titled);
    broker.script(InteractionAnswer::button(0));
    long response = 0;
    // The completion writes to a local by reference, so the run loop has to be drained before this
    // test returns.
    conversionAlert()->beginSheetModalForWindow_completionHandler(window, [&](long r) { response = r; });
    // Still the initial value: the question is already answered and recorded, but the completion
    // waits for the run loop.
    EXPECT_EQ(response, 0);
    EXPECT_TRUE(broker.lastRecord()->sheet);
    EXPECT_EQ(broker.lastRecord()->windowNumber, window->windowNumber());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(response, Alert::FirstButtonReturn);
    // A sheet with no completion is fine too.
    broker.script(InteractionAnswer::button(1));
    conversionAlert()->beginSheetModalForWindow_completionHandler(window, nullptr);
    // Drains the sheet's pending work before the application is reset.
    RunLoop::main().runUntilIdle();
    Application::sharedApplication().resetForTesting();
}

// One row of the save panel table. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct SaveCase {
    const char* name;
    InteractionAnswer answer;
    long response;
    QString path;  // empty: no URL
};

// Adds the table parameter to the plain fixture, so the broker is reset around every row as well.
class SavePanelTest : public InteractionTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavePanelTest, ConfirmingGivesALocationWithAnAllowedExtension)
{
    auto panel = SavePanel::savePanel();
    panel->setAllowedFileTypes({QStringLiteral("com.vantremoor.kq2doc")});
    panel->setDirectoryURL(Url::fileURLWithPath(QStringLiteral("/home/u/Documents"), true));
    panel->setNameFieldStringValue(QStringLiteral("Plans"));
    panel->setPrompt(QStringLiteral("Convert"));
    broker.script(GetParam().answer);
    EXPECT_EQ(panel->runModal(), GetParam().response);
    // A cancelled panel reports no URL at all, although a directory and a name were set
    // beforehand.
    if (GetParam().path.isEmpty())
        EXPECT_EQ(panel->URL(), std::nullopt);
    else
        EXPECT_EQ(panel->URL()->path(), GetParam().path);
    // These hold for the cancelled row too, since the record describes what was shown. The name is
    // recorded as typed, without the extension.
    EXPECT_EQ(broker.lastRecord()->details.value("prompt"), Value("Convert"));
    EXPECT_EQ(broker.lastRecord()->details.value("nameFieldStringValue"), Value("Plans"));
}

// A plain OK joins directory and name field and adds the extension. An allowed extension is
// accepted in capitals and left as it is. Another extension is kept and the allowed one added
// after it, so x.txt becomes x.txt.kq2doc.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavePanelTest,
    ::testing::Values(
        SaveCase{"NameField", InteractionAnswer::ok(), 1, "/home/u/Documents/Plans.kq2doc"},
        SaveCase{"ChosenWithExtension", InteractionAnswer::ok({Url::fileURLWithPath("/tmp/x.KQ2DOC")}), 1, "/tmp/x.KQ2DOC"},
        SaveCase{"ChosenWithoutExtension", InteractionAnswer::ok({Url::fileURLWithPath("/tmp/x.txt")}), 1,
                 "/tmp/x.txt.kq2doc"},
        SaveCase{"Cancelled", InteractionAnswer::cancel(), 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionTest, SavePanelAnswersSetTheAccessoryCheckbox)
{
    auto panel = SavePanel::savePanel();
    // No target and no action: the test needs only the state of the box, which the scripted answer
    // switches on.
    auto box = Button::checkboxWithTitle_target_action(QStringLiteral("Keep updating this OPML file"), nullptr, {});
    panel->setAccessoryView(box);
    panel->setNameFieldStringValue(QStringLiteral("out.opml"));
    panel->setDirectoryURL(Url::fileURLWithPath(QStringLiteral("/tmp"), true));
    broker.script(InteractionAnswer::ok().withAccessoryState(ControlStateValue::On));
    // Differs from both the OK and the cancel response, so a completion that never ran would show
    // up.
    long response = -1;
    panel->beginSheetModalForWindow_completionHandler(nullptr, [&](long r) { response = r; });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(response, SavePanel::ModalResponseOK);
    EXPECT_EQ(box->state(), ControlStateValue::On);
    EXPECT_EQ(broker.lastRecord()->details.value("hasAccessoryView"), Value(true));
}

// One row of the open panel table: what the scripted user picks, and what the panel should report
// after applying its rules.
struct OpenCase {
    const char* name;
    bool multiple;
    std::vector<QString> chosen;
    long response;
    std::vector<QString> urls;
};

class OpenPanelTest : public InteractionTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenPanelTest, ChosenURLsKeepTheirOrderAndTheAllowedTypes)
{
    const OpenCase& c = GetParam();
    auto panel = OpenPanel::openPanel();
    panel->setAllowsMultipleSelection(c.multiple);
    panel->setAllowedFileTypes({"png", "jpg", "jpeg", "gif", "bmp", "tiff", "heic"});
    std::vector<Url> chosen;
    for (const auto& p : c.chosen)
        chosen.push_back(Url::fileURLWithPath(p));
    broker.script(InteractionAnswer::ok(chosen));
    EXPECT_EQ(panel->runModal(), c.response);
    std::vector<QString> paths;
    for (const auto& u : panel->URLs())
        paths.push_back(u.path());
    // Comparing whole vectors checks the order as well as the content.
    EXPECT_EQ(paths, c.urls);
    EXPECT_EQ(broker.lastRecord()->kind, InteractionKind::OpenPanel);
}

// Types are matched without regard to case, so a.JPG passes as jpg. Files of other types drop out
// and the rest keep their order. If none remain, the scripted OK turns into response 0 with no
// URLs.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenPanelTest,
    ::testing::Values(OpenCase{"ChosenOrder", true, {"/b.png", "/a.JPG", "/c.gif"}, 1, {"/b.png", "/a.JPG", "/c.gif"}},
                      OpenCase{"OtherTypesCannotBeChosen", true, {"/n.txt", "/p.png"}, 1, {"/p.png"}},
                      OpenCase{"SingleSelectionTakesTheFirst", false, {"/b.png", "/a.png"}, 1, {"/b.png"}},
                      OpenCase{"NothingAllowedIsACancel", true, {"/n.txt"}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionTest, PrintPanelsAreAskedAndRecordedLikeTheRest)
{
    auto panel = PrintPanel::printPanel();
    panel->setJobTitle(QStringLiteral("Plans"));
    // The first answer serves the modal run and the second the sheet.
    broker.script({InteractionAnswer::ok(), InteractionAnswer::cancel()});
    EXPECT_EQ(panel->runModal(), PrintPanel::OK);
    long response = -1;
    panel->beginSheetModalForWindow_completionHandler(nullptr, [&](long r) { response = r; });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(response, PrintPanel::Cancel);
    EXPECT_EQ(broker.countOf(InteractionKind::PrintPanel), 2);
    EXPECT_EQ(broker.records()[0]["jobTitle"], Value("Plans"));
    // Both ways of asking used up exactly one answer each.
    EXPECT_EQ(broker.pendingAnswerCount(), 0);
}

}  // namespace
