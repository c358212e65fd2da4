/*
 * Tests what passes between a document and the editor in its window: loading an outline with its
 * title, statistics, categories and window size, applying themes, and giving the outline back. The
 * fixture builds an editor with a proxy and recording components, and load() hands it a
 * Dictionary. Loads pause to draw, so some tests time those pauses on a virtual clock or send
 * input during them. The last group gives the document a file URL and scripts the answers to the
 * questions a conversion asks. After each test the editor's stacks must be empty and its outline
 * consistent.
 */
#include "operations/OperationsFixture.h"

#include "documents/KQFileReader.h"
#include "documents/KQFileWriter.h"
#include "editor/KQTitleTextField.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQOutlineStyle.h"
#include "foundation/KQThemesRepository.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/RunLoopDriver.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/controls/ProgressIndicator.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/Event.h"
#include "tests/items/FakeItemCategories.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

using platform::Array;
using platform::Dictionary;
using platform::Value;
namespace KeyCode = platform::KeyCode;

namespace {

Dictionary itemDict(const QString& text, int level = 0)
{
    return Dictionary{{QStringLiteral("itemText"), text}, {QStringLiteral("layer"), Value::int32(level)}};
}

// Items are named I0, I1 and so on, all on layer 0. A count of 0 still gives an outlineContent
// key, with an empty array.
Dictionary outlineOf(int count)
{
    Array content;
    for (int i = 0; i < count; ++i)
        content.append(itemDict(QStringLiteral("I%1").arg(i)));
    return Dictionary{{QStringLiteral("outlineContent"), content}};
}

// What the statistics and the categories are told while a document loads.
class LoadStats : public RecordingOperationStats {
public:
    explicit LoadStats(QStringList* calls) : calls_(calls) {}
    void updateAllStats() override { *calls_ << QStringLiteral("stats: updateAllStats"); }
    void addStatsFromArray(const Value& names) override
    {
        *calls_ << QStringLiteral("stats: add %1").arg(names.array().size());
    }
    void loadDataFromDict(const Value&) override { *calls_ << QStringLiteral("stats: loadData"); }
    void invalidateCache() override { *calls_ << QStringLiteral("stats: invalidateCache"); }

private:
    // Points at the fixture's list and does not own it. The categories recorder writes to the same
    // list, so one comparison shows the order of calls across both components.
    QStringList* calls_;
};

class LoadCategories : public FakeItemCategories {
public:
    explicit LoadCategories(QStringList* calls) : calls_(calls) {}
    void setCustomCategoryColors(const Array& colors) override
    {
        *calls_ << QStringLiteral("categories: colors %1").arg(colors.size());
    }
    void loadFromCategoryArray(const Array& records) override
    {
        *calls_ << QStringLiteral("categories: load %1").arg(records.size());
        categories.assign(size_t(records.size()), Category{});
    }

private:
    QStringList* calls_;
};

// An editor on screen in its window, with its proxy, undo by event and
// recording components.
class HandOverTest : public OperationsFixture {
protected:
    // The services are set before the proxy and the views, so that the recorders are in place when
    // the editor needs its controllers. The list is cleared last, which drops whatever the setup
    // itself caused to be recorded.
    void SetUp() override
    {
        OperationsFixture::SetUp();
        editor = KQEditorViewController::make();
        KQEditorServices services;
        services.makeQuickStatsController = [this](const auto&) { return std::make_shared<LoadStats>(&calls); };
        services.makeCategoriesController = [this](const auto&) {
            return std::make_shared<LoadCategories>(&calls);
        };
        editor->setServices(services);
        proxy = KQEditorOperationsProxy::make(editor);
        editor->setOperationsProxy(proxy);
        editor->view()->setFrame(window->contentView()->bounds());
        window->contentView()->addSubview(editor->view());
        editor->setDocWindow(window);
        calls.clear();
    }

    // Both stack heights must be back at zero here, so an order change or operation that was begun
    // and not ended fails the test.
    void TearDown() override
    {
        EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        EXPECT_EQ(proxy->operationsStackHeight(), 0);
        editor->checkOutlineConsistency();
    }

    void load(const Dictionary& document)
    {
        event([&] { editor->loadEditorFromData(document); });
    }

    QStringList texts() const
    {
        QStringList result;
        for (const auto& item : editor->outlineList())
            result << item->getItemString();
        return result;
    }

    QStringList calls;
};

// Keys and menu commands that arrive while the load pauses to draw its
// progress wait until the outline is complete, and then act on it.
TEST_F(HandOverTest, InputDuringTheLoadPausesIsAppliedToTheCompleteOutline)
{
    // The starting values fail the expectations below, so a callback that never runs cannot pass
    // unnoticed.
    int itemsWhenSent = -1;
    int itemsWhenRun = -1;
    bool loadingWhenRun = true;
    // With 250 items the indicator pause lasts until 0.05 s, the pause at item 0 until 0.07 s and
    // the one at item 100 until 0.09 s. At 0.08 s the load is therefore in the pause at item 100,
    // with the outline partly built.
    platform::RunLoop::main().performAfterDelay(0.08, [&] {
        itemsWhenSent = editor->getItemCount();
        window->sendEvent(platform::Event::key(KeyCode::Return, QStringLiteral("\r")));
        // Queued after the key press, so it must run after Return has been handled: it then counts
        // 250 loaded items plus the new one.
        platform::RunLoop::main().deliverInput([&] {
            itemsWhenRun = editor->getItemCount();
            loadingWhenRun = editor->editorIsLoadingData();
            editor->shiftLayerOfSelected(true);
        });
    });
    load(outlineOf(250));
    EXPECT_GT(itemsWhenSent, 1);
    EXPECT_LT(itemsWhenSent, 250);
    EXPECT_EQ(itemsWhenRun, 251);
    EXPECT_FALSE(loadingWhenRun);
    // Return added an item after the first one of the complete outline, and
    // the menu's indent then acted on that new item.
    ASSERT_EQ(editor->getItemCount(), 251);
    EXPECT_EQ(texts().mid(0, 3), QStringList({"I0", "", "I1"}));
    EXPECT_EQ(texts().back(), QStringLiteral("I249"));
    EXPECT_EQ(editor->effectiveActiveItem(), editor->itemAtIndex(1));
    EXPECT_EQ(editor->itemAtIndex(1)->layer(), 1);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Increase Level"));
    // The first undo takes back the indent, the second the added item, which brings the count back
    // to 250.
    undoStep();
    undoStep();
    EXPECT_EQ(editor->getItemCount(), 250);
}

// The pauses let the window draw; headless they take their time on the
// virtual clock: 0.05 s once the indicator is up, 0.02 s every 100 items.
TEST_F(HandOverTest, TheIndicatorAboveTwoHundredItemsAndThePausesOnTheClock)
{
    struct Case {
        int items;
        bool indicator;
        double seconds;
    };
    // One item pauses once, at item 0. 200 items pause at 0 and 100, which is 0.04 s. 201 items
    // also pause at 200 and are over the limit for the indicator: 0.05 + 3 * 0.02 = 0.11 s. 350
    // items pause at 0, 100, 200 and 300: 0.05 + 4 * 0.02 = 0.13 s.
    const Case cases[] = {{1, false, 0.02}, {200, false, 0.04}, {201, true, 0.05 + 0.06}, {350, true, 0.05 + 0.08}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        bool loadingSeen = false;
        // 0.01 s falls into the first pause of each case, so the probe runs in all four. A false
        // value thus means that a load without the indicator does not report itself as loading.
        auto probe = platform::RunLoop::main().performAfterDelay(0.01, [&] { loadingSeen = editor->editorIsLoadingData(); });
        const double start = platform::Clock::current().mediaTime();
        load(outlineOf(c.items));
        // The callback holds a reference to loadingSeen, which ends with this pass of the loop, so
        // it must not fire later.
        probe->invalidate();
        EXPECT_NEAR(platform::Clock::current().mediaTime() - start, c.seconds, 1e-9);
        EXPECT_EQ(loadingSeen, c.indicator);
        EXPECT_FALSE(editor->editorIsLoadingData());
        EXPECT_EQ(editor->getItemCount(), c.items);
        if (c.indicator) {
            ASSERT_TRUE(editor->loadingProgressIndicator());
            EXPECT_DOUBLE_EQ(editor->loadingProgressIndicator()->maxValue(), c.items);
        }
    }
}

// On screen the pauses are for drawing only: each lets the host draw what
// is pending and returns at once, without waiting out its time.
class CountingDriver : public platform::RunLoopDriver {
public:
    void waitUntil(double, const platform::Clock&) override { ++waits; }
    void wake() override {}
    void processPendingDrawing() override { ++drawings; }
    int waits = 0;
    int drawings = 0;
};

TEST_F(HandOverTest, OnTheRealClockThePausesDrawAndDoNotWait)
{
    auto driver = std::make_unique<CountingDriver>();
    // The loop takes over the driver, so this plain pointer is the way to its counts. They are
    // copied before setDriver(nullptr), after which the driver may be gone.
    CountingDriver* counts = driver.get();
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.setClock(std::make_shared<platform::RealClock>());
    loop.setDriver(std::move(driver));
    load(outlineOf(250));
    const int waits = counts->waits;
    const int drawings = counts->drawings;
    loop.setDriver(nullptr);
    // Other tests here count on virtual time, so the real clock must not stay in place.
    platform::VirtualClock::install();
    EXPECT_EQ(waits, 0);
    // Once when the indicator is up, then at items 0, 100 and 200.
    EXPECT_EQ(drawings, 4);
    EXPECT_EQ(editor->getItemCount(), 250);
}

TEST_F(HandOverTest, TheIndicatorIsCentredOverTheEditor)
{
    editor->showActivityIndicatorModal(true);
    auto mask = editor->activityIndicatorMaskView();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->superview(), window->contentView());
    EXPECT_TRUE(editor->editorIsLoadingData());
    const platform::Rect indicator = editor->loadingProgressIndicator()->frame();
    // Half the free space, rounded to whole points: in a mask 401 wide, an indicator 32 wide
    // starts at round(200.5 - 16) = 185.
    EXPECT_EQ(indicator.origin.x, std::round(mask->bounds().size.width / 2 - indicator.size.width / 2));
    EXPECT_EQ(indicator.origin.y, std::round(mask->bounds().size.height / 2 - indicator.size.height / 2));
    editor->showActivityIndicatorModal(false);
    EXPECT_FALSE(mask->superview());
    EXPECT_FALSE(editor->editorIsLoadingData());
}

// Loading replaces what the editor showed: undo steps about the old
// outline, one item or many, would act on items that are gone.
TEST_F(HandOverTest, LoadingClearsTheUndoHistoryOfWhatWasShownBefore)
{
    for (int before : {1, 3}) {
        SCOPED_TRACE(before);
        load(outlineOf(before));
        // Editing the title supplies the undo step; the assertion makes sure there is a history
        // for the second load to clear.
        event([&] { editor->editTitle(); });
        ASSERT_TRUE(undo().canUndo());
        load(outlineOf(2));
        EXPECT_FALSE(undo().canUndo());
        EXPECT_FALSE(undo().canRedo());
        EXPECT_EQ(texts(), QStringList({"I0", "I1"}));
    }
}

TEST_F(HandOverTest, TheTitleFromTheDocument)
{
    struct Case {
        const char* name;
        Dictionary document;
        bool field;
        QString title;
    };
    platform::AttributedString styled(QStringLiteral("Styled"));
    // titleAttributed wins over title, even where the flag says there are no attributed strings. A
    // missing title, an empty one and a number all give no title field.
    const Case cases[] = {
        {"PlainTitle", {{QStringLiteral("title"), QStringLiteral("Plain")}}, true, QStringLiteral("Plain")},
        {"AttributedWhateverTheFlagSays",
         {{QStringLiteral("containsAttributedStrings"), Value::boolean(false)},
          {QStringLiteral("title"), QStringLiteral("Plain")},
          {QStringLiteral("titleAttributed"), Value(styled)}},
         true,
         QStringLiteral("Styled")},
        {"NoTitleNoField", {}, false, QString()},
        {"EmptyTitleNoField", {{QStringLiteral("title"), QString()}}, false, QString()},
        {"WrongKindNoField", {{QStringLiteral("title"), Value::int32(3)}}, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new editor, so a title field shown by one case cannot be there for the
        // next. The end checks run on the old editor first.
        HandOverTest::TearDown();
        SetUp();
        load(c.document);
        EXPECT_EQ(editor->titleIsShown(), c.field);
        EXPECT_EQ(editor->getTitle(), c.title);
        if (c.field) {
            EXPECT_FALSE(editor->titleTextField()->greyedOut());
            EXPECT_DOUBLE_EQ(editor->titleTextField()->alphaValue(), 1.0);
        }
        EXPECT_FALSE(undo().canUndo());
    }
}

TEST_F(HandOverTest, ComponentsLearnTheDocumentInOrder)
{
    Dictionary document = outlineOf(2);
    document.set(QStringLiteral("categoryColors"), Array{Value(platform::Color::blackColor())});
    document.set(QStringLiteral("categories"), Array{Value(Dictionary()), Value(Dictionary())});
    document.set(QStringLiteral("quickStats"), Array{Value(QStringLiteral("items"))});
    document.set(QStringLiteral("quickStatsData"), Dictionary());
    document.set(QStringLiteral("showCheckboxes"), Value::boolean(true));
    load(document);
    // Colours go before the categories, and the stored statistics data before the cache is
    // dropped. The update comes last, when the categories and the stored data have been handed
    // over.
    EXPECT_EQ(calls, QStringList({"categories: colors 1", "categories: load 2", "stats: add 1", "stats: loadData",
                                  "stats: invalidateCache", "stats: updateAllStats"}));
    EXPECT_TRUE(editor->checkBoxesShown());
    EXPECT_TRUE(editor->itemAtIndex(1)->checkboxShown());

    calls.clear();
    // None of the optional keys are present now: their calls are left out, while the cache and the
    // statistics are still renewed. The checkboxes from the first document go away again.
    load(outlineOf(1));
    EXPECT_EQ(calls, QStringList({"stats: invalidateCache", "stats: updateAllStats"}));
    EXPECT_FALSE(editor->checkBoxesShown());
}

TEST_F(HandOverTest, TheWindowTakesTheStoredSizeAndKeepsItsPlace)
{
    struct Case {
        const char* name;
        Dictionary attributes;
        platform::Size size;
        bool floats;
    };
    // The width decides: with 450 alone the height stays 600, while a height of 100 without a
    // width changes nothing. The stored posX of 999 is not used, as the origin stays at 40, 50.
    const Case cases[] = {
        {"WidthAndHeight",
         {{QStringLiteral("width"), Value(500.0)}, {QStringLiteral("height"), Value(300.0)},
          {QStringLiteral("posX"), Value(999.0)}},
         {500, 300},
         false},
        {"WithoutHeightTheWindowKeepsItsOwn", {{QStringLiteral("width"), Value(450.0)}}, {450, 600}, false},
        {"NoWidthNoChange", {{QStringLiteral("height"), Value(100.0)}}, {400, 600}, false},
        {"Floating", {{QStringLiteral("windowFloats"), Value::boolean(true)}}, {400, 600}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts size and place back for each case, because the one before may have resized the
        // window.
        window->setFrame(platform::Rect(40, 50, 400, 600), false);
        load({{QStringLiteral("docWindowAttributes"), c.attributes}});
        EXPECT_EQ(window->frame().origin, (platform::Point{40, 50}));
        EXPECT_EQ(window->frame().size, c.size);
        EXPECT_EQ(editor->windowFloatsOnTop(), c.floats);
    }
}

// A document read from a file gives back the same items when it is saved
// again unchanged.
TEST_F(HandOverTest, TheFileFormsComeBackUnchanged)
{
    Dictionary written = outlineOf(0);
    Array content;
    Dictionary folded = itemDict(QStringLiteral("Group"), 0);
    folded.set(QStringLiteral("subitemsHidden"), Value::boolean(true));
    content.append(folded);
    Dictionary hidden = itemDict(QStringLiteral("Inside"), 1);
    hidden.set(QStringLiteral("notesText"), QStringLiteral("a note"));
    hidden.set(QStringLiteral("isChecked"), Value::boolean(true));
    content.append(hidden);
    content.append(itemDict(QStringLiteral("After"), 0));
    written.set(QStringLiteral("outlineContent"), content);

    struct Form {
        const char* name;
        std::optional<Dictionary> document;
    };
    // The lambda returns a value, and ASSERT_TRUE works only in functions returning void, so a
    // file that cannot be opened is reported with EXPECT_TRUE.
    auto readFile = [](const char* path) {
        QFile file(kqtest::testDataPath(QString::fromLatin1(path)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return file.readAll();
    };
    const Form forms[] = {
        {"Kq2docSample", KQFileReader::dictFromKq2docData(readFile("documents/plan.kq2doc"))},
        {"KqdocSample", KQFileReader::dictFromKqoutlineOrKqdocData(readFile("documents/plan.kqdoc"))},
        {"Kq2docWritten",
         KQFileReader::dictFromKq2docData(KQFileWriter::kq2docDataForDict(written, std::nullopt).value())},
        {"KqdocWritten",
         KQFileReader::dictFromKqoutlineOrKqdocData(KQFileWriter::kqoutlineOrKqdocDataForDict(written).value())},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(form.document);
        load(*form.document);
        // Once the outline is patched to the current styles, a second load
        // of what the editor gives back gives back the same again.
        const Array first = editor->getOutlineData();
        // The loop below uses the index of a stored item for first as well, so the test stops here
        // if the sizes differ.
        ASSERT_EQ(first.size(), form.document->value(QStringLiteral("outlineContent")).array().size());
        load(Dictionary{{QStringLiteral("outlineContent"), first}});
        EXPECT_EQ(editor->getOutlineData(), first);
        const Array& stored = form.document->value(QStringLiteral("outlineContent")).array();
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const Dictionary& item = stored.at(i).dictionary();
            const Dictionary& back = first.at(i).dictionary();
            for (const char* key : {"layer", "subitemsHidden", "isChecked", "category"}) {
                const QString name = QString::fromLatin1(key);
                // Keys missing from the stored item are passed over, so what the editor adds of
                // its own does not count as a difference.
                if (item.contains(name)) {
                    EXPECT_EQ(back.value(name), item.value(name)) << i << " " << key;
                }
            }
            // The styled text is the item's text where the file has both.
            for (const auto& [plainKey, styledKey] : {std::pair{"itemText", "itemTextAttributed"},
                                                      std::pair{"notesText", "notesTextAttributed"}}) {
                // The cast gives null where the value is absent or of another kind, and then the
                // plain text is expected.
                const Value& styled = item.value(QString::fromLatin1(styledKey));
                const Value& plain = item.value(QString::fromLatin1(plainKey));
                const QString expected = styled.as<platform::AttributedString>()
                                             ? styled.as<platform::AttributedString>()->string()
                                             : plain.string();
                if (!expected.isEmpty()) {
                    EXPECT_EQ(back.value(QString::fromLatin1(plainKey)).string(), expected) << i << " " << plainKey;
                }
            }
        }
    }
}

TEST_F(HandOverTest, GetOutlineDataHoldsEveryItemInListOrderHiddenOnesToo)
{
    // An editor that has loaded nothing already holds one item.
    EXPECT_EQ(editor->getOutlineData().size(), 1);
    Dictionary group = itemDict(QStringLiteral("G"));
    group.set(QStringLiteral("subitemsHidden"), Value::boolean(true));
    load(Dictionary{{QStringLiteral("outlineContent"), Array{Value(group), Value(itemDict("H", 1)),
                                                               Value(itemDict("J", 0))}}});
    const Array data = editor->getOutlineData();
    ASSERT_EQ(data.size(), 3);
    EXPECT_EQ(data.at(1).dictionary().value(QStringLiteral("itemText")).string(), QStringLiteral("H"));
    // H is folded under G: it is in the data but not in the displayed rows.
    EXPECT_EQ(displayTexts(), QStringList({"G", "J"}));
}

TEST_F(HandOverTest, ThemesReachTheStyleTheItemsAndTheTitle)
{
    load(outlineOf(2));
    // Sets a title so that there is a title field whose colour can be checked below.
    event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("T"), false, false); });
    const Dictionary& dark = KQThemesRepository::fallbackThemeDark();
    editor->applyEditorTheme(dark);
    EXPECT_EQ(editor->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(editor->currentThemeDict(), dark);
    EXPECT_EQ(editor->itemAtIndex(1)->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(editor->outlineStyle()->itemBackgroundColorOddIndex(),
              *dark.value(QStringLiteral("oddRowBackground")).as<platform::Color>());
    EXPECT_EQ(editor->titleTextField()->textColor(), editor->outlineStyle()->itemTextColor());
    const platform::Color accent = platform::Color::colorWithDeviceRed(0.2, 0.4, 0.6, 1);
    editor->setAccentColor(accent);
    EXPECT_EQ(editor->currentAccentColor(), accent);
    EXPECT_EQ(editor->itemAtIndex(0)->currentAccentColor(), accent);
}

TEST_F(HandOverTest, TheDefaultThemeForTheAppearanceFallsBackWhenItsNameIsUnknown)
{
    KQAppPrefsController prefs;
    // The value comes first and the key second. The editor is not handed this object, so the name
    // goes to disk, where the editor can find it.
    prefs.setPrefString(QStringLiteral("No such theme"), QStringLiteral("default theme dark"));
    prefs.writePrefsToDisk();
    editor->setDefaultThemeForAppearance(platform::Appearance::appearanceNamed(platform::Appearance::NameDarkAqua));
    EXPECT_EQ(editor->currentThemeDict(), KQThemesRepository::fallbackThemeDark());
    EXPECT_EQ(editor->currentTheme(), KQThemeKindDark);
}

TEST_F(HandOverTest, ConvertingWithoutAFileOnlyLogs)
{
    platform::LogCapture::setCapturing(true);
    // No document with a file URL has been given to the editor, so the conversion has nothing to
    // start from.
    editor->setConvertToLatestFileFormatAfterLoading(true);
    load(outlineOf(1));
    EXPECT_TRUE(platform::LogCapture::contains(QStringLiteral("Cannot convert document: No fileURL set")));
}

}  // namespace

namespace {

// A document whose data is a fixed text, so a save either writes it or fails.
class ConvertedDocument : public platform::Document {
public:
    // Gives the same bytes for each type and reports no error, so producing the data never makes a
    // save fail.
    std::optional<QByteArray> dataOfType(const QString&, platform::DocumentError*) override
    {
        return QByteArray("converted");
    }
};

// An editor whose document lies in a temporary folder in the older file form and is to be
// converted after loading. The questions of the conversion get scripted answers.
class ConversionTest : public HandOverTest {
protected:
    void SetUp() override
    {
        HandOverTest::SetUp();
        platform::InteractionBroker::shared().resetForTesting();
        folder = kqtest::makeTemporaryFolder();
        oldURL = platform::Url::fileURLWithPath(kqtest::writeFile(folder, QStringLiteral("plan.kqdoc"), "old"));
        document->setFileURL(oldURL);
        editor->setDocument(document);
        editor->setConvertToLatestFileFormatAfterLoading(true);
        // The window must be on screen to begin with, or its closing could not be seen.
        window->makeKeyAndOrderFront();
    }
    // Loads a large outline and answers the questions as they come.
    void loadAndAnswer(std::initializer_list<platform::InteractionAnswer> answers)
    {
        // The answers are in place before the load, since the questions can come while it runs.
        platform::InteractionBroker::shared().script(answers);
        load(outlineOf(250));
        // An answer can lead to a further question, up to three in these tests, so the loop is run
        // more than once.
        platform::RunLoop::main().runUntilIdle();
        platform::RunLoop::main().runUntilIdle();
        platform::RunLoop::main().runUntilIdle();
    }
    QStringList asked() const
    {
        QStringList texts;
        for (const auto& record : platform::InteractionBroker::shared().records())
            texts << (record["messageText"].isString() ? record["messageText"].string() : record["message"].string());
        return texts;
    }

    std::shared_ptr<ConvertedDocument> document = std::make_shared<ConvertedDocument>();
    QString folder;
    platform::Url oldURL;
};

TEST_F(ConversionTest, CancellingTheSavePanelClosesTheWindowAndWritesNothing)
{
    // Button 0 answers the update question and leads to the save panel, which is then cancelled.
    loadAndAnswer({platform::InteractionAnswer::button(0), platform::InteractionAnswer::cancel()});
    EXPECT_EQ(asked(), QStringList({"This document needs to be updated to open it with this version of Kelquor.",
                                    "Save right here in the original location or choose a folder to save."}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(document->fileURL(), oldURL);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/plan.kq2doc")));
}

TEST_F(ConversionTest, ASavedConversionIsTheDocumentsNewFile)
{
    const platform::Url target = platform::Url::fileURLWithPath(folder + QStringLiteral("/plan.kq2doc"));
    loadAndAnswer({platform::InteractionAnswer::button(0), platform::InteractionAnswer::ok({target})});
    // The save must both write the file and move the document to it; either alone would leave them
    // out of step.
    EXPECT_EQ(document->fileURL(), target);
    EXPECT_TRUE(QFile::exists(target.path()));
    EXPECT_FALSE(editor->editorIsLoadingData());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ConversionTest, AFailedSaveKeepsTheOldFileOpen)
{
    // The folder in this path was never created, so writing fails there. The third answer closes
    // the message about it.
    const platform::Url target =
        platform::Url::fileURLWithPath(folder + QStringLiteral("/no such folder/plan.kq2doc"));
    loadAndAnswer({platform::InteractionAnswer::button(0), platform::InteractionAnswer::ok({target}),
                   platform::InteractionAnswer::button(0)});
    // value(2) gives an empty string when fewer than three questions came, so a missing message
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(asked().value(2), QStringLiteral("File conversion failed"));
    EXPECT_EQ(document->fileURL(), oldURL);
    EXPECT_FALSE(editor->editorIsLoadingData());
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
