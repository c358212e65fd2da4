#pragma once

#include "editor/KQQuickStatsService.h"
#include "foundation/KQTheming.h"
#include "platform/core/base/Value.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/views/ViewController.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

class KQEditorAccessoryView;
class KQItemViewController;
class KQQuickStatsEditor;
class KQQuickStatsView;

namespace platform {
class Button;
class Popover;
class Timer;
class View;
}  // namespace platform

// The row of statistics at the bottom left of an editor (items, levels,
// characters, words, working time, checked items), its configuration bar and
// the model behind both: which statistics are active, cached counts kept
// current by the editor's change hints, and the working-time counter.
class KQQuickStatsViewController : public platform::ViewController, public KQTheming, public KQQuickStatsService {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using Items = std::vector<ItemPtr>;
    using ViewPtr = std::shared_ptr<platform::View>;
    using ButtonPtr = std::shared_ptr<platform::Button>;

    static inline const QString NibName = QStringLiteral("KQQuickStatsViewController");

    // The six names in canonical (display and storage) order.
    static QStringList avilableStatsNames();

    KQQuickStatsViewController();
    static std::shared_ptr<KQQuickStatsViewController> make();
    ~KQQuickStatsViewController() override;
    QString className() const override { return QStringLiteral("KQQuickStatsViewController"); }

    void loadView() override;
    void awakeFromNib() override;
    const platform::ActionTable& actionTable() const override;

    std::shared_ptr<KQQuickStatsEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQQuickStatsEditor>& editor);

    // Persistence.
    const QStringList& getCurrentStats() const { return statsTypeArray_; }
    const QStringList& statsTypeArray() const { return statsTypeArray_; }
    const QStringList& defaultStatsTypeArray() const { return defaultStatsTypeArray_; }
    platform::Dictionary getData() const;
    void addStatsFromArray(const QStringList& names);
    // A stored array; entries that are not strings are ignored, a null
    // value leaves no statistic active.
    void addStatsFromArray(const platform::Value& names);
    void loadDataFromDict(const platform::Value& record);
    void restoreDefaultStats();

    // Activation.
    bool addStatNamed(const QString& name);
    QStringList shownStatNames() const override { return getCurrentStats(); }
    void showStatNamed(const QString& name) override;
    bool removeStatNamed(const QString& name);
    void resetWorkingTime();
    void invalidateTimer() override;
    std::shared_ptr<platform::Timer> timer() const { return timer_; }
    void countMinute();

    // Counting: each update stores its getter's display value and redraws.
    void updateAllStats() override;
    void updateItems();
    void updateLayers();
    void updateCharacters();
    void updateWords();
    void updateChecked();
    void updateTime();
    QString getItems();
    QString getLayers();
    QString getCharacters();
    QString getWords();
    QString getChecked();
    QString getTime() const;
    void invalidateCache();
    static QString shortenedNumberString(const QString& string);

    const QHash<QString, QString>& statsValuesDict() const { return statsValuesDict_; }
    qint32 countedMinutes() const { return countedMinutes_; }
    qint32 cachedItemsCount() const { return cachedItemsCount_; }
    qint32 cachedLayersCount() const { return cachedLayersCount_; }
    qint32 cachedCharsCount() const { return cachedCharsCount_; }
    qint32 cachedWordsCount() const { return cachedWordsCount_; }
    qint32 cachedCheckedCount() const { return cachedCheckedCount_; }

    // Batch brackets and change hints, sent after the edit took effect.
    void beginBatchUpdate() override;
    void endBatchUpdate() override;
    bool batchUpdate() const { return batchUpdate_; }
    bool redrawEnable() const { return redrawEnable_; }
    void updateItemsRelatedStatsWithChangeHintAdded(const Items& items) override;
    void updateItemsRelatedStatsWithChangeHintRemoved(const Items& items) override;
    void updateTextRelatedStatsWithChangeHint(const Items& items) override;
    void updateLayersWithChangeHint(const Items& items) override;
    void updateCheckedWithCheckAddedHint(const Items& items) override;
    void updateCheckedWithCheckRemovedHint(const Items& items) override;

    // Answers of the checked-statistic sheet.
    void pushCheckedStatShow(const platform::ObjectPtr& sender);
    void pushCheckedStatDontShow(const platform::ObjectPtr& sender);
    // Nothing delivers user notifications here; were one asked about, it
    // would show even while the application is active.
    bool userNotificationCenter_shouldPresentNotification() const { return true; }

    // Theming.
    void setTheme(KQThemeKind theme) override;
    void setAccentColor(const platform::Color& color) override;
    KQThemeKind currentTheme() const override { return currentThemeColor_; }
    platform::Color currentAccentColor() const override { return currentAccent_; }

    // The row and the configuration bar.
    void redrawQuickStats();
    void redrawConfigurationView();
    static float calcAttributedStringSize_forHeight(const platform::AttributedString& string, double height);
    static platform::Size stringSize_Width_Height(const platform::AttributedString& string, double width,
                                                  double height);
    static QString nameForActiveStatImageByName(const QString& name) { return name + QStringLiteral("_active"); }
    static QString nameForInactiveStatImageByName(const QString& name) { return name + QStringLiteral("_inactive"); }

    void pushConfigureStats(const platform::ObjectPtr& sender);
    void pushDone(const platform::ObjectPtr& sender);
    void pushItems(const platform::ObjectPtr& sender);
    void pushLayers(const platform::ObjectPtr& sender);
    void pushChars(const platform::ObjectPtr& sender);
    void pushWords(const platform::ObjectPtr& sender);
    void pushChecked(const platform::ObjectPtr& sender);
    void pushTime(const platform::ObjectPtr& sender);
    void pushedToggleButtonForStat_state_sender(const QString& name, bool state, const platform::ObjectPtr& sender);

    void mouseHover(bool hover);
    void displayDetailsPopoverAtPositionX(double x);
    std::shared_ptr<platform::Popover> statsDetailPopover() const { return statsDetailPopover_; }

    std::shared_ptr<KQQuickStatsView> statsView() const { return statsView_; }
    // Entry 2i is the value field of the i-th active statistic, 2i+1 its icon.
    const std::vector<ViewPtr>& statsElements() const { return statsElements_; }
    const std::vector<float>& statsPositions() const { return statsPositions_; }

    // Outlets, connected by the interface file.
    ButtonPtr addStatButton() const { return addStatButton_.lock(); }
    void setAddStatButton(const ButtonPtr& button) { addStatButton_ = button; }
    std::shared_ptr<KQEditorAccessoryView> addStatsView() const { return addStatsView_; }
    void setAddStatsView(const std::shared_ptr<KQEditorAccessoryView>& view) { addStatsView_ = view; }
    ButtonPtr doneButton() const { return doneButton_.lock(); }
    void setDoneButton(const ButtonPtr& button) { doneButton_ = button; }
    // The toggle button of a statistic, or null for another name.
    ButtonPtr toggleButtonForStat(const QString& name) const;
    void setToggleButtonForStat(const QString& name, const ButtonPtr& button);

protected:
    // Places the row's views; redrawQuickStats calls it while redrawing is
    // allowed.
    virtual void layOutRow();

private:
    std::shared_ptr<KQQuickStatsViewController> self();
    void readDefaultStats();
    void insertElementsForStat(const QString& name, qsizetype position);
    void redrawUnlessBatch();
    platform::Image coloredImage(const QString& name) const;

    std::weak_ptr<KQQuickStatsEditor> editor_;
    QStringList statsTypeArray_;
    QStringList defaultStatsTypeArray_;
    QHash<QString, QString> statsValuesDict_;
    qint32 countedMinutes_ = 0;
    qint32 cachedItemsCount_ = -1;
    qint32 cachedLayersCount_ = -1;
    qint32 cachedCharsCount_ = -1;
    qint32 cachedWordsCount_ = -1;
    qint32 cachedCheckedCount_ = -1;
    std::shared_ptr<platform::Timer> timer_;
    bool batchUpdate_ = false;
    bool redrawEnable_ = true;

    std::shared_ptr<KQQuickStatsView> statsView_;
    std::vector<ViewPtr> statsElements_;
    std::vector<float> statsPositions_;
    std::weak_ptr<platform::Button> addStatButton_;
    std::shared_ptr<KQEditorAccessoryView> addStatsView_;
    std::weak_ptr<platform::Button> doneButton_;
    QHash<QString, std::weak_ptr<platform::Button>> toggleButtons_;
    std::shared_ptr<platform::Popover> statsDetailPopover_;
    KQThemeKind currentThemeColor_ = KQThemeKindLight;
    platform::Color currentAccent_;
};
