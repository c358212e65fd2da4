#pragma once

#include <memory>

class KQItemsFetcher;

// What the group line reads of its editor: the structure queries over the
// outline list. The editor implements it.
class KQHighlightingEditor {
public:
    virtual ~KQHighlightingEditor() = default;
    virtual std::shared_ptr<KQItemsFetcher> itemsFetcher() const = 0;
};
