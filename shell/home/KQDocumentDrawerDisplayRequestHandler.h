#pragma once

class KQDocumentDrawerItemViewController;

// The owner of a strip of tiles (the home window, the status-bar popover).
class KQDocumentDrawerDisplayRequestHandler {
public:
    virtual ~KQDocumentDrawerDisplayRequestHandler() = default;
    // A tile was clicked: open what it stands for.
    virtual void requestItemViewController(KQDocumentDrawerItemViewController* item) = 0;
    // A tile pinned, unpinned or deleted its document: the lists are stale.
    virtual void itemDidChange(KQDocumentDrawerItemViewController* item) = 0;
};
