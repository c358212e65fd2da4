/*
 * Runs developer commands against one editor. The typed word is looked up in a table of member
 * functions, and the match is called with the locked editor. Commands that fill the outline work
 * through helpers acting on its last item, either in one loop or as steps spread over the main run
 * loop. The document stress commands share memtest, which tracks the documents it opened itself.
 * The rest log items, change style, theme or scale, force a layout, or clear the settings.
 */
#include "accessories/KQEditorDevelopmentController.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQOutlineDocumentView.h"
#include "foundation/KQOutlineStyle.h"
#include "foundation/KQTheming.h"
#include "foundation/ui/KQTimingAnalysis.h"
#include "items/KQCheckAnimationView.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/core/text/Font.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/tables/ClipView.h"
#include "platform/ui/tables/ScrollView.h"

#include <algorithm>

using platform::Rect;
using platform::Size;

namespace {

const QString kLorem = QStringLiteral("Lorem Ipsum dolar sit amet");
// Ends editing of the outline's last item the way Return does: an empty
// item after the active one, made active.
constexpr unsigned kEndEditingNewAfter = 1;

// Joins the copies with single spaces and adds none at the end: "ab" three times gives "ab ab ab",
// and zero times gives an empty string.
QString repeated(const QString& text, int times)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << text;
    return parts.join(QLatin1Char(' '));
}

std::shared_ptr<KQItemViewController> lastItem(const KQEditorViewController& editor)
{
    const auto& items = editor.outlineList();
    // back() on an empty list is undefined, so an empty outline answers null and the helpers below
    // then do nothing.
    return items.empty() ? nullptr : items.back();
}

void endEditingOfLastItem(const KQEditorViewController& editor)
{
    if (const auto item = lastItem(editor))
        item->endItemEditing(kEndEditingNewAfter);
}

void setTextOfLastItem(const KQEditorViewController& editor, const QString& text)
{
    const auto item = lastItem(editor);
    if (const auto textView = item ? item->textView() : nullptr)
        textView->setString(text);
}

QString describe(const platform::Object& object)
{
    return object.description();
}

// The list as an array logs it: one entry per line, indented, in brackets.
QString describeList(const KQEditorViewController::ItemList& items)
{
    QStringList lines;
    for (const auto& item : items)
        lines << QStringLiteral("    ") + describe(*item);
    // For an empty list the join is empty, which leaves an opening bracket, a blank line and a
    // closing bracket.
    return QStringLiteral("(\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

double docViewHeight(const KQEditorViewController& editor)
{
    const auto docView = editor.outlineDocView();
    // Without a document view the height reads as 0, so the relayout log still prints a number.
    return docView ? docView->frame().size.height : 0;
}

// The documents a stress command opened, so that closing only ever closes
// those: a document the user had open is never closed by a command.
class OpenedDocuments {
public:
    OpenedDocuments() : controller_(platform::DocumentController::sharedDocumentController()) {}

    void openOne()
    {
        if (!controller_)
            return;
        // The one the controller added: while the application is inactive
        // no document is current, not even a new one.
        const auto before = controller_->documents();
        // The list must be taken before this call, since the new document is found by comparing
        // the lists from before and after. If no document was added, nothing is recorded.
        controller_->newDocument(nullptr);
        for (const auto& document : controller_->documents())
            if (std::find(before.begin(), before.end(), document) == before.end())
                opened_.push_back(document);
    }

    // The current document when the command opened it, else the last one
    // it opened that is still open.
    void closeCurrent()
    {
        // memtest may call this more often than documents were opened, so an empty list has to be
        // harmless. It also guarantees that end() - 1 below points at an element.
        if (opened_.empty())
            return;
        const auto current = controller_ ? controller_->currentDocument() : nullptr;
        auto it = std::find(opened_.begin(), opened_.end(), current);
        if (it == opened_.end())
            it = opened_.end() - 1;
        // The pointer is copied out first because erase invalidates the iterator. The entry is
        // gone from the list before close runs, so the same document is never picked twice.
        const platform::DocumentPtr document = *it;
        opened_.erase(it);
        document->close();
    }

private:
    std::shared_ptr<platform::DocumentController> controller_;
    std::vector<platform::DocumentPtr> opened_;
};

// With closeEachAtOnce each round opens and closes one document, so at most one from this command
// is open at a time. Without it all rounds open first and the closing follows: memtest(10, false,
// false) opens up to 10 documents and then makes 10 close calls, where surplus calls do nothing.
// The tracking object lives only for this call.
void memtest(int rounds, bool closeEachAtOnce, bool logRounds)
{
    OpenedDocuments documents;
    for (int i = 0; i < rounds; ++i) {
        documents.openOne();
        if (closeEachAtOnce)
            documents.closeCurrent();
        if (logRounds)
            platform::logf(QStringLiteral("%i"), i);
    }
    if (!closeEachAtOnce)
        for (int i = 0; i < rounds; ++i)
            documents.closeCurrent();
}

void applyTheme(KQEditorViewController& editor, KQThemeKind kind)
{
    // Through the editor's theming, once the editor takes themes.
    if (auto* theming = dynamic_cast<KQTheming*>(&editor))
        theming->setTheme(kind);
}

}  // namespace

const std::vector<KQEditorDevelopmentController::Entry>& KQEditorDevelopmentController::commands()
{
    using C = KQEditorDevelopmentController;
    // Built once, on the first call. Each word must match the typed text exactly, spaces included.
    // The two words hideItems and unhideItems share one command. A new command needs a method with
    // the Command signature and an entry here.
    static const std::vector<Entry> table{
        {"items", &C::logItems},
        {"textcolor", &C::blueText},
        {"contrast", &C::blackNotes},
        {"scroll", &C::scroll},
        {"hideItems", &C::relayout},
        {"unhideItems", &C::relayout},
        {"createItems_folded", &C::createItemsFolded},
        {"createItems_editor", &C::createItemsEditor},
        {"createItems_medium", &C::createItemsMedium},
        {"createItems_num", &C::createItemsNumbered},
        {"dark", &C::darkTheme},
        {"light", &C::lightTheme},
        {"check", &C::check},
        {"zoom", &C::zoom},
        {"icloud data", &C::icloudData},
        {"change style", &C::changeStyle},
        {"log document", &C::logDocument},
        {"memtest300i", &C::memtest300i},
        {"memtest30i", &C::memtest30i},
        {"memtest30", &C::memtest30},
        {"memtest10", &C::memtest10},
        {"load testdata", &C::loadTestdata},
        {"reset", &C::reset},
        {"2x", &C::doubleScale},
    };
    return table;
}

void KQEditorDevelopmentController::reactToDevInput(const QString& text)
{
    // The shared pointer is held until the command returns, so the editor passed by reference
    // outlives the call even if the command causes its other owners to let go.
    const auto ed = editor();
    if (!ed)
        return;
    for (const Entry& entry : commands()) {
        if (text == QLatin1String(entry.word)) {
            (this->*entry.run)(*ed);
            return;
        }
    }
}

void KQEditorDevelopmentController::logItems(KQEditorViewController& editor)
{
    // Writes the whole outline as a single log entry, whereas logDocument writes one entry per
    // item.
    platform::log(describeList(editor.outlineList()));
}

void KQEditorDevelopmentController::blueText(KQEditorViewController& editor)
{
    if (const auto style = editor.outlineStyle())
        style->setItemTextColor(platform::Color::blueColor());
}

void KQEditorDevelopmentController::blackNotes(KQEditorViewController& editor)
{
    if (const auto style = editor.outlineStyle())
        style->setNoteTextColor(platform::Color::blackColor());
}

void KQEditorDevelopmentController::scroll(KQEditorViewController& editor)
{
    const auto scrollView = editor.editorScrollView();
    if (!scrollView)
        return;
    Rect visible = scrollView->documentVisibleRect();
    // Only y is replaced. The rectangle keeps its x and size, so the request is for an area as
    // large as the current view, starting at 200.
    visible.origin.y = 200;
    scrollView->contentView()->scrollRectToVisible(visible);
}

void KQEditorDevelopmentController::relayout(KQEditorViewController& editor)
{
    platform::logf(QStringLiteral("%f (orig)"), docViewHeight(editor));
    // Nothing changes between the two calls; the empty order edit is there for whatever the editor
    // does when one ends. The calls must stay paired, and the heights logged before and after show
    // the effect.
    editor.beginEditingOutlineOrder();
    editor.endEditingOutlineOrder();
    // The item views that need it are laid out again with the editor's view.
    if (const auto view = editor.isViewLoaded() ? editor.view() : nullptr)
        view->layoutSubtreeIfNeeded();
    platform::logf(QStringLiteral(">> %f"), docViewHeight(editor));
}

// All steps are queued at once with growing delays, rather than each one queuing the next. With an
// interval of 0.1, step 0 has no delay, step 1 waits 0.1 seconds and step 499 waits 49.9 seconds.
// The closures capture the weak editor and not this controller, so they do not depend on the
// controller's lifetime. Once the editor is gone the remaining steps still fire but do nothing.
void KQEditorDevelopmentController::scheduleSteps(int count, std::function<void(KQEditorViewController&, int)> step)
{
    std::weak_ptr<KQEditorViewController> weakEditor = editor_;
    // One shared copy of the step serves all closures, so thousands of queued steps do not each
    // duplicate the function and the text it captured.
    auto shared = std::make_shared<std::function<void(KQEditorViewController&, int)>>(std::move(step));
    for (int i = 0; i < count; ++i) {
        platform::RunLoop::main().performAfterDelay(i * StepInterval, [weakEditor, shared, i] {
            if (const auto editor = weakEditor.lock())
                (*shared)(*editor, i);
        });
    }
}

void KQEditorDevelopmentController::createItemsFolded(KQEditorViewController&)
{
    KQTimingAnalysis::startTiming(QStringLiteral("createItems_folded"));
    scheduleSteps(FoldedSteps, [](KQEditorViewController& editor, int i) {
        // The current last item gets its number first, then ending its editing appends an empty
        // item, which becomes the active one and is shifted. The shift flag alternates, true on
        // even steps and false on odd ones. Odd steps also toggle the subitems at the index before
        // their own number: step 1 uses index 0, step 3 uses index 2.
        setTextOfLastItem(editor, QString::number(i));
        endEditingOfLastItem(editor);
        editor.setActiveItem(lastItem(editor));
        editor.shiftLayerOfSelected(i % 2 == 0);
        if (i % 2 == 1)
            editor.toggleSubitemsOfIndex_registerUndo(i - 1, false);
    });
    KQTimingAnalysis::stopTimingAndPrintResult(QStringLiteral("createItems_folded"));
}

void KQEditorDevelopmentController::createItemsEditor(KQEditorViewController&)
{
    KQTimingAnalysis::startTiming(QStringLiteral("createItems_editor"));
    const QString text = repeated(kLorem, 7);
    // The text is captured by value because the steps run after this method has returned. With
    // 5000 steps the last one is due after 499.9 seconds.
    scheduleSteps(EditorSteps, [text](KQEditorViewController& editor, int i) {
        // Here the new item is appended first and then filled, the reverse of createItemsFolded.
        // The item that was last at the start keeps its text, and no empty item is left at the
        // end.
        endEditingOfLastItem(editor);
        setTextOfLastItem(editor, QString::number(i) + QLatin1Char(' ') + text);
    });
    KQTimingAnalysis::stopTimingAndPrintResult(QStringLiteral("createItems_editor"));
}

void KQEditorDevelopmentController::createItemsMedium(KQEditorViewController& editor)
{
    KQTimingAnalysis::startTiming(QStringLiteral("createItems_medium"));
    const QString text = repeated(kLorem, 2);
    // Runs in one go without returning to the run loop, so the main thread is busy until all 600
    // items exist. That also puts all the work between the start and stop of the timing.
    for (int i = 0; i < ImmediateItems; ++i) {
        endEditingOfLastItem(editor);
        setTextOfLastItem(editor, text);
    }
    KQTimingAnalysis::stopTimingAndPrintResult(QStringLiteral("createItems_medium"));
}

void KQEditorDevelopmentController::createItemsNumbered(KQEditorViewController& editor)
{
    KQTimingAnalysis::startTiming(QStringLiteral("createItems_num"));
    for (int i = 0; i < ImmediateItems; ++i) {
        // Appending comes before numbering, so the item that was last beforehand is untouched and
        // the new items are numbered 0 to 599.
        endEditingOfLastItem(editor);
        setTextOfLastItem(editor, QString::number(i));
    }
    KQTimingAnalysis::stopTimingAndPrintResult(QStringLiteral("createItems_num"));
}

void KQEditorDevelopmentController::darkTheme(KQEditorViewController& editor)
{
    applyTheme(editor, KQThemeKindDark);
}

void KQEditorDevelopmentController::lightTheme(KQEditorViewController& editor)
{
    applyTheme(editor, KQThemeKindLight);
}

void KQEditorDevelopmentController::check(KQEditorViewController& editor)
{
    // The loaded state is asked first, so the command does not reach for a view that does not
    // exist yet.
    const auto view = editor.isViewLoaded() ? editor.view() : nullptr;
    if (!view)
        return;
    auto mark = std::make_shared<KQCheckAnimationView>(Rect(200, 200, 200, 200));
    mark->setColor(platform::Color::grayColor());
    view->addSubview(mark);
    mark->playAnimation();
}

void KQEditorDevelopmentController::zoom(KQEditorViewController& editor)
{
    if (const auto docView = editor.outlineDocView()) {
        const Size size = docView->frame().size;
        // Two thirds of the width offsets the magnification of 1.5 set below: a width of 900
        // becomes 600, which covers 900 again when magnified. The height stays as it was. The
        // frame shrinks with each use of the command, while the magnification is set to a fixed
        // value.
        docView->setFrameSize({double(float(size.width) * 2.0f / 3.0f), size.height});
    }
    if (const auto scrollView = editor.editorScrollView())
        scrollView->animator().setMagnification(1.5);
}

void KQEditorDevelopmentController::icloudData(KQEditorViewController&)
{
    // No iCloud container on this platform: the text read is nil.
    platform::log(QStringLiteral("(null)"));
}

void KQEditorDevelopmentController::changeStyle(KQEditorViewController& editor)
{
    if (const auto style = editor.outlineStyle()) {
        style->setItemTextFont(platform::Font::fontWithName(QStringLiteral("Avenir"), 14));
        style->setNoteTextFont(platform::Font::fontWithName(QStringLiteral("Avenir"), 12));
    }
}

void KQEditorDevelopmentController::logDocument(KQEditorViewController& editor)
{
    for (const auto& item : editor.outlineList())
        platform::log(describe(*item));
}

void KQEditorDevelopmentController::memtest300i(KQEditorViewController&)
{
    memtest(300, true, true);
}

void KQEditorDevelopmentController::memtest30i(KQEditorViewController&)
{
    memtest(30, true, false);
}

void KQEditorDevelopmentController::memtest30(KQEditorViewController&)
{
    memtest(30, false, false);
}

void KQEditorDevelopmentController::memtest10(KQEditorViewController&)
{
    memtest(10, false, false);
}

void KQEditorDevelopmentController::loadTestdata(KQEditorViewController& editor)
{
    // The message is sent by name, so this code needs no knowledge of the concrete document class.
    // Without a document that is a responder nothing is sent.
    if (const auto document = std::dynamic_pointer_cast<platform::Responder>(editor.document()))
        document->tryToPerform(QStringLiteral("loadTestdata:"), nullptr);
}

void KQEditorDevelopmentController::reset(KQEditorViewController&)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The keys are copied into a list first, so removing settings cannot disturb the iteration.
    const QStringList keys = defaults.dictionaryRepresentation().allKeys();
    for (const QString& key : keys)
        defaults.removeObjectForKey(key);
}

void KQEditorDevelopmentController::doubleScale(KQEditorViewController& editor)
{
    const auto docView = editor.outlineDocView();
    if (!docView)
        return;
    // The size is read before anything is scaled, and the new frame is worked out from it: 100 by
    // 300 becomes 600 by 600. Running the command again multiplies the result once more.
    const Size size = docView->frame().size;
    docView->scaleUnitSquareToSize({2, 2});
    docView->setFrameSize({size.width * 6, size.height * 2});
}
