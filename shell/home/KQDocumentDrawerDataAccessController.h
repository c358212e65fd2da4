#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Url.h"
#include "platform/core/base/Value.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KQDocumentDrawerDisplayRequestHandler;
class KQDocumentDrawerItemViewController;
using KQDocumentDrawerItemPtr = std::shared_ptr<KQDocumentDrawerItemViewController>;

// Builds the tiles of the home window's strips, opens a chosen tile, toggles
// pins, and reads a document's title and first items for a miniature. The
// shared instance does the first three; every preview load has an instance
// of its own, which carries that load's result.
class KQDocumentDrawerDataAccessController : public platform::Object {
public:
    // Files larger than this are not read for a preview.
    static constexpr qint64 MaximumPreviewFileSize = 209715200;
    static constexpr int MaximumPreviewItems = 6;
    // From this many drafts on, further draft tiles read nothing.
    static constexpr size_t MaximumDraftPreviews = 100;
    // Preview reads at once; the rest wait their turn, so a hundred drafts
    // never hold a hundred documents in memory together.
    static constexpr int MaximumConcurrentPreviewReads = 2;

    KQDocumentDrawerDataAccessController();
    QString className() const override { return QStringLiteral("KQDocumentDrawerDataAccessController"); }
    static std::shared_ptr<KQDocumentDrawerDataAccessController> sharedController();
    // The most preview reads that have run at once since the process (or
    // test) began.
    static int peakConcurrentPreviewReads();

    // The three strips' tiles. Call off the main thread: each tile is made
    // there synchronously.
    std::vector<KQDocumentDrawerItemPtr> templateItemsUsingRequestHandler(
        const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& handler);
    std::vector<KQDocumentDrawerItemPtr> recentsItemsUsingRequestHandler(
        const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& handler);
    std::vector<KQDocumentDrawerItemPtr> draftsItemsUsingRequestHandler(
        const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& handler);

    // Opens what the tile stands for. A document that can't be read is told
    // in an alert; answers false then, so the caller can stay where it is.
    bool openItem(KQDocumentDrawerItemViewController* item);
    bool togglePinItem(const KQDocumentDrawerItemViewController* item);

    // What "addTemplate" shows; the application gives it (the templates
    // window belongs to the shell).
    void setShowTemplatesWindow(std::function<void()> show) { showTemplatesWindow_ = std::move(show); }

    // Reads in the background (a bounded pool) and calls back on the main
    // queue with this object, whose fetched values then hold the result.
    using Callback = std::function<void(const std::shared_ptr<KQDocumentDrawerDataAccessController>&)>;
    void loadOutlineTitleAndItemsFromURLAsync(const platform::Url& url, Callback callback);
    // The same read, on the calling thread.
    void loadOutlineTitleAndItemsFromURL(const platform::Url& url);
    std::optional<QString> outlineTitleFromURL(const platform::Url& url);
    platform::Array itemDictsFromURL(const platform::Url& url);

    const QString& fetchedTitle() const { return fetchedTitle_; }
    const platform::Array& fetchedItemDicts() const { return fetchedItemDicts_; }
    const QString& lastFilePath() const { return lastFilePath_; }

private:
    void cacheDocumentAtURL(const platform::Url& url);
    KQDocumentDrawerItemPtr makeFileTile(const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>& handler,
                                         const std::shared_ptr<class KQDocumentItem>& entry);

    QString lastFilePath_;
    std::optional<platform::Dictionary> lastFileDict_;
    QString fetchedTitle_;
    platform::Array fetchedItemDicts_;
    std::function<void()> showTemplatesWindow_;
};
