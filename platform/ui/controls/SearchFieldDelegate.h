/*
 * Adds notices for the start and end of a search to the text notices; both do nothing unless
 * overridden.
 */
#pragma once

#include "platform/ui/controls/ControlTextDelegate.h"

namespace platform {

class SearchField;

class SearchFieldDelegate : public ControlTextDelegate {
public:
    virtual void searchFieldDidStartSearching(SearchField* /*sender*/) {}
    virtual void searchFieldDidEndSearching(SearchField* /*sender*/) {}
};

}  // namespace platform
