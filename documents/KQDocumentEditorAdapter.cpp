/*
 * Connects one document to one outline editor: it builds the editor, hands loaded data to it and
 * answers what a save asks for. Most answers come straight from the live editor, while the quick
 * stats and category colors come from the dictionary kept at the last load. The document is held
 * weakly, so each use locks it first and skips the document's side when it is gone. Floating
 * changes go through one shared helper, whether they come from a load or from a command.
 */
#include "documents/KQDocumentEditorAdapter.h"

#include "documents/KQEditorExporter.h"
#include "documents/KQManagedWindow.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQMenuService.h"
#include "editor/KQQuickStatsService.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemCategories.h"
#include "items/KQItemViewController.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

using platform::Array;
using platform::Dictionary;
using platform::Value;

KQDocumentEditorAdapter::KQDocumentEditorAdapter(const std::shared_ptr<KQEditorViewController>& editor,
                                                 const std::shared_ptr<KQDocument>& document)
    : editor_(editor), document_(document)
{
}

KQDocument::EditorMaker KQDocumentEditorAdapter::maker(KQEditorServices services)
{
    // The services are captured by value, so the maker can outlive the caller's copy and each
    // document's editor starts from the same set.
    return [services](KQDocument& document) -> std::shared_ptr<KQDocumentEditor> {
        auto editor = KQEditorViewController::make();
        KQEditorServices withExporter = services;
        // Fills in a default only when the caller supplied none. The lambda receives the editor as
        // an argument and captures nothing, so the service does not keep an editor alive.
        if (!withExporter.plainTextOfSelectedItems)
            withExporter.plainTextOfSelectedItems = [](const std::shared_ptr<KQEditorViewController>& editor) {
                return KQEditorExporter::initWithEditor(editor)->plainTextOfSelectedItems();
            };
        editor->setServices(withExporter);
        // Before the view, so that what the editor prepares (the title
        // placeholder) already runs through the proxy.
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
        auto view = editor->view();
        // Without a window or content view the editor is still built and returned, but its view is
        // not placed anywhere.
        if (auto window = document.docwindow())
            if (auto content = window->contentView()) {
                // A subview's frame is in its parent's coordinates, so only the size is copied:
                // 800 by 600 content gives (0, 0, 800, 600), wherever the content itself sits.
                view->setFrame(platform::Rect(0, 0, content->frame().size.width, content->frame().size.height));
                // The editor fills the window at every size.
                view->setAutoresizingMask(platform::AutoresizingMask::WidthSizable |
                                          platform::AutoresizingMask::HeightSizable);
                content->addSubview(view);
            }
        editor->setDocument(document.sharedAs<platform::Object>());
        editor->setDocWindow(document.docwindow());
        return std::make_shared<KQDocumentEditorAdapter>(editor, document.sharedAs<KQDocument>());
    };
}

platform::ObjectPtr KQDocumentEditorAdapter::editorObject() const
{
    return editor_;
}

bool KQDocumentEditorAdapter::readyToDisplayEditor() const
{
    return editor_->readyToDisplayEditor();
}

void KQDocumentEditorAdapter::setConvertToLatestFileFormatAfterLoading(bool convert)
{
    editor_->setConvertToLatestFileFormatAfterLoading(convert);
}

void KQDocumentEditorAdapter::loadEditorFromData(const Dictionary& document)
{
    // The whole dictionary is kept because loadedOr answers later saves from it; another load
    // replaces it.
    loaded_ = document;
    editor_->loadEditorFromData(document);
    // The editor took the stored floating flag; the menu item and the
    // translucency are the document's.
    applyWindowFloating(editor_->windowFloatsOnTop());
    if (auto owner = document_.lock()) {
        // A value that is not a dictionary leaves the document's current export attributes
        // untouched, here and for the PDF ones below.
        const Value& opml = document.value(QStringLiteral("opmlExportAttributes"));
        if (opml.isDictionary())
            owner->setOPMLExportAttributes(opml.dictionary());
        const Value& pdf = document.value(QStringLiteral("pdfExportAttributes"));
        if (pdf.isDictionary())
            owner->setPDFExportAttributes(pdf.dictionary());
    }
}

void KQDocumentEditorAdapter::didSaveDocument()
{
    editor_->didSaveDocument();
}

void KQDocumentEditorAdapter::invalidateTimers()
{
    editor_->invalidateTimers();
}

void KQDocumentEditorAdapter::didBecomeDisplayReady()
{
    editor_->didBecomeDisplayReady();
}

// Prefers the value from the last load and uses the fallback only for null. A stored empty array
// is not null, so it is returned as it stands.
Value KQDocumentEditorAdapter::loadedOr(const char* key, const Value& fallback) const
{
    const Value& value = loaded_.value(QString::fromUtf8(key));
    return value.isNull() ? fallback : value;
}

// The editor's own title: "" once the user removed it.
Value KQDocumentEditorAdapter::getTitle() const
{
    return Value(editor_->getTitle());
}

Value KQDocumentEditorAdapter::getTitleAttributed() const
{
    return Value(editor_->getTitleAttributed());
}

Value KQDocumentEditorAdapter::getOutlineData() const
{
    return Value(editor_->getOutlineData());
}

Value KQDocumentEditorAdapter::currentStats() const
{
    // A save writes back the loaded stats. With none loaded the answer is an empty array, not
    // null, so the key still goes into the file.
    return loadedOr("quickStats", Value(Array()));
}

Value KQDocumentEditorAdapter::statsData() const
{
    return loadedOr("quickStatsData", Value(Dictionary{{QStringLiteral("time"), Value::int32(0)}}));
}

Value KQDocumentEditorAdapter::categoriesArray() const
{
    // The live categories win over the loaded ones, so edits reach the save; the loaded array
    // serves only while the editor has no categories controller.
    if (auto categories = editor_->categoriesController())
        return Value(categories->categoriesArray());
    return loadedOr("categories", Value(Array()));
}

Value KQDocumentEditorAdapter::customCategoryColors() const
{
    return loadedOr("categoryColors", Value(Array()));
}

bool KQDocumentEditorAdapter::checkBoxesShown() const
{
    return editor_->checkBoxesShown();
}

quint32 KQDocumentEditorAdapter::currentTheme() const
{
    return quint32(editor_->currentTheme());
}

bool KQDocumentEditorAdapter::windowFloatsOnTop() const
{
    return editor_->windowFloatsOnTop();
}

QString KQDocumentEditorAdapter::exportSimpleKQXML() const
{
    auto exporter = KQEditorExporter::initWithEditor(editor_);
    // The source must be set before the export runs; it is null when the document is already gone.
    exporter->setDocumentSource(document_.lock());
    return exporter->exportSimpleKQXML();
}

void KQDocumentEditorAdapter::makeWindowFloatOnTop(bool floats)
{
    // The helper works from the argument, not from the editor's flag, so it can run before that
    // flag changes.
    applyWindowFloating(floats);
    // The flag, then the menu bar. The window delegate reads the flag when
    // the window loses or regains main status and sets the level then.
    editor_->makeWindowFloatOnTop(floats);
}

// What floating changes on the document's side: the menu item's state and,
// by the preference, translucency (turning floating off leaves it on).
void KQDocumentEditorAdapter::applyWindowFloating(bool floats)
{
    const auto owner = document_.lock();
    // The item is found by its tag, 50, so that number must match the menu's. A missing menu or
    // item is skipped, and translucency is still handled below.
    if (owner && owner->windowManagementMenu())
        if (auto item = owner->windowManagementMenu()->itemWithTag(50))
            item->setState(floats ? 1 : 0);
    // A window of another type casts to null, which rules out the translucency step.
    const auto window = std::dynamic_pointer_cast<KQManagedWindow>(editor_->docWindow());
    // The call below toggles rather than sets, so an already transparent window must be excluded
    // or floating it would make it opaque. The preference is tested last and read only when all
    // else holds.
    if (owner && floats && window && !window->isTransparent() &&
        KQAppPrefsController().getPrefBoolForKey(QStringLiteral("defaultFloatingTranslucency")))
        owner->toggleTransparency(nullptr);
}

void KQDocumentEditorAdapter::setDefaultThemeForAppearance(bool dark)
{
    // The names the document window hands over when the desktop's look flips.
    using platform::Appearance;
    editor_->setDefaultThemeForAppearance(
        Appearance::appearanceNamed(dark ? Appearance::NameVibrantDark : Appearance::NameVibrantLight));
}

void KQDocumentEditorAdapter::setShowFullscreenClock(bool show)
{
    editor_->setShowFullscreenClock(show);
}

void KQDocumentEditorAdapter::setItemTextFont(const platform::Font& font)
{
    // With no outline style the font is dropped, not kept for later.
    if (auto style = editor_->outlineStyle())
        style->setItemTextFont(font);
}

void KQDocumentEditorAdapter::setNoteTextFont(const platform::Font& font)
{
    if (auto style = editor_->outlineStyle())
        style->setNoteTextFont(font);
}
