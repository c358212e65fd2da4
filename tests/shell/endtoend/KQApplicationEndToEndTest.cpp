// The whole application through the desktop host: started as the program
// starts it, driven by Qt key and mouse events and answered dialogs.
#include "documents/KQDocument.h"
#include "documents/KQDocumentController.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "host/qt/HostMenuBar.h"
#include "host/qt/HostWindow.h"
#include "host/qt/QtHost.h"
#include "host/qt/QtInteractionPresenter.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/core/runtime/UserDefaultsStore.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"
#include "shell/KQApplicationDelegate.h"
#include "tests/host/qt/Screenshots.h"
#include "tests/shell/OutlineReading.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the application inside the test process. SetUp redirects its folders and starts the host,
// each test then calls launch itself, and TearDown closes what was opened and resets the shared
// application object, so that the next test can launch again.
class KQApplicationEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A home of its own: the defaults live in a file under XDG_CONFIG_HOME
        // like the program's, so recent documents survive as they would.
        home = kqtest::makeTemporaryFolder();
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = home + QLatin1Char('/') + QString::fromLatin1(var).toLower();
            QDir().mkpath(dir);
            // The old value has to be read before qputenv replaces it; TearDown writes it back.
            saved.emplace_back(var, qgetenv(var));
            qputenv(var, dir.toLocal8Bit());
        }
        // This comes after the loop because the default path depends on XDG_CONFIG_HOME, and
        // before any launch, so the application does not read or write the user's own defaults.
        platform::UserDefaults::standardUserDefaults().setStore(
            std::make_unique<platform::FileDefaultsStore>(platform::FileDefaultsStore::defaultPath()));
        host::QtHost::start();
    }
    void TearDown() override
    {
        // Cleared first, so that a dialog shown while documents close does not get an answer meant
        // for the test.
        host::QtInteractionPresenter::setDialogShownHook(nullptr);
        // The delegate is null if the test ended before launch. The loop walks a copy of the list,
        // since closing a document takes it out of the original.
        if (launched.delegate)
            for (const auto& d : std::vector(launched.delegate->documentController()->documents()))
                d->close();
        // Lets work put off by closing run while the host is still there to process it.
        settle();
        host::QtHost::stop();
        launched = {};
        platform::Application::sharedApplication().setMainMenu(nullptr);
        platform::Application::sharedApplication().resetForTesting();
        for (const auto& [var, value] : saved)
            qputenv(var, value);
    }

    // Shift held at launch asks for an empty outline in place of the home window.
    void launch(const QStringList& arguments)
    {
        // The flag is global, so it is set only around the launch call and reset at once;
        // otherwise Shift would seem held for the rest of the test.
        platform::Event::setCurrentModifierFlags(KQApplicationDelegate::ShiftKeyMask);
        launched = KQApplicationDelegate::launch(arguments);
        platform::Event::setCurrentModifierFlags(0);
        settle();
    }
    // The condition is never true, so this runs the event loop for the full 50 ms. It suits work
    // that has no result to wait for; where there is one, waitFor stops as soon as it appears.
    void settle() { host::QtHost::processEventsUntil([] { return false; }, 50); }
    bool waitFor(const std::function<bool()>& condition) { return host::QtHost::processEventsUntil(condition, 5000); }

    const std::vector<platform::DocumentPtr>& documents() const
    {
        return launched.delegate->documentController()->documents();
    }
    std::shared_ptr<KQDocument> document(size_t i) const
    {
        // An index past the end gives null rather than failing, so tests can poll document(0) or
        // document(1) before that document exists.
        return i < documents().size() ? std::dynamic_pointer_cast<KQDocument>(documents()[i]) : nullptr;
    }
    static std::shared_ptr<KQEditorViewController> editorOf(const std::shared_ptr<KQDocument>& d)
    {
        return outlinereading::editorOf(d);
    }
    static QStringList outline(const std::shared_ptr<KQDocument>& d) { return outlinereading::levelsAndTexts(d); }
    static host::HostWindow* hostOf(const std::shared_ptr<KQDocument>& d)
    {
        // Null is passed on at each step, for a missing document as for one without a window,
        // which lets hostOf(document(0)) serve directly as a wait condition.
        return d && d->docwindow() ? host::QtHost::hostWindowFor(d->docwindow().get()) : nullptr;
    }
    // The next dialog the application shows gets this answer.
    template <class D>
    static void answerNextDialog(std::function<void(D*)> answer)
    {
        // The hook stays set after a dialog, so a later one gets the same answer until another
        // hook replaces it or TearDown clears it. The answer is copied and runs after the caller
        // has moved on, so it should capture by value.
        host::QtInteractionPresenter::setDialogShownHook([answer](QDialog* dialog) {
            QPointer<QDialog> d = dialog;
            // The zero timer puts the answer off until the event loop runs again, instead of
            // closing the dialog from within the hook. With the dialog as context the timer is
            // dropped if the dialog is destroyed first.
            QTimer::singleShot(0, dialog, [d, answer] {
                // A dialog of another type is left unanswered, so an unexpected one makes the
                // test's wait fail instead of being accepted.
                if (auto* typed = qobject_cast<D*>(d.data()))
                    answer(typed);
            });
        });
    }
    // Chooses a menu bar entry the way a user does: the menu opens (and so
    // is filled and validated), then the entry is triggered.
    static bool chooseMenuEntry(QWidget* window, const QStringList& path)
    {
        auto* bar = window->findChild<host::HostMenuBar*>();
        if (!bar)
            return false;
        QList<QAction*> actions = bar->actions();
        // For File, Open Recent and a file name, levels 0 and 1 open a menu each and level 2
        // triggers the entry.
        for (qsizetype level = 0; level < path.size(); ++level) {
            QAction* found = nullptr;
            // The ampersand marking the shortcut letter is removed from a copy of the text, so the
            // action itself keeps it.
            for (QAction* a : actions)
                if (a->text().remove(u'&') == path[level])
                    found = a;
            if (!found || !found->isEnabled())
                return false;
            if (level == path.size() - 1) {
                found->trigger();
                return true;
            }
            QMenu* menu = found->menu();
            if (!menu)
                return false;
            // Opening is what fills and validates the menu, so its actions must be read after this
            // signal; read before, they could be missing or out of date.
            emit menu->aboutToShow();
            actions = menu->actions();
        }
        // Reached only with an empty path; otherwise the last level returns from inside the loop.
        return false;
    }

    QString home;
    // The names point at string literals, which live as long as the program, so keeping bare
    // pointers is enough.
    std::vector<std::pair<const char*, QByteArray>> saved;
    KQApplicationDelegate::Launched launched;
};

TEST_F(KQApplicationEndToEndTest, AnOutlineTypedSavedClosedAndReopenedFromTheRecentDocumentsComesBackTheSame)
{
    launch({});
    // The document can be listed before its window exists, so both are waited for.
    ASSERT_TRUE(waitFor([&] { return documents().size() == 1 && hostOf(document(0)); }))
        << "a launch with Shift held opens an untitled outline";
    auto first = document(0);
    host::HostWindow* window = hostOf(first);
    ASSERT_TRUE(window->findChild<host::HostMenuBar*>()) << "the main menu is the window's menu bar";

    auto editor = editorOf(first);
    ASSERT_TRUE(editor && !editor->outlineList().empty());
    // Puts the focus in the first item, since the keys are sent to the window as a whole and go on
    // to whatever has the focus.
    first->docwindow()->makeFirstResponder(editor->outlineList().front()->textView());
    // Up from the first item goes to the title; Return goes back to the items.
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClicks(window, QStringLiteral("Shopping"));
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClicks(window, QStringLiteral("Groceries"));
    QTest::keyClick(window, Qt::Key_Return);
    // Return adds an item at the same level and Tab moves it one level in. Groceries is therefore
    // at level 0 and Milk at 1, and Eggs and Bread stay at 1 without another Tab.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClicks(window, QStringLiteral("Milk"));
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClicks(window, QStringLiteral("Eggs"));
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClicks(window, QStringLiteral("Bread"));
    settle();
    screenshots::save(window->grab().toImage(), QStringLiteral(KQ_ENDTOEND_SCREENSHOT_DIR), QStringLiteral("typed-outline"), 1);
    // Each entry is the level, a colon and the text. The list is kept to compare with the reopened
    // outline; the title is not part of it and is checked apart.
    const QStringList typed = outline(first);
    EXPECT_EQ(typed, (QStringList{QStringLiteral("0:Groceries"), QStringLiteral("1:Milk"), QStringLiteral("1:Eggs"),
                                  QStringLiteral("1:Bread")}))
        << typed.join(" | ").toStdString();
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Shopping"));
    EXPECT_TRUE(first->isDocumentEdited());

    const QString folder = home + QStringLiteral("/outlines");
    QDir().mkpath(folder);
    // Set before the key press below, because the dialog may already come up while that key is
    // handled.
    answerNextDialog<QFileDialog>([folder](QFileDialog* dialog) {
        dialog->selectFile(folder + QStringLiteral("/Groceries"));
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return first->fileURL().has_value(); })) << "saved through the save dialog";
    const QString saved = first->fileURL()->path();
    // Only the folder is compared: the name was chosen without an extension, so the path is taken
    // from the document instead of being assumed.
    EXPECT_EQ(QFileInfo(saved).dir().absolutePath(), QDir(folder).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(first->isDocumentEdited());

    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return documents().empty(); })) << "Ctrl+W closes the saved outline without asking";
    // Drops the test's own reference to the closed document, so what is compared below comes from
    // the one opened again.
    first.reset();

    // "New Outline" from the launcher, then the recent documents of its menu bar.
    auto launcherMenu = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().dockMenu());
    ASSERT_TRUE(launcherMenu && launcherMenu->performActionForItemAtIndex(0));
    // The menu bar belongs to a window, and the only one was just closed, so a new outline is
    // needed before File can be reached.
    ASSERT_TRUE(waitFor([&] { return documents().size() == 1 && hostOf(document(0)); }));
    ASSERT_TRUE(chooseMenuEntry(hostOf(document(0)), {"File", "Open Recent", QFileInfo(saved).fileName()}));
    ASSERT_TRUE(waitFor([&] { return documents().size() == 2; }));
    // The new outline stays at index 0 and the reopened file is added after it.
    auto reopened = document(1);
    ASSERT_TRUE(reopened->fileURL());
    EXPECT_EQ(reopened->fileURL()->path(), saved);
    EXPECT_EQ(outline(reopened), typed);
    ASSERT_TRUE(editorOf(reopened));
    EXPECT_EQ(editorOf(reopened)->getTitle(), QStringLiteral("Shopping"));
    EXPECT_FALSE(reopened->isDocumentEdited());
}

TEST_F(KQApplicationEndToEndTest, ASampleOutlineOpensThroughTheOpenDialog)
{
    launch({});
    ASSERT_TRUE(waitFor([&] { return documents().size() == 1 && hostOf(document(0)); }));
    const QString sample = QStringLiteral(KQ_TEST_DATA_DIR "/documents/plan.kqdoc");
    answerNextDialog<QFileDialog>([sample](QFileDialog* dialog) {
        dialog->selectFile(sample);
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(hostOf(document(0)), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return documents().size() == 2 && hostOf(document(1)); }));
    EXPECT_EQ(outline(document(1)), QStringList({"0:Item 0", "1:Item 1", "2:Item 2", "0:Item 3"}));
    // The display name leaves out the folder and the extension: plan.kqdoc shows as "plan".
    EXPECT_EQ(document(1)->displayName(), QString("plan"));
}

TEST_F(KQApplicationEndToEndTest, AURLOnTheCommandLineOpensAnUntitledOutlineWithItsItem)
{
    launch({QStringLiteral("kqoutline://?action=createDocFromURLData&itemText0=Milk")});
    ASSERT_TRUE(waitFor([&] { return documents().size() == 1 && hostOf(document(0)); }));
    auto d = document(0);
    EXPECT_EQ(outline(d), QStringList({"0:Milk"}));
    // The outline has content but no file behind it, so it must count as edited, or closing it
    // could lose the item without a question.
    EXPECT_FALSE(d->fileURL());
    EXPECT_TRUE(d->isDocumentEdited());

    host::HostWindow* window = hostOf(d);
    ASSERT_TRUE(waitFor([&] { return window->isVisible(); }));
    settle();
    // Taken before the File menu pops up, so the menu cannot cover the pixels counted at the end.
    const QImage image = window->grab().toImage();
    screenshots::save(image, QStringLiteral(KQ_ENDTOEND_SCREENSHOT_DIR), QStringLiteral("url-outline"), 1);
    auto* bar = window->findChild<host::HostMenuBar*>();
    ASSERT_TRUE(bar);
    QStringList menus;
    for (QAction* a : bar->actions())
        menus << a->text().remove(u'&');
    EXPECT_EQ(menus, QStringList({"Kelquor", "File", "Edit", "Item", "Outline", "Categories", "Checkboxes", "View",
                                  "Window", "Help"}));
    // The File menu as it opens: filled from the main menu and validated
    // for the key outline.
    QAction* fileAction = nullptr;
    for (QAction* a : bar->actions())
        if (a->text().remove(u'&') == QLatin1String("File"))
            fileAction = a;
    ASSERT_TRUE(fileAction && fileAction->menu());
    QMenu* fileMenu = fileAction->menu();
    emit fileMenu->aboutToShow();
    // popup() returns at once, whereas exec() would hold the test until the menu closed. The menu
    // is placed 40 pixels in, just under the bar.
    fileMenu->popup(window->mapToGlobal(QPoint(40, bar->height())));
    ASSERT_TRUE(waitFor([&] { return fileMenu->isVisible(); }));
    settle();
    screenshots::save(fileMenu->grab().toImage(), QStringLiteral(KQ_ENDTOEND_SCREENSHOT_DIR), QStringLiteral("file-menu"), 1);
    auto entry = [fileMenu](const QString& title) -> QAction* {
        for (QAction* a : fileMenu->actions())
            if (a->text().remove(u'&') == title)
                return a;
        return nullptr;
    };
    // entry gives null for a title it does not find, so all four are checked before any is
    // dereferenced.
    ASSERT_TRUE(entry("Save") && entry("Close") && entry("Open Recent") && entry("New Outline"));
    EXPECT_TRUE(entry("Save")->isEnabled());
    EXPECT_TRUE(entry("Close")->isEnabled());
    EXPECT_EQ(entry("Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    fileMenu->hide();

    // The one item's text shows as dark pixels in its row, below the menu
    // bar and the title-bar strip; the rest of the outline is empty.
    auto darkPixels = [&image](QRect r) {
        int dark = 0;
        // Clipping keeps pixel() within the image. A rectangle wholly outside becomes empty, with
        // its bottom above its top, so the loops do not run and the count is 0.
        r = r.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    auto text = editorOf(d)->outlineList().front()->textView();
    // The text view's bounds go to window coordinates first, then to those of the host widget, and
    // are rounded outwards to whole pixels. They are used on the image unscaled, so one widget
    // unit has to be one image pixel.
    const QRect row = window->toWidget(text->convertRect_toView(text->bounds(), nullptr)).toAlignedRect();
    EXPECT_GT(row.top(), bar->height());
    EXPECT_GT(darkPixels(row), 20) << "the word Milk is drawn in its row";
    EXPECT_EQ(darkPixels(QRect(0, row.bottom() + 10, image.width(), image.height() - row.bottom() - 40)), 0);
}

}  // namespace
