#pragma once

#include "platform/core/base/Value.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class KQDocument;
class KQDocumentController;

// The "kqoutline" URLs other programs open: any program may send one, so
// only the three actions and the keys they read are taken, the query is
// bounded, and the URL never names a file to open, read or write.
class KQURLHandler {
public:
    // Beyond these the URL is not trusted to be a real share.
    static constexpr int MaximumItemCount = 10000;
    static constexpr qsizetype MaximumQueryLength = 1024 * 1024;

    // The still percent-encoded text after the first "?" (up to a "#");
    // nothing when the string is no URL or has no "?".
    static std::optional<QString> queryOfURLString(const QString& url);
    // Pairs joined by "&", key and value split at "=" and percent-decoded
    // after the split; a value ends at a second "=". A pair without "=" or
    // with text that does not decode as UTF-8 is skipped, the rest kept.
    static platform::Dictionary parseQueryString(const QString& query);
    // Only "action", "title" and the numbered "itemText", "itemNote" and
    // "itemLayer" keys below MaximumItemCount.
    static platform::Dictionary acceptedURLData(const platform::Dictionary& parsed);

    // What the handler needs of the application around it.
    struct Services {
        // The informational alert of the browser marker.
        std::function<void()> showMarkerAlert;
        // Whether a product window waits for the marker's report (it shows its
        // own notice when its window is main, and nothing shows otherwise).
        std::function<bool()> productWindowWaitsForMarker;
    };

    explicit KQURLHandler(Services services = {});

    // One URL event: parses, then acts on "action".
    void handleURLEvent(const QString& url);
    // The document last made from URL data, while it is open.
    std::shared_ptr<KQDocument> lastMarkerDocument() const { return lastMarkerDocument_.lock(); }

private:
    std::shared_ptr<KQDocument> newDocument() const;
    void markerInstalledSafari();

    Services services_;
    std::weak_ptr<KQDocument> lastMarkerDocument_;
    bool markerAlertShown_ = false;
};
