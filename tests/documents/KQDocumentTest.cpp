#include "documents/KQDocument.h"
#include "tests/documents/KQDocumentTestFixture.h"
#include "documents/KQDocumentEditor.h"
#include "documents/KQFileWriter.h"
#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Log.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/panels/SavePanel.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"
#include "tests/support/Printers.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// Stands in for the outline editor: hands out fixed values and records
// what the document asks of it.
class FakeEditor : public KQDocumentEditor {
public:
    bool ready = true;
    std::vector<Dictionary> loads;
    std::optional<bool> convert;
    int willSave = 0, didSave = 0, timersStopped = 0, displayReady = 0;
    Value title = Value(QStringLiteral("Plan"));
    Value outline = Value(Array{Value(Dictionary{{QStringLiteral("itemText"), Value(QStringLiteral("first"))},
                                                 {QStringLiteral("layer"), Value::int32(0)}})});
    bool floats = true;

    bool readyToDisplayEditor() const override { return ready; }
    void setConvertToLatestFileFormatAfterLoading(bool c) override { convert = c; }
    void loadEditorFromData(const Dictionary& d) override { loads.push_back(d); }
    void willSaveDocument() override { ++willSave; }
    void didSaveDocument() override { ++didSave; }
    void invalidateTimers() override { ++timersStopped; }
    void didBecomeDisplayReady() override { ++displayReady; }
    Value getTitle() const override { return title; }
    Value getTitleAttributed() const override
    {
        return Value(platform::AttributedString(title.string()));
    }
    Value getOutlineData() const override { return outline; }
    Value currentStats() const override { return Value(Array{Value(QStringLiteral("items"))}); }
    Value statsData() const override { return Value(Dictionary{{QStringLiteral("time"), Value::int32(7)}}); }
    Value categoriesArray() const override { return Value(Array{}); }
    Value customCategoryColors() const override { return Value(Array{}); }
    bool checkBoxesShown() const override { return true; }
    quint32 currentTheme() const override { return 1; }
    bool windowFloatsOnTop() const override { return floats; }
    QString exportSimpleKQXML() const override { return QStringLiteral("<outline/>"); }
};

const QStringList OwnTypes = {KQDocument::Kq2docType, KQDocument::KqdocType, KQDocument::OutlineType};

class KQDocumentTest : public KQDocumentTestFixture<platform::DocumentController> {
protected:
    void SetUp() override
    {
        KQDocumentTestFixture::SetUp();
        platform::LogCapture::clear();
    }

    static std::shared_ptr<KQDocument> documentWithEditor(std::shared_ptr<FakeEditor>& editor)
    {
        auto document = std::make_shared<KQDocument>();
        editor = std::make_shared<FakeEditor>();
        document->setEditor(editor);
        return document;
    }
    static QByteArray savedData(const QString& type)
    {
        std::shared_ptr<FakeEditor> editor;
        auto document = documentWithEditor(editor);
        platform::DocumentError error;
        return document->dataOfType(type, &error).value();
    }
    std::shared_ptr<KQDocument> openFile(const QString& name, const QByteArray& bytes,
                                         std::optional<platform::DocumentError>* failure = nullptr)
    {
        const QString path = kqtest::writeFile(kqtest::makeTemporaryFolder(), name, bytes);
        std::shared_ptr<KQDocument> opened;
        controller->openDocumentWithContentsOfURL(
            platform::Url::fileURLWithPath(path), false,
            [&](const platform::DocumentPtr& d, bool, const std::optional<platform::DocumentError>& error) {
                opened = std::dynamic_pointer_cast<KQDocument>(d);
                if (failure)
                    *failure = error;
            });
        return opened;
    }

};

TEST_F(KQDocumentTest, EveryOwnFormReadsBackWhatItWroteAndNoOtherForm)
{
    for (const QString& written : OwnTypes) {
        const QByteArray data = savedData(written);
        for (const QString& read : OwnTypes) {
            SCOPED_TRACE((written + QStringLiteral(" read as ") + read).toStdString());
            KQDocument document;
            platform::DocumentError error;
            const bool sameForm = (written == KQDocument::Kq2docType) == (read == KQDocument::Kq2docType);
            EXPECT_EQ(document.readFromData(data, read, &error), sameForm);
            ASSERT_EQ(document.dataToLoad().has_value(), sameForm);
            if (!sameForm)
                continue;
            const Dictionary& dict = *document.dataToLoad();
            EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QStringLiteral("Plan"));
            EXPECT_EQ(dict.value(QStringLiteral("outlineContent"))[0]["itemText"].string(), QStringLiteral("first"));
            EXPECT_EQ(dict.value(QStringLiteral("quickStatsData"))["time"].intValue(), 7);
            EXPECT_EQ(document.convertToLatestFileFormatAfterLoading(), read != KQDocument::Kq2docType);
        }
    }
}

TEST_F(KQDocumentTest, ImportTypesAndUnknownTypesWriteNothing)
{
    for (const QString& type : {KQDocument::OPMLType, KQDocument::TextType, QStringLiteral("public.rtf")}) {
        std::shared_ptr<FakeEditor> editor;
        auto document = documentWithEditor(editor);
        platform::DocumentError error;
        EXPECT_FALSE(document->dataOfType(type, &error).has_value()) << type.toStdString();
    }
}

TEST_F(KQDocumentTest, TheCurrentFormCarriesTheDescriptionAfterTheArchive)
{
    const QByteArray data = savedData(KQDocument::Kq2docType);
    EXPECT_TRUE(data.endsWith(KQFileWriter::plaintextEndMarker()));
    EXPECT_TRUE(data.contains(QByteArray("<outline/>")));
}

TEST_F(KQDocumentTest, DamagedFilesOfEveryOwnFormDoNotOpen)
{
    const struct {
        const char* name;
    } cases[] = {{"broken.kq2doc"}, {"broken.kqdoc"}, {"broken.kqoutline"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<platform::DocumentError> failure;
        EXPECT_EQ(openFile(QString::fromUtf8(c.name), QByteArray("no archive at all"), &failure), nullptr);
        EXPECT_TRUE(failure.has_value());
        EXPECT_TRUE(controller->documents().empty()) << "no empty outline under the file's name";
    }
}

TEST_F(KQDocumentTest, RevertLoadsIntoTheReadyEditorAndADamagedRevertChangesNothing)
{
    std::shared_ptr<FakeEditor> editor;
    auto document = documentWithEditor(editor);
    platform::DocumentError error;
    ASSERT_TRUE(document->readFromData(savedData(KQDocument::KqdocType), KQDocument::KqdocType, &error));
    ASSERT_EQ(editor->loads.size(), 1u);
    EXPECT_EQ(editor->convert, std::optional<bool>(true));
    EXPECT_FALSE(document->dataToLoad().has_value()) << "loaded at once, not kept";

    EXPECT_FALSE(document->readFromData(QByteArray("garbage"), KQDocument::Kq2docType, &error));
    EXPECT_EQ(editor->loads.size(), 1u);
    EXPECT_FALSE(error.localizedFailureReason.isEmpty());
}

TEST_F(KQDocumentTest, AnEditorNotYetReadyGetsTheDictionaryWhenTheWindowLoads)
{
    const QString path = kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("a.kqoutline"),
                                           savedData(KQDocument::OutlineType));
    auto editor = std::make_shared<FakeEditor>();
    editor->ready = false;
    auto document = std::make_shared<KQDocument>();
    document->setEditorMaker([editor](KQDocument&) { return editor; });
    platform::DocumentError error;
    ASSERT_TRUE(document->readFromURL(platform::Url::fileURLWithPath(path), KQDocument::OutlineType, &error));
    document->makeWindowControllers();
    document->showWindows();
    ASSERT_EQ(editor->loads.size(), 1u);
    EXPECT_EQ(editor->convert, std::optional<bool>(true));
    EXPECT_EQ(editor->displayReady, 1);
    EXPECT_TRUE(document->dataToLoad().has_value()) << "kept until clean-up";
    ASSERT_TRUE(document->docwindow());
}

TEST_F(KQDocumentTest, ANewDocumentCascadesOnlyInWindowModeZero)
{
    for (int mode : {0, 2, 7}) {
        SCOPED_TRACE(mode);
        KQAppPrefsController prefs;
        prefs.setPrefInt(mode, QStringLiteral("defaultWindowMode"));
        prefs.writePrefsToDisk();
        auto document = std::make_shared<KQDocument>();
        document->setEditorMaker([](KQDocument&) { return std::make_shared<FakeEditor>(); });
        document->makeWindowControllers();
        document->showWindows();
        EXPECT_EQ(document->windowControllers().front()->shouldCascadeWindows(), mode == 0);
        document->close();
    }
}

TEST_F(KQDocumentTest, TheDictionaryHoldsFifteenKeysInOrderWithEmptyWindowAttributesWhileHidden)
{
    std::shared_ptr<FakeEditor> editor;
    auto document = documentWithEditor(editor);
    const Dictionary dict = document->documentDictionary();
    const QStringList order = {"createdWithVersion", "containsAttributedStrings", "title", "titleAttributed",
                               "outlineContent", "quickStats", "quickStatsData", "categoryColors", "categories",
                               "showCheckboxes", "enableGuidelines", "docWindowAttributes", "theme",
                               "opmlExportAttributes", "pdfExportAttributes"};
    EXPECT_EQ(dict.allKeys(), order);
    EXPECT_TRUE(dict.value(QStringLiteral("docWindowAttributes")).dictionary().isEmpty());
    EXPECT_TRUE(dict.value(QStringLiteral("containsAttributedStrings")).boolValue());
    EXPECT_FALSE(dict.value(QStringLiteral("enableGuidelines")).boolValue());
    EXPECT_EQ(dict.value(QStringLiteral("opmlExportAttributes")).dictionary().allKeys(),
              QStringList({"path", "noteOption", "includeCategories", "includeCheckboxes"}));
    EXPECT_EQ(dict.value(QStringLiteral("pdfExportAttributes"))["path"].string(), QString());
    EXPECT_FALSE(platform::LogCapture::contains(QStringLiteral(">>> Error while fetching outline data, maybe nil encountered")));
}

TEST_F(KQDocumentTest, AVisibleWindowStoresItsFrameAndFloating)
{
    std::shared_ptr<FakeEditor> editor;
    auto document = documentWithEditor(editor);
    auto window = std::make_shared<platform::Window>(platform::Rect(10, 20, 400, 300), platform::WindowStyleMask::Titled);
    window->makeKeyAndOrderFront();
    document->setDocwindow(window);
    const Dictionary attributes = document->documentDictionary().value(QStringLiteral("docWindowAttributes")).dictionary();
    EXPECT_EQ(attributes.allKeys(), QStringList({"width", "height", "posX", "posY", "windowFloats"}));
    EXPECT_FLOAT_EQ(attributes.value(QStringLiteral("width")).floatValue(), 400.0f);
    EXPECT_FLOAT_EQ(attributes.value(QStringLiteral("posY")).floatValue(), 20.0f);
    EXPECT_TRUE(attributes.value(QStringLiteral("windowFloats")).boolValue());
}

TEST_F(KQDocumentTest, AMissingValueLeavesOutItsKeyLogsAndStillWrites)
{
    std::shared_ptr<FakeEditor> editor;
    auto document = documentWithEditor(editor);
    editor->title = Value();
    platform::DocumentError error;
    const auto data = document->dataOfType(KQDocument::Kq2docType, &error);
    ASSERT_TRUE(data.has_value());
    EXPECT_TRUE(platform::LogCapture::contains(QStringLiteral(">>> Error while fetching outline data, maybe nil encountered")));
    KQDocument reader;
    ASSERT_TRUE(reader.readFromData(*data, KQDocument::Kq2docType, &error));
    EXPECT_FALSE(reader.dataToLoad()->contains(QStringLiteral("title")));
    EXPECT_EQ(reader.dataToLoad()->count(), 14);
}

TEST_F(KQDocumentTest, AFileThatCannotBeWrittenKeepsTheOldFileAndTheDocumentEdited)
{
    const QString folder = kqtest::makeTemporaryFolder();
    const QString path = kqtest::writeFile(folder, QStringLiteral("keep.kq2doc"), QByteArray("old bytes"));
    std::shared_ptr<FakeEditor> editor;
    auto document = documentWithEditor(editor);
    // A value no archive can carry makes the writer refuse.
    editor->outline = Value(Array{Value(platform::Range{1, 2})});
    document->updateChangeCount(platform::DocumentChangeType::ChangeDone);
    std::optional<platform::DocumentError> failure;
    bool called = false;
    document->saveToURL(platform::Url::fileURLWithPath(path), KQDocument::Kq2docType, platform::SaveOperationType::SaveAs,
                        [&](const std::optional<platform::DocumentError>& error) {
                            called = true;
                            failure = error;
                        });
    EXPECT_TRUE(called);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(editor->didSave, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old bytes"));
}

TEST_F(KQDocumentTest, OnlyARealSaveWithWindowAndFileRunsThePostSaveSteps)
{
    const QString folder = kqtest::makeTemporaryFolder();
    std::shared_ptr<FakeEditor> editor;
    auto document = documentWithEditor(editor);
    auto button = std::make_shared<platform::View>(platform::Rect(0, 0, 10, 10));
    auto titleBar = std::make_shared<platform::View>(platform::Rect(0, 0, 100, 20));
    titleBar->addSubview(button);
    document->setSaveDraftButton(button);
    document->setDocwindow(std::make_shared<platform::Window>(platform::Rect(0, 0, 100, 100), platform::WindowStyleMask::Titled));

    document->updateChangeCount(platform::DocumentChangeType::ChangeDone);
    document->autosaveDocumentWithDelegate();
    EXPECT_FALSE(document->fileURL().has_value());
    EXPECT_EQ(editor->didSave, 0) << "an autosave of an untitled document keeps the draft button";
    EXPECT_TRUE(document->saveDraftButton());

    const auto url = platform::Url::fileURLWithPath(folder + QStringLiteral("/saved.kq2doc"));
    document->saveToURL(url, KQDocument::Kq2docType, platform::SaveOperationType::SaveAs, nullptr);
    EXPECT_EQ(editor->didSave, 1);
    EXPECT_EQ(editor->willSave, 2);
    EXPECT_FALSE(document->saveDraftButton());
    EXPECT_TRUE(titleBar->subviews().empty());
}

TEST_F(KQDocumentTest, ImportsOpenUntitledOfTheOlderTypeAndChanged)
{
    const struct {
        const char* name;
        const char* bytes;
        const char* firstItem;
    } cases[] = {
        {"list.opml", "<?xml version=\"1.0\"?><opml version=\"1.0\"><head><title>Untitled</title></head>"
                      "<body><outline text=\"a\"/></body></opml>", "a"},
        {"list.txt", "- one\n  - two\n", "one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = openFile(QString::fromUtf8(c.name), QByteArray(c.bytes));
        ASSERT_TRUE(document);
        EXPECT_FALSE(document->fileURL().has_value());
        EXPECT_EQ(document->fileType(), KQDocument::KqdocType);
        EXPECT_TRUE(document->isDocumentEdited());
        ASSERT_TRUE(document->dataToLoad().has_value());
        const Dictionary& dict = *document->dataToLoad();
        EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QString()) << "\"Untitled\" means no title";
        EXPECT_EQ(dict.value(QStringLiteral("outlineContent"))[0]["itemText"].string(), QString::fromUtf8(c.firstItem));
        EXPECT_EQ(dict.count(), 4);
        document->close();
    }
}

TEST_F(KQDocumentTest, AFailedImportShowsItsAlertAndOpensNothing)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"broken.opml", QByteArray("<opml><body><outline text=\"a\">")},
                 {"latin1.txt", QByteArray("caf\xe9\n")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<platform::DocumentError> failure;
        EXPECT_EQ(openFile(QString::fromUtf8(c.name), c.bytes, &failure), nullptr);
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(controller->documents().empty()) << "no empty untitled window";
    }
}

TEST_F(KQDocumentTest, ParserDataBuildsItemsAndShowsCheckboxesOnlyWhenOneIsChecked)
{
    KQAppPrefsController prefs;
    prefs.setPrefBool(true, QStringLiteral("defaultStatsWords"));
    prefs.setPrefBool(true, QStringLiteral("defaultStatsItems"));
    prefs.writePrefsToDisk();
    const Dictionary base{{QStringLiteral("title"), Value(QStringLiteral("Trip"))},
                          {QStringLiteral("itemTexts"), Value(Array{Value("a"), Value("b")})},
                          {QStringLiteral("itemNotes"), Value(Array{Value(""), Value("n")})},
                          {QStringLiteral("itemLayers"), Value(Array{Value::int32(0), Value::int32(1)})}};
    for (bool withChecks : {false, true}) {
        SCOPED_TRACE(withChecks);
        Dictionary parserData = base;
        if (withChecks)
            parserData.set(QStringLiteral("itemChecks"), Value(Array{Value::boolean(false), Value::boolean(true)}));
        std::shared_ptr<FakeEditor> editor;
        auto document = documentWithEditor(editor);
        document->loadFromParserData(parserData);
        ASSERT_EQ(editor->loads.size(), 1u);
        const Dictionary& dict = editor->loads.front();
        EXPECT_EQ(dict.allKeys(), QStringList({"title", "outlineContent", "quickStats", "showCheckboxes"}));
        EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QStringLiteral("Trip"));
        EXPECT_EQ(dict.value(QStringLiteral("showCheckboxes")).boolValue(), withChecks);
        EXPECT_EQ(dict.value(QStringLiteral("quickStats")), Value(Array{Value("items"), Value("words")}));
        const Value second = dict.value(QStringLiteral("outlineContent"))[1];
        EXPECT_EQ(second["index"].intValue(), 1);
        EXPECT_EQ(second["layer"].intValue(), 1);
        EXPECT_EQ(second["notesText"].string(), QStringLiteral("n"));
        EXPECT_EQ(second["category"].intValue(), -1);
        EXPECT_EQ(second["isChecked"].boolValue(), withChecks);
        EXPECT_TRUE(document->isDocumentEdited());
    }
}

TEST_F(KQDocumentTest, URLDataCountsKeptLinesAndStopsAtTheFirstGap)
{
    const struct {
        Dictionary urlData;
        QStringList texts;
        QStringList notes;
        std::vector<int> levels;
        bool showCheckboxes;
        QString title;
    } cases[] = {
        {{{"title", Value("T")}, {"itemText0", Value("- a")}, {"itemText1", Value("-")},
          {"itemText2", Value("  b \u2713")}, {"itemNote1", Value(" n ")}},
         {"a", "b"}, {"", "n"}, {0, 1}, true, "T"},
        {{{"itemText0", Value("- a")}, {"itemText1", Value("-")}, {"itemText3", Value("c")}},
         {"a"}, {""}, {0}, false, ""},
    };
    for (const auto& c : cases) {
        std::shared_ptr<FakeEditor> editor;
        auto document = documentWithEditor(editor);
        document->loadFromURLData(c.urlData);
        ASSERT_EQ(editor->loads.size(), 1u);
        const Dictionary& dict = editor->loads.front();
        EXPECT_EQ(dict.value(QStringLiteral("title")).string(), c.title);
        QStringList texts, notes;
        std::vector<int> levels;
        for (const Value& item : dict.value(QStringLiteral("outlineContent")).array()) {
            texts << item["itemText"].string();
            notes << item["notesText"].string();
            levels.push_back(item["layer"].intValue());
            EXPECT_EQ(item["index"].intValue(), int(texts.size()) - 1);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(dict.value(QStringLiteral("showCheckboxes")).boolValue(), c.showCheckboxes);
        EXPECT_TRUE(document->isDocumentEdited());
    }
}

TEST_F(KQDocumentTest, ExportAttributesRestoreOnlyWithAPath)
{
    KQDocument document;
    document.setOPMLExportAttributes({{"path", Value("")}, {"noteOption", Value::int8(1)}});
    EXPECT_FALSE(document.opmlExportURL().has_value());
    EXPECT_EQ(document.lastNoteOption(), 0);

    document.setOPMLExportAttributes({{"path", Value("/tmp/my list.opml")},
                                      {"noteOption", Value::int8(1)},
                                      {"includeCategories", Value::boolean(true)},
                                      {"includeCheckboxes", Value::boolean(true)}});
    ASSERT_TRUE(document.opmlExportURL().has_value());
    EXPECT_EQ(document.opmlExportURL()->absoluteString(), QStringLiteral("file:///tmp/my%20list.opml"));
    EXPECT_EQ(document.opmlExportPath(), QStringLiteral("/tmp/my list.opml"));
    EXPECT_EQ(document.lastNoteOption(), 1);
    EXPECT_TRUE(document.lastIncludeCategories());
    EXPECT_TRUE(document.lastIncludeCheckboxes());

    document.setPDFExportAttributes({{"path", Value("/tmp/out.pdf")}, {"includeFolded", Value::boolean(true)}});
    EXPECT_EQ(document.pdfExportPath(), QStringLiteral("/tmp/out.pdf"));
    EXPECT_TRUE(document.pdfExportIncludeFolded());
    document.setPDFExportAttributes({{"includeFolded", Value::boolean(false)}});
    EXPECT_TRUE(document.pdfExportIncludeFolded()) << "no path changes nothing";
}

TEST_F(KQDocumentTest, ClosingStopsTheEditorsTimersAndClosesTheWindowOnce)
{
    auto editor = std::make_shared<FakeEditor>();
    auto document = std::make_shared<KQDocument>();
    document->setEditorMaker([editor](KQDocument&) { return editor; });
    controller->addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
    auto window = document->docwindow();
    ASSERT_TRUE(window && window->isVisible());
    document->close(nullptr);
    EXPECT_EQ(editor->timersStopped, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(controller->documents().empty());
}

}  // namespace

namespace {

TEST_F(KQDocumentTest, AnEarlyFullScreenLeavesCascadingAlone)
{
    KQAppPrefsController prefs;
    prefs.setPrefInt(0, QStringLiteral("defaultWindowMode"));
    prefs.writePrefsToDisk();
    auto document = std::make_shared<KQDocument>();
    document->setEditorMaker([](KQDocument&) { return std::make_shared<FakeEditor>(); });
    document->windowWillEnterFullScreen();
    document->makeWindowControllers();
    document->windowControllers().front()->setShouldCascadeWindows(false);
    document->showWindows();
    EXPECT_FALSE(document->windowControllers().front()->shouldCascadeWindows());
    document->close();
}

TEST_F(KQDocumentTest, TheSavePanelProposesTheTitleWhenThereIsOne)
{
    for (const char* title : {"Plan", ""}) {
        SCOPED_TRACE(title);
        std::shared_ptr<FakeEditor> editor;
        auto document = documentWithEditor(editor);
        editor->title = Value(QString::fromUtf8(title));
        auto panel = platform::SavePanel::savePanel();
        panel->setNameFieldStringValue(QStringLiteral("Untitled"));
        EXPECT_TRUE(document->prepareSavePanel(panel));
        EXPECT_EQ(panel->nameFieldStringValue(), *title ? QStringLiteral("Plan") : QStringLiteral("Untitled"));
    }
}

}  // namespace
