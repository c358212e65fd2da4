#include "documents/KQDocument.h"

#include "documents/KQDocumentEditor.h"
#include "documents/KQFileReader.h"
#include "documents/KQFileWriter.h"
#include "documents/KQManagedWindow.h"
#include "documents/KQParserOPML.h"
#include "documents/KQParserTXT.h"
#include "documents/KQPlaintextImporter.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQCapabilityManager.h"
#include "foundation/ui/KQTimingAnalysis.h"
#include "platform/core/base/Bundle.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Strings.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/documents/DocumentType.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/panels/SavePanel.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// The order here is the order of the names defaultStatsNames returns, and the spelling is part of
// the preference keys it builds.
const QStringList StatsNames = {QStringLiteral("items"), QStringLiteral("layers"), QStringLiteral("chars"),
                                QStringLiteral("words"), QStringLiteral("time"),   QStringLiteral("checked")};

// Shared by both import paths, so that parser items and URL items have the same keys and number
// types. The index is the item's position in the finished outline, not in its source.
Dictionary itemDictionary(int index, int layer, const QString& text, const QString& note, bool checked)
{
    return Dictionary{{QStringLiteral("index"), Value::int32(index)},
                      {QStringLiteral("layer"), Value::int32(layer)},
                      {QStringLiteral("itemText"), Value(text)},
                      {QStringLiteral("notesText"), Value(note)},
                      {QStringLiteral("category"), Value::int32(-1)},
                      {QStringLiteral("isChecked"), Value::boolean(checked)},
                      {QStringLiteral("subitemsHidden"), Value::boolean(false)}};
}

std::optional<platform::Url> exportURLFromPath(const Value& path)
{
    if (!path.isString() || path.string().isEmpty())
        return std::nullopt;
    return platform::Url::URLWithString(
        QStringLiteral("file://") + platform::strings::percentEncoded(path.string(), platform::CharacterSet::urlPathAllowed()));
}

// No URL becomes an empty path, which exportURLFromPath turns back into no URL.
QString pathOf(const std::optional<platform::Url>& url)
{
    return url ? url->path() : QString();
}

}  // namespace

KQDocument::KQDocument()
{
    KQTimingAnalysis::startTiming(QStringLiteral("outline loading"));
    const int build = platform::Bundle::main().buildNumber();
    // A build number below zero is stored as 0; cast directly, -1 would become 4294967295.
    versionID_ = build > 0 ? quint32(build) : 0;
    windowManagementMenu_ = platform::Menu::make();
}

KQDocument::~KQDocument() = default;

// The Editor types are the three that dataOfType writes itself. The Viewer types are only read:
// importText turns such a document into an untitled one of KqdocType.
std::vector<platform::DocumentType> KQDocument::documentTypes()
{
    auto make = [] { return std::make_shared<KQDocument>(); };
    using platform::DocumentRole;
    return {{Kq2docType, {QStringLiteral("kq2doc")}, DocumentRole::Editor, make},
            {KqdocType, {QStringLiteral("kqdoc")}, DocumentRole::Editor, make},
            {OutlineType, {QStringLiteral("kqoutline")}, DocumentRole::Editor, make},
            {OPMLType, {QStringLiteral("opml")}, DocumentRole::Viewer, make},
            {TextType, {QStringLiteral("txt")}, DocumentRole::Viewer, make}};
}

// ---- window ----

void KQDocument::windowControllerDidLoadNib(const std::shared_ptr<platform::WindowController>& controller)
{
    docwindow_ = controller ? controller->window() : nullptr;
    if (docwindow_) {
        if (auto managed = std::dynamic_pointer_cast<KQManagedWindow>(docwindow_))
            managed->setDocument(sharedAs<KQDocument>());
        // Holds only until handOverToWindowDelegate. Meanwhile the full-screen callback arrives at
        // the document, which records it for the later delegate.
        docwindow_->setDelegate(sharedAs<KQDocument>());
    }
    platform::Document::windowControllerDidLoadNib(controller);
    prepareWindowmanagementUI();
    prepareEditor();
    // prepareEditor reads dataToLoad_ without clearing it, so it still tells here that content was
    // waiting. The default mode thus applies only to a window that opened with nothing to load and
    // is not already going full screen.
    if (!dataToLoad_ && !wentFullScreenEarly_)
        applyDefaultWindowMode(controller);
    // Comes after prepareEditor, because the delegate maker expects the editor to exist.
    handOverToWindowDelegate();
    if (editor_)
        editor_->didBecomeDisplayReady();
}

// Without a maker, an editor given through setEditor stays in use. The short run of the main loop
// can deliver window events, and the document is still the delegate at that point.
void KQDocument::prepareEditor()
{
    if (editorMaker_)
        editor_ = editorMaker_(*this);
    if (docwindow_) {
        docwindow_->makeKeyAndOrderFront();
        docwindow_->setViewsNeedDisplay(true);
    }
    // Lets the empty window reach the screen before a long load starts.
    platform::RunLoop::main().runFor(0.001);
    if (editor_ && dataToLoad_) {
        // Set ahead of the load, so that the choice made in readFromData is in place when the load
        // starts.
        editor_->setConvertToLatestFileFormatAfterLoading(convertAfterLoading_);
        editor_->loadEditorFromData(*dataToLoad_);
    }
}

void KQDocument::applyDefaultWindowMode(const std::shared_ptr<platform::WindowController>& controller)
{
    if (!controller)
        return;
    const int mode = KQAppPrefsController().getPrefIntForKey(QStringLiteral("defaultWindowMode"));
    const bool inTabGroup = docwindow_ && docwindow_->tabbedWindows().size() >= 2;
    // Cascading is kept for mode 0 with the window outside a tab group; two or more tabbed windows
    // count as a group.
    controller->setShouldCascadeWindows(mode == 0 && !inTabGroup);
    // Modes 1, 2 and 3 place the window; any other value leaves it where it is.
    switch (mode) {
    case 1:
        enlargeCenter(nullptr);
        break;
    case 2:
        dockLeft(nullptr);
        break;
    case 3:
        dockRight(nullptr);
        break;
    default:
        break;
    }
}

// With no maker, or a maker that returns null, the document simply remains the window's delegate.
void KQDocument::handOverToWindowDelegate()
{
    if (!docwindow_ || !windowDelegateMaker_)
        return;
    docWindowDelegate_ = windowDelegateMaker_(*this);
    if (!docWindowDelegate_)
        return;
    docwindow_->setDelegate(docWindowDelegate_);
    if (wentFullScreenEarly_) {
        // The window went full screen while the document stood in for the
        // delegate: the delegate catches up on both halves of the entry.
        // No window comes with it: the delegate works on its editor's.
        docWindowDelegate_->windowWillEnterFullScreen(nullptr);
        docWindowDelegate_->windowDidEnterFullScreen(nullptr);
    }
}

void KQDocument::windowWillEnterFullScreen(platform::Window*)
{
    windowWillEnterFullScreen();
}

void KQDocument::windowWillEnterFullScreen()
{
    // Read in two places: it holds back the default window mode, and it makes
    // handOverToWindowDelegate replay the entry to the real delegate.
    wentFullScreenEarly_ = true;
}

// ---- reading ----

bool KQDocument::readFromData(const QByteArray& data, const QString& typeName, platform::DocumentError* error)
{
    if (typeName == OPMLType || typeName == TextType)
        return importText(data, typeName, error);
    std::optional<Dictionary> dict;
    // Stays empty for Kq2docType, which tells loadOrKeep to leave the conversion setting alone.
    // Only the two older forms ask the capability manager.
    std::optional<bool> convert;
    if (typeName == Kq2docType) {
        dict = KQFileReader::dictFromKq2docData(data);
    } else if (typeName == OutlineType || typeName == KqdocType) {
        dict = KQFileReader::dictFromKqoutlineOrKqdocData(data);
        convert = KQCapabilityManager::convertKQ1FilesOnOpen();
    } else {
        return platform::Document::readFromData(data, typeName, error);
    }
    if (!dict) {
        // Nothing is loaded or kept: a damaged file never opens as an empty outline.
        if (error)
            error->localizedFailureReason = platform::localized("The file is damaged or not a Kelquor document.");
        return false;
    }
    loadOrKeep(*dict, convert);
    return true;
}

void KQDocument::loadOrKeep(const Dictionary& dict, std::optional<bool> convert)
{
    // An editor that exists but is not yet ready does not get the data here; the dictionary is
    // kept, as if there were no editor.
    if (editor_ && editor_->readyToDisplayEditor()) {
        if (convert)
            editor_->setConvertToLatestFileFormatAfterLoading(*convert);
        editor_->loadEditorFromData(dict);
        return;
    }
    // Kept next to the dictionary, since prepareEditor passes both on together.
    if (convert)
        convertAfterLoading_ = *convert;
    dataToLoad_ = dict;
}

// The parser gets the document as its receiver, and the outline comes in through
// loadFromParserData. What comes back here is only success or the parser's error.
bool KQDocument::importText(const QByteArray& data, const QString& typeName, platform::DocumentError* error)
{
    // Bytes that are not valid UTF-8 give an empty optional, which is passed on so that the parser
    // decides what to report.
    const std::optional<QString> text = platform::strings::decodeUtf8(data);
    auto receiver = sharedAs<KQDocument>();
    std::optional<platform::DocumentError> failure;
    if (typeName == OPMLType) {
        auto parser = std::make_shared<KQParserOPML>();
        if (!parser->parseOPML(text, receiver))
            failure = parser->importError();
    } else {
        auto parser = std::make_shared<KQParserTXT>();
        if (!parser->parseTXT(text, receiver))
            failure = parser->importError();
    }
    if (failure) {
        if (error)
            *error = *failure;
        return false;
    }
    // An import opens untitled, in the older form, so saving asks where.
    setFileURL(std::nullopt);
    setFileType(KqdocType);
    return true;
}

// ---- writing ----

Dictionary KQDocument::documentDictionary() const
{
    Dictionary dict;
    // A null value leaves its key out altogether, which the key count at the end then notices.
    auto put = [&dict](const char* key, const Value& value) {
        if (!value.isNull())
            dict.set(QString::fromUtf8(key), value.copy());
    };
    const KQDocumentEditor* editor = editor_.get();
    put("createdWithVersion", Value::uint32(versionID_));
    put("containsAttributedStrings", Value::boolean(true));
    if (editor) {
        put("title", editor->getTitle());
        put("titleAttributed", editor->getTitleAttributed());
        put("outlineContent", editor->getOutlineData());
        put("quickStats", editor->currentStats());
        put("quickStatsData", editor->statsData());
        put("categoryColors", editor->customCategoryColors());
        put("categories", editor->categoriesArray());
        put("showCheckboxes", Value::boolean(editor->checkBoxesShown()));
    }
    put("enableGuidelines", Value::boolean(false));
    Dictionary window;
    // A hidden or absent window leaves this dictionary empty instead of recording a frame that is
    // not on screen.
    if (docwindow_ && docwindow_->isVisible()) {
        const platform::Rect frame = docwindow_->frame();
        window.set(QStringLiteral("width"), Value::float32(float(frame.size.width)));
        window.set(QStringLiteral("height"), Value::float32(float(frame.size.height)));
        window.set(QStringLiteral("posX"), Value::float32(float(frame.origin.x)));
        window.set(QStringLiteral("posY"), Value::float32(float(frame.origin.y)));
        window.set(QStringLiteral("windowFloats"), Value::boolean(editor && editor->windowFloatsOnTop()));
    }
    put("docWindowAttributes", Value(window));
    if (editor)
        put("theme", Value::uint32(editor->currentTheme()));
    put("opmlExportAttributes", Value(Dictionary{{QStringLiteral("path"), Value(opmlExportPath())},
                                                 {QStringLiteral("noteOption"), Value::int8(lastNoteOption_)},
                                                 {QStringLiteral("includeCategories"), Value::boolean(lastIncludeCategories_)},
                                                 {QStringLiteral("includeCheckboxes"), Value::boolean(lastIncludeCheckboxes_)}}));
    put("pdfExportAttributes", Value(Dictionary{{QStringLiteral("path"), Value(pdfExportPath())},
                                                {QStringLiteral("includeFolded"), Value::boolean(pdfExportIncludeFolded_)}}));
    // With an editor the keys add up to 15: two at the start, eight from the editor, then
    // enableGuidelines, docWindowAttributes, theme and the two export dictionaries. Without an
    // editor only 6 remain. A mismatch is logged and the dictionary is still returned, so a new
    // key has to raise DocumentDictionaryKeyCount as well.
    if (dict.count() != DocumentDictionaryKeyCount)
        platform::log(QStringLiteral(">>> Error while fetching outline data, maybe nil encountered"));
    return dict;
}

std::optional<QByteArray> KQDocument::dataOfType(const QString& typeName, platform::DocumentError* error)
{
    if (typeName != Kq2docType && typeName != KqdocType && typeName != OutlineType)
        return platform::Document::dataOfType(typeName, error);
    // Runs before the dictionary is gathered, so that whatever the editor settles here is part of
    // this save.
    if (editor_)
        editor_->willSaveDocument();
    const Dictionary dict = documentDictionary();
    QString reason;
    std::optional<QByteArray> data;
    if (typeName == Kq2docType) {
        // Only this form carries the editor's XML description; without an editor the writer is
        // given none.
        const std::optional<QString> description =
            editor_ ? std::optional<QString>(editor_->exportSimpleKQXML()) : std::nullopt;
        data = KQFileWriter::kq2docDataForDict(dict, description, &reason);
    } else {
        data = KQFileWriter::kqoutlineOrKqdocDataForDict(dict, &reason);
    }
    // No data fails the save: the file on disk stays as it was and the
    // document stays edited, with the writer's reason in the save error.
    if (!data && error)
        error->localizedFailureReason = reason;
    return data;
}

void KQDocument::saveToURL(const platform::Url& url, const QString& typeName, platform::SaveOperationType operation,
                           SaveCompletion completion)
{
    // Captured by the completion below, so the document stays alive until the save has finished,
    // even if its last other owner lets go.
    auto self = sharedAs<KQDocument>();
    platform::Document::saveToURL(url, typeName, operation,
                                  [self, completion, operation](const std::optional<platform::DocumentError>& error) {
                                      // The follow-up steps run before the caller's completion, so
                                      // the caller finds the exports and the editor already dealt
                                      // with. A failed save skips them.
                                      if (!error)
                                          self->documentWasSaved(platform::isAutosave(operation));
                                      if (completion)
                                          completion(error);
                                  });
}

void KQDocument::documentWasSaved(bool autosave)
{
    // Autosaves of an untitled document have neither; they stay a draft.
    if (!docwindow_ || !fileURL())
        return;
    // Reached only once the document has a window and a file, so the button goes with the first
    // save that gives it one. Resetting the pointer makes later saves pass over this block.
    if (saveDraftButton_) {
        if (auto managed = std::dynamic_pointer_cast<KQManagedWindow>(docwindow_))
            managed->removeFromTitleBar(saveDraftButton_);
        else
            saveDraftButton_->removeFromSuperview();
        saveDraftButton_.reset();
    }
    // Both get the autosave flag because an autosave must not raise a question, whereas a save the
    // user asked for may.
    tryUpdatingOPML(autosave);
    tryUpdatingPDF(autosave);
    if (editor_)
        editor_->didSaveDocument();
}

bool KQDocument::prepareSavePanel(const std::shared_ptr<platform::SavePanel>& panel)
{
    // The base class goes first, so that the outline's title replaces any name it has put in the
    // field. An empty title leaves that name alone.
    const bool result = platform::Document::prepareSavePanel(panel);
    if (panel && editor_) {
        const QString title = editor_->getTitle().string();
        if (!title.isEmpty())
            panel->setNameFieldStringValue(title);
    }
    return result;
}

// ---- imported outlines ----

Array KQDocument::defaultStatsNames()
{
    KQAppPrefsController prefs;
    Array names;
    for (const QString& name : StatsNames) {
        // Capitalises the first letter for the key: "items" is looked up as "defaultStatsItems".
        // The list itself gets the plain name.
        const QString key = QStringLiteral("defaultStats") + name.left(1).toUpper() + name.mid(1);
        if (prefs.getPrefBoolForKey(key))
            names.append(Value(name));
    }
    return names;
}

Dictionary KQDocument::importedDocumentDictionary(const QString& title, const Array& items, bool anyChecked)
{
    return Dictionary{{QStringLiteral("title"), Value(title)},
                      {QStringLiteral("outlineContent"), Value(items)},
                      {QStringLiteral("quickStats"), Value(defaultStatsNames())},
                      {QStringLiteral("showCheckboxes"), Value::boolean(anyChecked)}};
}

// Unlike loadOrKeep, this asks only whether an editor exists. A dictionary kept here also keeps
// the default window mode from being applied when the window loads.
void KQDocument::loadImported(const Dictionary& dict)
{
    if (editor_)
        editor_->loadEditorFromData(dict);
    else
        dataToLoad_ = dict;
    // Changed, so that closing it asks to save the new outline.
    updateChangeCount(platform::DocumentChangeType::ChangeDone);
}

void KQDocument::loadFromParserData(const Dictionary& parserData)
{
    QString title = parserData.value(QStringLiteral("title")).string();
    // The placeholder title counts as no title, so the outline does not take it over as a real
    // one.
    if (title == QStringLiteral("Untitled"))
        title.clear();
    // The four arrays run in parallel: entry i of each describes item i, and the length of
    // itemTexts alone sets the number of items.
    const Array& texts = parserData.value(QStringLiteral("itemTexts")).array();
    const Array& notes = parserData.value(QStringLiteral("itemNotes")).array();
    const Array& layers = parserData.value(QStringLiteral("itemLayers")).array();
    const Array& checks = parserData.value(QStringLiteral("itemChecks")).array();
    Array items;
    bool anyChecked = false;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const bool checked = checks.at(i).boolValue();
        // One checked item is enough to show the checkboxes for the whole outline.
        anyChecked = anyChecked || checked;
        items.append(Value(itemDictionary(int(i), layers.at(i).intValue(), texts.at(i).string(), notes.at(i).string(),
                                          checked)));
    }
    loadImported(importedDocumentDictionary(title, items, anyChecked));
}

void KQDocument::loadFromURLData(const Dictionary& urlData)
{
    const QString title = urlData.value(QStringLiteral("title")).string();
    Array lines;
    // Lines are numbered from 0 without gaps, and the first missing number ends the list: with
    // itemText0, itemText1 and itemText3, only the first two are read.
    for (int n = 0;; ++n) {
        const Value& line = urlData.value(QStringLiteral("itemText") + QString::number(n));
        if (line.isNull())
            break;
        lines.append(Value(line.string()));
    }
    // All three calls get the full list, empty lines included, so their results share the line
    // index p. Dropping lines earlier from one of them would shift levels and checks onto the
    // wrong text.
    const Array levels = KQPlaintextImporter::itemLevelsFromPlainTextStrings(lines);
    const Array checked = KQPlaintextImporter::itemCheckedFromPlainTextStrings(lines);
    const Array texts = KQPlaintextImporter::itemTextsFromPlainTextStrings(lines);
    Array items;
    bool anyChecked = false;
    for (qsizetype p = 0; p < texts.size(); ++p) {
        if (texts.at(p).string().isEmpty())
            continue;
        // The position among kept lines, which falls behind p once a line is dropped. For the
        // texts "A", "" and "B", B has p = 2 but k = 1, so it becomes item 1 and takes itemNote1.
        const int k = int(items.size());
        // A note belongs to the k-th kept line, whatever line it was numbered by.
        const Value& note = urlData.value(QStringLiteral("itemNote") + QString::number(k));
        const bool isChecked = checked.at(p).boolValue();
        anyChecked = anyChecked || isChecked;
        items.append(Value(itemDictionary(k, levels.at(p).intValue(), platform::strings::trimmingWhitespaceAndNewlines(texts.at(p).string()),
                                          note.isString() ? platform::strings::trimmingWhitespaceAndNewlines(note.string()) : QString(), isChecked)));
    }
    loadImported(importedDocumentDictionary(title, items, anyChecked));
}

// ---- export settings ----

void KQDocument::setOPMLExportAttributes(const Dictionary& attributes)
{
    // Without a usable path the whole call has no effect: the URL, the confirmation and the
    // options all stay as they were.
    auto url = exportURLFromPath(attributes.value(QStringLiteral("path")));
    if (!url)
        return;
    opmlExportURL_ = url;
    // A path from a file waits for the user's confirmation before anything is written there.
    opmlExportConfirmed_ = false;
    lastNoteOption_ = attributes.value(QStringLiteral("noteOption")).charValue();
    lastIncludeCategories_ = attributes.value(QStringLiteral("includeCategories")).boolValue();
    lastIncludeCheckboxes_ = attributes.value(QStringLiteral("includeCheckboxes")).boolValue();
}

void KQDocument::setPDFExportAttributes(const Dictionary& attributes)
{
    auto url = exportURLFromPath(attributes.value(QStringLiteral("path")));
    if (!url)
        return;
    pdfExportURL_ = url;
    // Cleared for the same reason as the OPML flag: a path that was only read in has not been
    // confirmed in this session.
    pdfExportConfirmed_ = false;
    // A missing key keeps the current choice, whereas the OPML options above are overwritten
    // whenever a path is accepted.
    const Value& folded = attributes.value(QStringLiteral("includeFolded"));
    if (!folded.isNull())
        pdfExportIncludeFolded_ = folded.boolValue();
}

QString KQDocument::pdfExportPath() const
{
    return pathOf(pdfExportURL_);
}

QString KQDocument::opmlExportPath() const
{
    return pathOf(opmlExportURL_);
}

// ---- closing ----

void KQDocument::close(const platform::ObjectPtr& sender)
{
    // performClose can lead back into this method through close() while the first call is still
    // running. The inner call returns here, and the outer one finishes the work, so the base class
    // closes the document once.
    if (closing_)
        return;
    closing_ = true;
    if (hasUnautosavedChanges())
        autosaveDocumentWithDelegate();
    if (editor_) {
        editor_->invalidateTimers();
        // A close that starts at the window (its sender is the editor) must
        // not ask the window to close again.
        auto editorObject = editor_->editorObject();
        if (!editorObject)
            editorObject = std::dynamic_pointer_cast<platform::Object>(editor_);
        // A null sender counts as a close from outside the window, so the window is asked. close()
        // has no sender either and relies on windowClosing_ to prevent that.
        if (docwindow_ && !windowClosing_ && (!sender || sender != editorObject))
        {
            docwindow_->performClose(sender);
            // The user kept the window (cancelled the save question): the
            // document stays open with it rather than vanishing underneath.
            if (docwindow_->isVisible()) {
                // Without this reset the guard at the top would turn away every later attempt to
                // close.
                closing_ = false;
                return;
            }
        }
    }
    // Named with its class on purpose: a plain close() would pick the override below, which calls
    // back into this method.
    platform::Document::close();
    closing_ = false;
}

void KQDocument::close()
{
    // The document architecture calls this as the last window goes, so
    // the window is closing already: the same as a close from the editor.
    windowClosing_ = true;
    close(nullptr);
    windowClosing_ = false;
}

// Lets go of the window, the editor and what hangs on them. Afterwards documentWasSaved returns at
// once for lack of a window, and documentDictionary yields only its 6 keys that need no editor, so
// any save has to come first.
void KQDocument::cleanUp()
{
    opmlExportURL_.reset();
    pdfExportURL_.reset();
    exportsEditor_.reset();
    sheets_.reset();
    dataToLoad_.reset();
    editor_.reset();
    docwindow_.reset();
    saveDraftButton_.reset();
    windowManagementButton_.reset();
    windowManagementMenu_.reset();
    docWindowDelegate_.reset();
}
