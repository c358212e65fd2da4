#pragma once

#include <memory>

class KQItemPagingController;

// What the views of the editor's area ask of their editor: the document
// view's blind bands unhoist, and the clip view reports scrolling to item
// paging. The editor implements it.
class KQOutlineViewsEditor {
public:
    virtual ~KQOutlineViewsEditor() = default;
    virtual void unhoist() = 0;
    virtual std::shared_ptr<KQItemPagingController> pagingController() const = 0;
};
