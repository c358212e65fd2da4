#pragma once

#include "editor/KQDevelopmentService.h"
#include "platform/core/base/Object.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class KQEditorViewController;

namespace platform {
class Document;
}

// The hidden developer commands of one editor: the exact word typed into
// the developer field (case-sensitive, untrimmed) runs one command against
// the editor; any other text does nothing. Some are stress tests that add
// hundreds of items, some open and close documents, "reset" removes every
// stored setting without asking (the field is reachable only through a
// hidden entry point).
class KQEditorDevelopmentController : public platform::Object, public KQDevelopmentService {
public:
    explicit KQEditorDevelopmentController(const std::shared_ptr<KQEditorViewController>& editor) : editor_(editor) {}
    QString className() const override { return QStringLiteral("KQEditorDevelopmentController"); }

    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }
    void reactToDevInput(const QString& text) override;

    // The delay between two steps of the delayed item creations.
    static constexpr double StepInterval = 0.1;
    static constexpr int FoldedSteps = 500;
    static constexpr int EditorSteps = 5000;
    static constexpr int ImmediateItems = 600;

private:
    using Command = void (KQEditorDevelopmentController::*)(KQEditorViewController&);
    struct Entry {
        const char* word;
        Command run;
    };
    static const std::vector<Entry>& commands();

    void logItems(KQEditorViewController& editor);
    void blueText(KQEditorViewController& editor);
    void blackNotes(KQEditorViewController& editor);
    void scroll(KQEditorViewController& editor);
    void relayout(KQEditorViewController& editor);
    void createItemsFolded(KQEditorViewController& editor);
    void createItemsEditor(KQEditorViewController& editor);
    void createItemsMedium(KQEditorViewController& editor);
    void createItemsNumbered(KQEditorViewController& editor);
    void darkTheme(KQEditorViewController& editor);
    void lightTheme(KQEditorViewController& editor);
    void check(KQEditorViewController& editor);
    void zoom(KQEditorViewController& editor);
    void icloudData(KQEditorViewController& editor);
    void changeStyle(KQEditorViewController& editor);
    void logDocument(KQEditorViewController& editor);
    void memtest300i(KQEditorViewController& editor);
    void memtest30i(KQEditorViewController& editor);
    void memtest30(KQEditorViewController& editor);
    void memtest10(KQEditorViewController& editor);
    void loadTestdata(KQEditorViewController& editor);
    void reset(KQEditorViewController& editor);
    void doubleScale(KQEditorViewController& editor);

    // Schedules count steps, step i at i × StepInterval from now, each run
    // against the editor while it still exists.
    void scheduleSteps(int count, std::function<void(KQEditorViewController&, int)> step);

    std::weak_ptr<KQEditorViewController> editor_;
};
