#pragma once

#include <memory>
#include <vector>

class KQItemViewController;

// The one thing the items fetcher reads of its editor: the outline list,
// every item once, in document order. The editor implements it.
class KQItemsFetcherSource {
public:
    virtual ~KQItemsFetcherSource() = default;
    virtual const std::vector<std::shared_ptr<KQItemViewController>>& outlineList() const = 0;
};
