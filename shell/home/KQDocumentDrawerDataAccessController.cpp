/*
 * Turns lists of documents into tiles, opens what a tile stands for and reads a short preview of a
 * document. A preview request goes through a process-wide pool to a background queue, where the
 * file's size is checked, the document read and its title and first items copied out; the main
 * queue then gets the callback. Tiles are created on the main thread but filled on the caller's.
 * The cached document and fetched values have no lock, so an instance should carry one load at a
 * time.
 */
#include "shell/home/KQDocumentDrawerDataAccessController.h"

#include "documents/KQFileReader.h"
#include "foundation/KQCapabilityManager.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/View.h"
#include "shell/home/KQDocumentAccessController.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"
#include "shell/home/KQDocumentItem.h"
#include "shell/home/KQHomeAlert.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace {

std::mutex sharedMutex;
// Reads running right now and the most seen at once.
std::atomic<int> readsInFlight{0};
std::atomic<int> peakReads{0};
std::shared_ptr<KQDocumentDrawerDataAccessController> sharedInstance;

// Preview reads wait here for one of the few slots, so the memory of the
// documents read at once stays bounded however many tiles ask.
class PreviewReadPool {
public:
    static PreviewReadPool& shared()
    {
        static PreviewReadPool pool;
        return pool;
    }
    void submit(std::function<void()> read)
    {
        {
            std::lock_guard lock(mutex_);
            if (running_ >= KQDocumentDrawerDataAccessController::MaximumConcurrentPreviewReads) {
                waiting_.push_back(std::move(read));
                return;
            }
            ++running_;
        }
        start(std::move(read));
    }

private:
    void start(std::function<void()> read)
    {
        platform::DispatchQueue::global().async([this, read = std::move(read)] {
            read();
            std::function<void()> next;
            {
                std::lock_guard lock(mutex_);
                // A slot is given up only when nothing waits. Otherwise it passes straight to the
                // oldest waiting read and running_ is unchanged: with five submitted, two run and
                // three wait, and the first to finish starts the third.
                if (waiting_.empty()) {
                    --running_;
                    return;
                }
                next = std::move(waiting_.front());
                waiting_.pop_front();
            }
            start(std::move(next));
        });
    }

    mutable std::mutex mutex_;
    // Slots in use, from 0 to MaximumConcurrentPreviewReads; a read is queued in waiting_ only
    // when this is at the limit.
    int running_ = 0;
    std::deque<std::function<void()>> waiting_;
};

[[maybe_unused]] const bool resetsForTesting = platform::TestReset::add([] {
    {
        std::lock_guard lock(sharedMutex);
        sharedInstance.reset();
    }
    // Reads still running carry over into the next test, so the peak restarts at their number and
    // not at 0.
    peakReads = readsInFlight.load();
});

// The attributed text wins when there is one, even if it is empty; otherwise the plain value is
// used.
QString plainStringOf(const platform::Value& attributed, const platform::Value& plain)
{
    if (const auto* text = attributed.as<platform::AttributedString>())
        return text->string();
    return plain.string();
}

// Follows two indexes into the document: a category of 2 picks categories[2], and a colorId of 5
// in that record picks categoryColors[5]. A category of -1, or a value of the wrong type on the
// way, gives no color.
std::optional<platform::Color> categoryColor(const platform::Dictionary& document, const platform::Value& category)
{
    if (!category.isNumber() || category.integerValue() == -1)
        return std::nullopt;
    const platform::Value& record = document.value(QStringLiteral("categories")).array().at(category.integerValue());
    if (!record.isDictionary())
        return std::nullopt;
    const platform::Value& colorId = record[QStringLiteral("colorId")];
    if (!colorId.isNumber())
        return std::nullopt;
    const platform::Value& color = document.value(QStringLiteral("categoryColors")).array().at(colorId.integerValue());
    if (const auto* c = color.as<platform::Color>())
        return *c;
    return std::nullopt;
}

}  // namespace

KQDocumentDrawerDataAccessController::KQDocumentDrawerDataAccessController() : lastFilePath_(QStringLiteral("")) {}

std::shared_ptr<KQDocumentDrawerDataAccessController> KQDocumentDrawerDataAccessController::sharedController()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<KQDocumentDrawerDataAccessController>();
    return sharedInstance;
}

int KQDocumentDrawerDataAccessController::peakConcurrentPreviewReads()
{
    return peakReads.load();
}

// ---- tiles ----

namespace {

// Tiles are views: they are made on the main thread, the loader waits.
template <typename Make>
auto onMainThread(Make make)
{
    // Declared out here so that the block on the main queue can fill it before sync() returns. A
    // caller already on the main thread makes it directly, since waiting for its own queue would
    // deadlock.
    decltype(make()) made;
    if (platform::isMainThread())
        made = make();
    else
        platform::DispatchQueue::main().sync([&] { made = make(); });
    return made;
}

}  // namespace

KQDocumentDrawerItemPtr KQDocumentDrawerDataAccessController::makeFileTile(
    const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& handler, const std::shared_ptr<KQDocumentItem>& entry)
{
    auto tile = onMainThread([] { return std::make_shared<KQFileBackedDocumentDrawerItemViewController>(); });
    tile->setRequestHandler(handler);
    tile->setItem(*entry);
    tile->setAllowsRevealInFinder(true);
    tile->setAllowsPinning(true);
    return tile;
}

std::vector<KQDocumentDrawerItemPtr> KQDocumentDrawerDataAccessController::templateItemsUsingRequestHandler(
    const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& handler)
{
    std::vector<KQDocumentDrawerItemPtr> tiles;
    auto blank = onMainThread([] { return std::make_shared<KQDocumentDrawerItemViewController>(); });
    blank->setRequestHandler(handler);
    blank->setDocumentKey(KQDocumentDrawerItemViewController::NewEmptyKey);
    blank->setItemDictionaries(platform::Array{platform::Dictionary{{QStringLiteral("text"), QStringLiteral("")}}});
    blank->setLabelText(platform::localized(QStringLiteral("Blank (\u2318N)")));
    tiles.push_back(blank);
    // Without templates the strip has the blank tile alone; with them the order is blank, the
    // templates, then the Templates tile.
    if (!KQCapabilityManager::templatesPossible())
        return tiles;
    auto addTemplate = onMainThread([] {
        return std::make_shared<KQDocumentDrawerItemViewController>(KQDocumentDrawerItemViewController::TemplateTileNib);
    });
    addTemplate->setRequestHandler(handler);
    addTemplate->setDocumentKey(KQDocumentDrawerItemViewController::AddTemplateKey);
    addTemplate->setLabelText(platform::localized(QStringLiteral("Templates")));
    for (const auto& entry : KQDocumentAccessController::templateDocumentItems()) {
        auto tile = makeFileTile(handler, entry);
        tile->setRepresentsTemplate(true);
        tiles.push_back(tile);
    }
    tiles.push_back(addTemplate);
    return tiles;
}

std::vector<KQDocumentDrawerItemPtr> KQDocumentDrawerDataAccessController::recentsItemsUsingRequestHandler(
    const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& handler)
{
    std::vector<KQDocumentDrawerItemPtr> tiles;
    for (const auto& entry : KQDocumentAccessController::recentsDocumentItems())
        tiles.push_back(makeFileTile(handler, entry));
    return tiles;
}

std::vector<KQDocumentDrawerItemPtr> KQDocumentDrawerDataAccessController::draftsItemsUsingRequestHandler(
    const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& handler)
{
    std::vector<KQDocumentDrawerItemPtr> tiles;
    for (const auto& entry : KQDocumentAccessController::draftsDocumentItems()) {
        auto tile = makeFileTile(handler, entry);
        tile->setRepresentsDraft(true);
        tile->setAllowsDelete(true);
        // Counted before this tile is added, so drafts 1 to 100 load their content and the 101st
        // doesn't. The flag has to be set before the view loads, which is when reading starts. The
        // cast holds because makeFileTile() makes this type.
        if (tiles.size() >= MaximumDraftPreviews)
            std::static_pointer_cast<KQFileBackedDocumentDrawerItemViewController>(tile)->setSkipLoadingFileContent(true);
        tiles.push_back(tile);
    }
    return tiles;
}

// ---- opening ----

bool KQDocumentDrawerDataAccessController::openItem(KQDocumentDrawerItemViewController* item)
{
    if (!item)
        return false;
    platform::Application::sharedApplication().activateIgnoringOtherApps(true);
    auto controller = platform::DocumentController::sharedDocumentController();
    const QString key = item->documentKey();
    // The two reserved keys are handled before the key is read as a URL. This one needs no
    // document controller, so it comes ahead of that check.
    if (key == KQDocumentDrawerItemViewController::AddTemplateKey) {
        if (showTemplatesWindow_)
            showTemplatesWindow_();
        return true;
    }
    if (!controller)
        return false;
    const platform::ObjectPtr sender = item->isViewLoaded() ? item->view() : nullptr;
    if (key == KQDocumentDrawerItemViewController::NewEmptyKey) {
        controller->newDocument(sender);
        return true;
    }
    const auto url = platform::Url::URLWithString(key);
    if (!url)
        return false;
    // The base class's calls are used so that the home window is closed by
    // its owner once opening worked, and stays open when it didn't.
    if (item->representsTemplate()) {
        platform::DocumentError error;
        const auto type = controller->typeForContentsOfURL(*url, &error);
        std::optional<QString> failure;
        if (!type) {
            failure = error.localizedDescription;
        } else {
            controller->platform::DocumentController::newDocument(sender);
            // The last document in the list is taken to be the one newDocument() just added, and
            // the template's contents are read into it; an empty list counts as a failure.
            const auto& documents = controller->documents();
            auto document = documents.empty() ? nullptr : documents.back();
            if (!document) {
                failure = platform::localized(QStringLiteral("The template could not be opened."));
            } else if (!document->readFromURL(*url, *type, &error)) {
                // An empty outline in place of the template would look like
                // it had been read; the failure is told instead.
                document->close();
                failure = error.localizedDescription;
            }
        }
        if (failure) {
            // An error without a description would give an empty alert, so a general text stands
            // in for it.
            KQHomeAlert::warn(failure->isEmpty() ? platform::localized(QStringLiteral("The template could not be opened."))
                                             : *failure,
                          url->path());
            return false;
        }
        return true;
    }
    // Stays true unless the handler reports an error. The handler writes to this local by
    // reference, so it has to run before the function returns.
    bool opened = true;
    controller->platform::DocumentController::openDocumentWithContentsOfURL(
        *url, true,
        [&opened, path = url->path()](const platform::DocumentPtr&, bool,
                                      const std::optional<platform::DocumentError>& error) {
            if (!error)
                return;
            opened = false;
            platform::logf(QStringLiteral("%@"), error->localizedDescription);
            KQHomeAlert::warn(error->localizedDescription, path);
        });
    return opened;
}

bool KQDocumentDrawerDataAccessController::togglePinItem(const KQDocumentDrawerItemViewController* item)
{
    if (!item)
        return false;
    return KQDocumentAccessController::togglePinnedDocumentKey(item->documentKey());
}

// ---- previews ----

void KQDocumentDrawerDataAccessController::loadOutlineTitleAndItemsFromURLAsync(const platform::Url& url,
                                                                               Callback callback)
{
    // The block holds a strong reference, so this object outlives the wait in the pool and the
    // read even if its tile is gone. It must therefore be owned by a shared_ptr.
    auto self = sharedAs<KQDocumentDrawerDataAccessController>();
    PreviewReadPool::shared().submit([self, url, callback = std::move(callback)] {
        self->loadOutlineTitleAndItemsFromURL(url);
        platform::DispatchQueue::main().async([self, callback] {
            if (callback)
                callback(self);
        });
    });
}

void KQDocumentDrawerDataAccessController::loadOutlineTitleAndItemsFromURL(const platform::Url& url)
{
    const int inFlight = ++readsInFlight;
    // Raises the peak without a lock. With a peak of 1 and 2 in flight, the exchange stores 2; if
    // another thread stored 2 first, the failed exchange reloads peak with 2, and 2 > 2 ends the
    // loop.
    for (int peak = peakReads.load(); inFlight > peak && !peakReads.compare_exchange_weak(peak, inFlight);) {
    }
    // Counts this read out on each way out, including the early return for large files.
    struct Leaving {
        ~Leaving() { --readsInFlight; }
    } leaving;
    // A link is measured by what it points to, not by its own few bytes.
    const QString target = QFileInfo(url.path()).canonicalFilePath();
    QString error;
    const auto attributes = platform::FileSystem::attributesOfItem(target.isEmpty() ? url.path() : target, &error);
    // A file whose size can't be found counts as 0 and is still tried.
    qint64 size = 0;
    if (attributes)
        size = attributes->size;
    else
        platform::logf(QStringLiteral("%@"), error);
    // Cleared first, so a file that is too large leaves an empty title and no items instead of an
    // earlier result.
    fetchedTitle_ = QStringLiteral("");
    fetchedItemDicts_ = platform::Array();
    // 209715200 bytes is 200 x 1024 x 1024; a file of exactly that size is still read.
    if (size > MaximumPreviewFileSize)
        return;
    fetchedTitle_ = outlineTitleFromURL(url).value_or(QString());
    // Finds the document already cached by the title call, so the file is read once for both.
    fetchedItemDicts_ = itemDictsFromURL(url);
    // Path and document are dropped together: this releases the whole document, and a path left
    // behind would make the next call for it skip reading and find nothing.
    lastFilePath_ = QString();
    lastFileDict_.reset();
}

// The path is recorded whatever the read gives, so a file that can't be read isn't tried again by
// the next call for the same path.
void KQDocumentDrawerDataAccessController::cacheDocumentAtURL(const platform::Url& url)
{
    if (url.path() == lastFilePath_)
        return;
    lastFilePath_ = url.path();
    lastFileDict_ = KQFileReader::dictForDocumentAtURL(url);
}

// Nullopt means no document or no title of either kind; a title that is there but empty comes back
// as an empty string.
std::optional<QString> KQDocumentDrawerDataAccessController::outlineTitleFromURL(const platform::Url& url)
{
    cacheDocumentAtURL(url);
    if (!lastFileDict_)
        return std::nullopt;
    const platform::Value& attributed = lastFileDict_->value(QStringLiteral("titleAttributed"));
    const platform::Value& plain = lastFileDict_->value(QStringLiteral("title"));
    if (attributed.isNull() && plain.isNull())
        return std::nullopt;
    return plainStringOf(attributed, plain);
}

platform::Array KQDocumentDrawerDataAccessController::itemDictsFromURL(const platform::Url& url)
{
    cacheDocumentAtURL(url);
    platform::Array previews;
    if (!lastFileDict_)
        return previews;
    const platform::Dictionary& document = *lastFileDict_;
    for (const platform::Value& item : document.value(QStringLiteral("outlineContent")).array()) {
        // Counts the previews made, not the entries passed: with one stray entry followed by eight
        // dictionaries, the first six dictionaries are taken.
        if (previews.size() >= MaximumPreviewItems)
            break;
        if (!item.isDictionary())
            continue;
        // These keys are the ones the tile's loadDocumentPreview() reads, so the two must change
        // together.
        platform::Dictionary preview;
        preview.set(QStringLiteral("level"), item[QStringLiteral("layer")]);
        preview.set(QStringLiteral("text"),
                    plainStringOf(item[QStringLiteral("itemTextAttributed")], item[QStringLiteral("itemText")]));
        preview.set(QStringLiteral("numberImages"),
                    platform::Value::int64(item[QStringLiteral("imageAttachments")].array().size()));
        if (auto color = categoryColor(document, item[QStringLiteral("category")]))
            preview.set(QStringLiteral("color"), *color);
        previews.append(preview);
    }
    return previews;
}
