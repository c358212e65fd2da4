/*
 * Runs the platform's alerts, sheets and file, colour, font and print panels through the host's
 * presenter and checks both the Qt dialog that appears and the answer that comes back. A test
 * first registers its answer with answerLater and then opens the panel. The hook queues that
 * answer on Qt's event loop, so it runs while the panel is waiting, copies the dialog's settings
 * into locals and closes the dialog. Expectations on those locals come after the panel has
 * returned, or after waitFor in the case of the sheet, which doesn't block.
 */
#include "HostFixture.h"
#include "host/qt/QtInteractionPresenter.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/panels/ColorPanel.h"
#include "platform/ui/panels/FontManager.h"
#include "platform/ui/panels/FontPanel.h"
#include "platform/ui/panels/OpenPanel.h"
#include "platform/ui/panels/PrintPanel.h"
#include "platform/ui/panels/SavePanel.h"
#include "tests/support/TestEnvironment.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

using namespace platform;

namespace {

// The host's presenter answers through real dialogs; each test answers
// them from the hook, later on Qt's loop, as a user would.
class InteractionPresenterTest : public HostFixture {
protected:
    // The hook's lambda captures this fixture, so it is cleared first; left in place, a later
    // dialog would push into the shown_ of a destroyed test.
    void TearDown() override
    {
        host::QtInteractionPresenter::setDialogShownHook(nullptr);
        HostFixture::TearDown();
    }
    // Must be called before the panel opens, since the hook fires when the dialog shows. A second
    // call replaces the earlier answer, which lets one test open several dialogs in turn.
    template <typename D>
    void answerLater(std::function<void(D*)> answer)
    {
        host::QtInteractionPresenter::setDialogShownHook([this, answer](QDialog* dialog) {
            // Recorded before the type check below, so a dialog of an unexpected class still
            // leaves its name in shown_.
            shown_.push_back(dialog->metaObject()->className());
            QPointer<QDialog> d = dialog;
            // The zero-delay timer lets the hook return before the dialog is answered. Passing the
            // dialog as context drops the call if the dialog is destroyed first, and the QPointer
            // would then read null as well.
            QTimer::singleShot(0, dialog, [d, answer] {
                // A dialog that isn't a D gets no answer from here and stays open.
                if (auto* typed = qobject_cast<D*>(d.data()))
                    answer(typed);
            });
        });
    }
    // Matches the text exactly and gives null when no button has it. Callers click the result
    // unchecked, so the title must be one the test added.
    static QPushButton* buttonTitled(QMessageBox* box, const QString& title)
    {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == title)
                return qobject_cast<QPushButton*>(b);
        return nullptr;
    }

    // Class names of the dialogs in the order they were shown, one entry for each dialog.
    std::vector<QString> shown_;
};

TEST_F(InteractionPresenterTest, AlertAnswersTheButtonClicked)
{
    auto alert = std::make_shared<Alert>();
    alert->setMessageText(QStringLiteral("Do you want to save the changes?"));
    alert->setInformativeText(QStringLiteral("Your changes will be lost."));
    alert->setAlertStyle(AlertStyle::Critical);
    // The order of adding decides the return codes: Save is FirstButtonReturn, Cancel is one more,
    // Don't Save two more.
    for (const char* title : {"Save", "Cancel", "Don't Save"})
        alert->addButtonWithTitle(QString::fromLatin1(title));
    // Copies taken while the box is open; the expectations run after runModal, when the box has
    // been answered.
    struct Seen {
        QStringList leftToRight;
        QString defaultButton, escapeButton, text, informative;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    } seen;
    answerLater<QMessageBox>([&seen](QMessageBox* box) {
        const QList<QAbstractButton*> listed = box->buttons();
        std::vector<QAbstractButton*> buttons(listed.begin(), listed.end());
        // The list from buttons() needn't follow the screen, so sorting by x gives the visible
        // order. This works because the answer runs once the box has been shown and laid out.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        for (auto* b : buttons)
            seen.leftToRight << b->text();
        // Either button may be null; an empty string then makes the comparison fail instead of
        // crashing the test.
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        seen.text = box->text();
        seen.informative = box->informativeText();
        seen.icon = box->icon();
        buttonTitled(box, QStringLiteral("Cancel"))->click();
    });

    // Cancel was added second, so its index of 1 is added to the first code.
    EXPECT_EQ(alert->runModal(), Alert::FirstButtonReturn + 1);
    EXPECT_EQ(shown_, std::vector<QString>{QStringLiteral("QMessageBox")});
    // The exact reverse of the order of adding: the first button, Save, sits rightmost.
    EXPECT_EQ(seen.leftToRight, QStringList({"Don't Save", "Cancel", "Save"}));
    EXPECT_EQ(seen.defaultButton, QStringLiteral("Save"));
    // Cancel takes Escape although it is neither the first nor the last button added.
    EXPECT_EQ(seen.escapeButton, QStringLiteral("Cancel"));
    EXPECT_EQ(seen.text, QStringLiteral("Do you want to save the changes?"));
    EXPECT_EQ(seen.informative, QStringLiteral("Your changes will be lost."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

TEST_F(InteractionPresenterTest, TimersKeepFiringWhileAnAlertWaits)
{
    auto alert = std::make_shared<Alert>();
    alert->addButtonWithTitle(QStringLiteral("OK"));
    int modalTicks = 0;
    auto timer = Timer::timer(0.001, true, std::function<void()>([&] { ++modalTicks; }));
    // Added for the modal mode alone, so ticks show that the run loop was being served in that
    // mode while the alert waited.
    RunLoop::main().addTimer(timer, RunLoopMode::Modal);
    answerLater<QMessageBox>([&](QMessageBox* box) {
        // Answered only once the platform's modal run has served its timer.
        auto* poll = new QTimer(box);
        // The poll is a child of the box and ends with it. Waiting for two ticks shows that the
        // timer repeats; if modal timers stood still, the button would not be clicked and runModal
        // would go on waiting.
        QObject::connect(poll, &QTimer::timeout, box, [&modalTicks, box] {
            if (modalTicks >= 2)
                box->buttons().front()->click();
        });
        poll->start(1);
    });
    EXPECT_EQ(alert->runModal(), Alert::FirstButtonReturn);
    EXPECT_GE(modalTicks, 2);
    // The repeating timer's function refers to the local modalTicks, so it has to stop before the
    // test returns.
    timer->invalidate();
}

TEST_F(InteractionPresenterTest, SheetIsWindowModalOnItsWindow)
{
    auto window = showWindow(Rect(100, 100, 300, 200), QStringLiteral("Outline"));
    auto alert = std::make_shared<Alert>();
    alert->setMessageText(QStringLiteral("Dismiss"));
    alert->addButtonWithTitle(QStringLiteral("OK"));
    alert->addButtonWithTitle(QStringLiteral("Later"));
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    answerLater<QMessageBox>([&](QMessageBox* box) {
        parent = box->parentWidget();
        modality = box->windowModality();
        buttonTitled(box, QStringLiteral("Later"))->click();
    });
    // An empty optional tells "not answered yet" apart from any response code.
    std::optional<long> response;
    alert->beginSheetModalForWindow_completionHandler(window, [&](long r) { response = r; });
    // Starting a sheet returns at once; the completion handler can't have run, because the click
    // is still queued on the event loop.
    EXPECT_FALSE(response.has_value());
    // An assertion, since the next line dereferences the response.
    ASSERT_TRUE(waitFor([&] { return response.has_value(); }));
    EXPECT_EQ(*response, Alert::FirstButtonReturn + 1);
    EXPECT_EQ(parent, hostOf(window));
    EXPECT_EQ(modality, Qt::WindowModal);
}

TEST_F(InteractionPresenterTest, SavePanelIsAFileDialogWithTheSuggestionsAndAnswersTheChosenFile)
{
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("save"));
    auto panel = SavePanel::savePanel();
    panel->setAllowedFileTypes({QStringLiteral("opml")});
    panel->setNameFieldStringValue(QStringLiteral("Groceries.opml"));
    panel->setDirectoryURL(Url::fileURLWithPath(folder, true));
    // The defaults of native and mode are the opposite of what is expected below, so the checks
    // fail if the answer never ran.
    struct Seen {
        QString directory, selected, suffix;
        QStringList filters;
        bool native = true;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    } seen;
    answerLater<QFileDialog>([&](QFileDialog* dialog) {
        seen.directory = dialog->directory().absolutePath();
        // The call value(0) gives an empty string for an empty selection, where indexing would be
        // out of range.
        seen.selected = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        seen.suffix = dialog->defaultSuffix();
        seen.filters = dialog->nameFilters();
        seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        seen.mode = dialog->acceptMode();
        // Chosen without an extension on purpose: the default suffix "opml" has to turn "Shopping"
        // into "Shopping.opml".
        dialog->selectFile(folder + QStringLiteral("/Shopping"));
        // QFileDialog declares accept() protected, while QDialog has it public and virtual.
        // Calling through the base still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });

    ASSERT_EQ(panel->runModal(), SavePanel::ModalResponseOK);
    EXPECT_EQ(seen.directory, QDir(folder).absolutePath());
    EXPECT_EQ(seen.selected, QStringLiteral("Groceries.opml"));
    EXPECT_EQ(seen.suffix, QStringLiteral("opml"));
    ASSERT_EQ(seen.filters.size(), 1);
    // The pattern spells each letter in both cases, so "NOTES.OPML" matches as well as
    // "notes.opml", even where matching is case-sensitive.
    EXPECT_TRUE(seen.filters[0].contains(QStringLiteral("*.[oO][pP][mM][lL]"))) << seen.filters[0].toStdString();
    EXPECT_FALSE(seen.native);
    EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
    ASSERT_TRUE(panel->URL().has_value());
    EXPECT_EQ(panel->URL()->path(), QDir(folder).absolutePath() + QStringLiteral("/Shopping.opml"));
}

TEST_F(InteractionPresenterTest, CancelledSavePanelAnswersCancel)
{
    auto panel = SavePanel::savePanel();
    answerLater<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(panel->runModal(), SavePanel::ModalResponseCancel);
    // A cancelled panel leaves no URL behind, so callers must check before reading it.
    EXPECT_FALSE(panel->URL().has_value());
}

TEST_F(InteractionPresenterTest, OpenPanelModesFollowThePanel)
{
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("open"));
    const QString file = kqtest::writeFile(folder, QStringLiteral("NOTES.OPML"), "<opml/>");
    // The three switches set on the panel and the Qt file mode they should lead to.
    struct Case {
        bool multiple, files, directories;
        QFileDialog::FileMode mode;
    };
    const Case cases[] = {
        {false, true, false, QFileDialog::ExistingFile},
        {true, true, false, QFileDialog::ExistingFiles},
        {false, false, true, QFileDialog::Directory},
    };
    for (const Case& c : cases) {
        auto panel = OpenPanel::openPanel();
        panel->setAllowsMultipleSelection(c.multiple);
        panel->setCanChooseFiles(c.files);
        panel->setCanChooseDirectories(c.directories);
        panel->setAllowedFileTypes({QStringLiteral("opml")});
        panel->setDirectoryURL(Url::fileURLWithPath(folder, true));
        // AnyFile is not expected by any of the cases, so an answer that never ran can't pass as a
        // match.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        answerLater<QFileDialog>([&](QFileDialog* dialog) {
            mode = dialog->fileMode();
            // With directories alone the folder itself is selected; the other two cases select the
            // file.
            dialog->selectFile(c.directories && !c.files ? folder : file);
            static_cast<QDialog*>(dialog)->accept();
        });
        const long response = panel->runModal();
        EXPECT_EQ(mode, c.mode) << "multiple " << c.multiple << " directories " << c.directories;
        // For the directory case just the mode is checked, not the response or the URLs.
        if (c.files) {
            // A name in capitals passes the panel too.
            ASSERT_EQ(response, SavePanel::ModalResponseOK);
            // One URL even when multiple selection is allowed, because the answer selects a single
            // file.
            ASSERT_EQ(panel->URLs().size(), 1u);
            EXPECT_EQ(panel->URLs()[0].path(), file);
        }
    }
}

TEST_F(InteractionPresenterTest, ColorDialogFeedsTheColourPanel)
{
    auto panel = ColorPanel::sharedColorPanel();
    panel->setShowsAlpha(false);
    panel->setColor(Color::colorWithSRGBRed(0, 0, 1, 1));
    // Starts invalid, and alphaShown starts true, so both checks depend on the answer having run.
    QColor initial;
    bool alphaShown = true;
    answerLater<QColorDialog>([&](QColorDialog* dialog) {
        initial = dialog->currentColor();
        alphaShown = dialog->testOption(QColorDialog::ShowAlphaChannel);
        dialog->setCurrentColor(QColor(255, 128, 0));
        dialog->accept();
    });
    // The checks below follow directly, so this call has to return after the dialog was answered.
    panel->makeKeyAndOrderFront(nullptr);
    EXPECT_EQ(initial, QColor(0, 0, 255));
    EXPECT_FALSE(alphaShown);
    EXPECT_NEAR(panel->color().redComponent(), 1.0, 1e-3);
    // The panel holds components from 0 to 1: 128 of 255 is about 0.502. The tolerance of 0.001 is
    // smaller than one 8-bit step, about 0.0039, so a neighbouring value would fail.
    EXPECT_NEAR(panel->color().greenComponent(), 128 / 255.0, 1e-3);
    EXPECT_NEAR(panel->color().blueComponent(), 0.0, 1e-3);

    // Closed without choosing: the colour stays.
    answerLater<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    panel->makeKeyAndOrderFront(nullptr);
    EXPECT_NEAR(panel->color().greenComponent(), 128 / 255.0, 1e-3);
}

TEST_F(InteractionPresenterTest, FontDialogFeedsTheFontManager)
{
    auto& manager = FontManager::sharedFontManager();
    manager.setSelectedFont_isMultiple(Font::fontWithName(QStringLiteral("Liberation Serif"), 14), false);
    double initialSize = 0;
    answerLater<QFontDialog>([&](QFontDialog* dialog) {
        initialSize = dialog->currentFont().pointSizeF();
        // Family, size and weight all differ from the font set at the start, so each check below
        // shows a value taken from the dialog.
        QFont chosen(QStringLiteral("Liberation Sans"));
        chosen.setPointSizeF(18);
        chosen.setBold(true);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    FontPanel::sharedFontPanel().makeKeyAndOrderFront();
    EXPECT_DOUBLE_EQ(initialSize, 14);
    const Font chosen = manager.selectedFont();
    EXPECT_EQ(chosen.familyName(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(chosen.pointSize(), 18);
    EXPECT_TRUE(chosen.isBold());
}

TEST_F(InteractionPresenterTest, PrintPanelAnswersFromThePrintDialog)
{
    auto panel = PrintPanel::printPanel();
    for (bool accept : {true, false}) {
        // Each round replaces the hook, with accept captured by value for the queued call.
        answerLater<QPrintDialog>([accept](QPrintDialog* dialog) { accept ? dialog->accept() : dialog->reject(); });
        EXPECT_EQ(panel->runModal(), accept ? PrintPanel::OK : PrintPanel::Cancel);
    }
    // One print dialog for each run, so the second runModal asked again and didn't reuse the first
    // answer.
    EXPECT_EQ(shown_.size(), 2u);
}

}  // namespace
