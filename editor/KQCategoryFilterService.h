#pragma once

// The category filter of one editor, as the editor and its operations see
// it: whether it is on, and switching it off (every filtered item shows
// again and the filter header goes).
class KQCategoryFilterService {
public:
    virtual ~KQCategoryFilterService() = default;
    virtual bool filterActive() const = 0;
    virtual void disableCategoryFilter() = 0;
};
