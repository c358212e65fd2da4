#pragma once

// The document's quick statistics as the editor drives them: a full recount
// once the editor is prepared or loaded, and its timer stopped when the
// document closes.
class KQQuickStatsService {
public:
    virtual ~KQQuickStatsService() = default;
    virtual void updateAllStats() = 0;
    virtual void invalidateTimer() = 0;
};
