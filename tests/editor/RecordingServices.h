/*
 * Builds editor services whose menu and quick-stats components only write down the calls they get.
 * Both factories and the components they make share the caller's list, so the lines stand in the
 * order things happened across the two. A "made" line marks when a component was asked for, ahead
 * of its calls.
 */
#pragma once

#include "editor/KQMenuService.h"
#include "editor/KQQuickStatsService.h"
#include "editor/KQEditorServices.h"

#include <QStringList>
#include <memory>

// Components of the other subsystems that record what the editor asks of
// them, as one shared list of "component: call" lines.
class RecordingMenuService : public KQMenuService {
public:
    explicit RecordingMenuService(std::shared_ptr<QStringList> calls) : calls_(std::move(calls)) {}
    void updateMenuBarForDocument() override { *calls_ << QStringLiteral("menu: updateMenuBarForDocument"); }

private:
    std::shared_ptr<QStringList> calls_;
};

class RecordingQuickStatsService : public KQQuickStatsService {
public:
    explicit RecordingQuickStatsService(std::shared_ptr<QStringList> calls) : calls_(std::move(calls)) {}
    void updateAllStats() override { *calls_ << QStringLiteral("stats: updateAllStats"); }
    void invalidateTimer() override { *calls_ << QStringLiteral("stats: invalidateTimer"); }

private:
    std::shared_ptr<QStringList> calls_;
};

inline KQEditorServices recordingServices(const std::shared_ptr<QStringList>& calls)
{
    KQEditorServices services;
    // Capturing the pointer by value gives the factory its own share of the list, so it can run
    // after recordingServices has returned. The editor passed in is not used.
    services.makeMenuController = [calls](const std::shared_ptr<KQEditorViewController>&) {
        *calls << QStringLiteral("menu: made");
        return std::make_shared<RecordingMenuService>(calls);
    };
    services.makeQuickStatsController = [calls](const std::shared_ptr<KQEditorViewController>&) {
        *calls << QStringLiteral("stats: made");
        return std::make_shared<RecordingQuickStatsService>(calls);
    };
    return services;
}
