/*
 * Keeps the active statistics of an outline, their cached counts and a minute counter, and turns
 * them into display strings. A count of -1 means unknown: its getter then counts the whole
 * outline, while change hints adjust a known count by just the items they are given. Each update
 * stores its getter's string and asks for a redraw. Hints for added and removed items switch
 * redrawing off during their updates, so that the row is drawn once afterwards, or at
 * endBatchUpdate if a batch is open.
 */
#include "accessories/KQQuickStatsViewController.h"

#include "accessories/KQQuickStatsEditor.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Strings.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/views/View.h"

#include <algorithm>

namespace {

// These names are also storage keys, for the saved minutes and for the default settings, so
// changing one cuts the link to data already saved.
const QString ItemsStat = QStringLiteral("items");
const QString LayersStat = QStringLiteral("layers");
const QString CharsStat = QStringLiteral("chars");
const QString WordsStat = QStringLiteral("words");
const QString TimeStat = QStringLiteral("time");
const QString CheckedStat = QStringLiteral("checked");

const QString AutoenableStatChecked = QStringLiteral("autoenableStatChecked");

// "defaultStats" and the name with only its first letter raised.
QString defaultsKeyForStat(const QString& name)
{
    // For example, "items" gives "defaultStatsItems".
    return QStringLiteral("defaultStats") + name.left(1).toUpper() + name.mid(1);
}

QString intString(qint32 value)
{
    return platform::format(QStringLiteral("%i"), int(value));
}

// The cache arithmetic wraps like the 32-bit integers it mirrors.
qint32 add32(qint32 a, qint64 b)
{
    // The sum is taken unsigned because signed overflow is undefined in C++. 2147483647 plus 1
    // gives -2147483648, and a negative b subtracts as expected.
    return qint32(quint32(a) + quint32(qint64(b)));
}

void rememberCheckedStatAnswer(bool show)
{
    auto prefs = std::make_shared<KQAppPrefsController>();
    prefs->setPrefBool(show, AutoenableStatChecked);
    prefs->writePrefsToDisk();
}

}  // namespace

QStringList KQQuickStatsViewController::avilableStatsNames()
{
    return {ItemsStat, LayersStat, CharsStat, WordsStat, TimeStat, CheckedStat};
}

KQQuickStatsViewController::KQQuickStatsViewController()
    : platform::ViewController(NibName), currentAccent_(platform::Color::blackColor())
{
}

std::shared_ptr<KQQuickStatsViewController> KQQuickStatsViewController::make()
{
    return std::make_shared<KQQuickStatsViewController>();
}

KQQuickStatsViewController::~KQQuickStatsViewController()
{
    // The timer does not keep the controller alive; it must not outlive it.
    invalidateTimer();
}

std::shared_ptr<KQQuickStatsViewController> KQQuickStatsViewController::self()
{
    return sharedAs<KQQuickStatsViewController>();
}

void KQQuickStatsViewController::setEditor(const std::shared_ptr<KQQuickStatsEditor>& editor)
{
    editor_ = editor;
    // The cached counts belong to the previous outline. Strings already stored stay as they are
    // until the next update.
    invalidateCache();
}

// Persistence

platform::Dictionary KQQuickStatsViewController::getData() const
{
    return platform::Dictionary{{TimeStat, platform::Value(countedMinutes_)}};
}

void KQQuickStatsViewController::addStatsFromArray(const QStringList& names)
{
    // Loops over a copy, because removeStatNamed takes names out of statsTypeArray_ on the way.
    const QStringList active = statsTypeArray_;
    for (const QString& name : active)
        removeStatNamed(name);
    for (const QString& name : names)
        addStatNamed(name);
    redrawConfigurationView();
}

void KQQuickStatsViewController::addStatsFromArray(const platform::Value& names)
{
    QStringList strings;
    if (names.isArray())
        for (const platform::Value& entry : names.array())
            if (entry.isString())
                strings.append(entry.string());
    addStatsFromArray(strings);
}

void KQQuickStatsViewController::loadDataFromDict(const platform::Value& record)
{
    // Reset first, so that a record that is not a dictionary gives 0 and not the minutes of an
    // earlier load.
    countedMinutes_ = 0;
    if (record.isDictionary())
        countedMinutes_ = record.dictionary().value(TimeStat).intValue();
}

void KQQuickStatsViewController::readDefaultStats()
{
    // A store of our own: the set is read once, when the view loads.
    auto prefs = std::make_shared<KQAppPrefsController>();
    defaultStatsTypeArray_.clear();
    for (const QString& name : avilableStatsNames())
        if (prefs->getPrefBoolForKey(defaultsKeyForStat(name)))
            defaultStatsTypeArray_.append(name);
}

void KQQuickStatsViewController::restoreDefaultStats()
{
    addStatsFromArray(defaultStatsTypeArray_);
    updateAllStats();
}

// Activation

bool KQQuickStatsViewController::addStatNamed(const QString& name)
{
    // The new name goes before the first active one of higher rank, which keeps the array in
    // canonical order whatever the order of calls: "layers" added to "items" and "words" lands at
    // position 1. Refusing a name that is already active also prevents a second timer.
    const QStringList canonical = avilableStatsNames();
    const qsizetype rank = canonical.indexOf(name);
    if (rank < 0 || statsTypeArray_.contains(name))
        return false;
    qsizetype position = statsTypeArray_.size();
    for (qsizetype i = 0; i < statsTypeArray_.size(); ++i)
        if (canonical.indexOf(statsTypeArray_[i]) > rank) {
            position = i;
            break;
        }
    statsTypeArray_.insert(position, name);
    // Takes the same position, since the views of a statistic are found through its index in
    // statsTypeArray_.
    insertElementsForStat(name, position);
    if (name == TimeStat) {
        // The timer's callback holds the controller weakly. A shared pointer would close a cycle
        // through timer_, and the destructor could not run until the timer was invalidated.
        std::weak_ptr<KQQuickStatsViewController> weak = self();
        timer_ = platform::Timer::scheduledTimer(60.0, true, [weak] {
            if (auto controller = weak.lock())
                controller->countMinute();
        });
    }
    return true;
}

bool KQQuickStatsViewController::removeStatNamed(const QString& name)
{
    const qsizetype position = statsTypeArray_.indexOf(name);
    if (position < 0)
        return false;
    // Each statistic owns two neighbouring views, so position 2 means entries 4 and 5. Both leave
    // the list together, or the pairs after them would no longer match their names.
    const auto first = statsElements_.begin() + 2 * position;
    for (auto it = first; it != first + 2; ++it)
        if (*it)
            (*it)->removeFromSuperview();
    statsElements_.erase(first, first + 2);
    statsValuesDict_.remove(name);
    statsTypeArray_.removeAt(position);
    // Stops the counting but keeps countedMinutes_, so adding the statistic again goes on from the
    // same total.
    if (name == TimeStat)
        invalidateTimer();
    redrawQuickStats();
    return true;
}

void KQQuickStatsViewController::resetWorkingTime()
{
    if (!statsTypeArray_.contains(TimeStat))
        return;
    countedMinutes_ = 0;
    updateTime();
}

void KQQuickStatsViewController::invalidateTimer()
{
    // Invalidated before release, so that stopping does not depend on this being the last pointer
    // to the timer. A repeated call finds null and does nothing.
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void KQQuickStatsViewController::countMinute()
{
    // The minutes are part of what getData returns, so each one counts as a change to the
    // document.
    countedMinutes_ = add32(countedMinutes_, 1);
    updateTime();
    if (auto editor = this->editor())
        if (auto document = editor->document())
            document->updateChangeCount(platform::DocumentChangeType::ChangeDone);
}

// Counting

void KQQuickStatsViewController::updateAllStats()
{
    // Computes all six values, whether the statistics are active or not. With unknown counts,
    // characters, words and checked items each walk the whole outline.
    updateItems();
    updateLayers();
    updateCharacters();
    updateWords();
    updateChecked();
    updateTime();
}

void KQQuickStatsViewController::updateItems()
{
    statsValuesDict_.insert(ItemsStat, getItems());
    redrawQuickStats();
}

void KQQuickStatsViewController::updateLayers()
{
    statsValuesDict_.insert(LayersStat, getLayers());
    redrawQuickStats();
}

void KQQuickStatsViewController::updateCharacters()
{
    statsValuesDict_.insert(CharsStat, getCharacters());
    redrawQuickStats();
}

void KQQuickStatsViewController::updateWords()
{
    statsValuesDict_.insert(WordsStat, getWords());
    redrawQuickStats();
}

void KQQuickStatsViewController::updateChecked()
{
    statsValuesDict_.insert(CheckedStat, getChecked());
    redrawQuickStats();
}

void KQQuickStatsViewController::updateTime()
{
    statsValuesDict_.insert(TimeStat, getTime());
    redrawQuickStats();
}

// Without an editor (while the view loads) every count is 0.

QString KQQuickStatsViewController::getItems()
{
    // The 0 cached without an editor does not outlast setEditor, which invalidates the cache.
    if (cachedItemsCount_ == -1) {
        auto editor = this->editor();
        cachedItemsCount_ = editor ? editor->getCount() : 0;
    }
    return intString(cachedItemsCount_);
}

QString KQQuickStatsViewController::getLayers()
{
    if (cachedLayersCount_ == -1) {
        auto editor = this->editor();
        cachedLayersCount_ = editor ? editor->getMaxLayerIndex() : 0;
    }
    // Levels start at 0, so a deepest level of 2 shows as 3, and an empty outline shows 1.
    return intString(add32(cachedLayersCount_, 1));
}

QString KQQuickStatsViewController::getCharacters()
{
    if (cachedCharsCount_ == -1) {
        qint32 sum = 0;
        if (auto editor = this->editor())
            for (const ItemPtr& item : editor->outlineItems())
                sum = add32(sum, item->charactersCount());
        cachedCharsCount_ = sum;
    }
    return intString(cachedCharsCount_);
}

QString KQQuickStatsViewController::getWords()
{
    if (cachedWordsCount_ == -1) {
        qint32 sum = 0;
        if (auto editor = this->editor())
            for (const ItemPtr& item : editor->outlineItems())
                sum = add32(sum, item->wordsCount());
        cachedWordsCount_ = sum;
    }
    return intString(cachedWordsCount_);
}

QString KQQuickStatsViewController::getChecked()
{
    auto editor = this->editor();
    // The item total is needed too, since the number of unchecked items is derived from it.
    if (cachedItemsCount_ == -1)
        cachedItemsCount_ = editor ? editor->getCount() : 0;
    if (cachedCheckedCount_ == -1) {
        qint32 checked = 0;
        if (editor)
            for (const ItemPtr& item : editor->outlineItems())
                if (item->isChecked())
                    ++checked;
        cachedCheckedCount_ = checked;
    }
    // Checked items come first, then unchecked ones: 1500 items with 250 checked show as
    // "250/1.2k".
    return platform::format(QStringLiteral("%@/%@"), shortenedNumberString(intString(cachedCheckedCount_)),
                            shortenedNumberString(intString(add32(cachedItemsCount_, -qint64(cachedCheckedCount_)))));
}

QString KQQuickStatsViewController::getTime() const
{
    // 45 gives "45m", 120 gives "2h 0m" and 135 gives "2h 15m".
    const int minutes = countedMinutes_;
    QString value;
    if (minutes >= 60)
        value = platform::format(QStringLiteral("%ih "), minutes / 60);
    return value + platform::format(QStringLiteral("%im"), minutes % 60);
}

void KQQuickStatsViewController::invalidateCache()
{
    cachedItemsCount_ = -1;
    cachedLayersCount_ = -1;
    cachedCharsCount_ = -1;
    cachedWordsCount_ = -1;
    cachedCheckedCount_ = -1;
}

QString KQQuickStatsViewController::shortenedNumberString(const QString& string)
{
    // Numbers below 1000 come back unchanged. Above that, the integer division cuts to whole
    // hundreds instead of rounding: 1999 becomes 19 and then "1.9k".
    const int value = platform::strings::intValue(string);
    if (value < 1000)
        return string;
    return platform::format(QStringLiteral("%.1fk"), float(value / 100) / 10.0f);
}

// Batch brackets and hints

void KQQuickStatsViewController::beginBatchUpdate()
{
    // A flag and not a depth count: brackets do not nest, and the first endBatchUpdate ends the
    // batch.
    batchUpdate_ = true;
}

void KQQuickStatsViewController::endBatchUpdate()
{
    batchUpdate_ = false;
    redrawQuickStats();
}

void KQQuickStatsViewController::redrawUnlessBatch()
{
    // Has to be set before the redraw, which places the views only while it is true. It is set
    // inside a batch as well, so that endBatchUpdate can draw.
    redrawEnable_ = true;
    if (!batchUpdate_)
        redrawQuickStats();
}

void KQQuickStatsViewController::updateItemsRelatedStatsWithChangeHintAdded(const Items& items)
{
    redrawEnable_ = false;
    // An unknown count is left at -1 here. The update below then counts the outline, which already
    // holds the new items; adding them as well would count them twice.
    if (cachedItemsCount_ != -1)
        cachedItemsCount_ = add32(cachedItemsCount_, qint64(items.size()));
    updateItems();
    // New items can deepen the outline but not flatten it, so a maximum is enough: a known 2 and
    // an item at level 4 give 4.
    if (cachedLayersCount_ != -1)
        for (const ItemPtr& item : items)
            cachedLayersCount_ = std::max(cachedLayersCount_, qint32(item->getLayerIndex()));
    updateLayers();
    if (cachedCharsCount_ != -1)
        for (const ItemPtr& item : items)
            cachedCharsCount_ = add32(cachedCharsCount_, item->charactersCount());
    updateCharacters();
    if (cachedWordsCount_ != -1)
        for (const ItemPtr& item : items)
            cachedWordsCount_ = add32(cachedWordsCount_, item->wordsCount());
    updateWords();
    if (cachedCheckedCount_ != -1)
        for (const ItemPtr& item : items)
            if (item->isChecked())
                cachedCheckedCount_ = add32(cachedCheckedCount_, 1);
    updateChecked();
    redrawUnlessBatch();
}

void KQQuickStatsViewController::updateItemsRelatedStatsWithChangeHintRemoved(const Items& items)
{
    redrawEnable_ = false;
    if (cachedItemsCount_ != -1)
        cachedItemsCount_ = add32(cachedItemsCount_, -qint64(items.size()));
    updateItems();
    // The deepest level may be gone with the item; with everything at level
    // 0 nothing can be.
    for (const ItemPtr& item : items)
        if (cachedLayersCount_ >= 1 && item->getLayerIndex() == cachedLayersCount_)
            cachedLayersCount_ = -1;
    // Counts again if the loop has set -1. With a deepest level of 3, removing an item at level 3
    // forces this even if others remain there, while removing one at level 2 keeps the 3.
    updateLayers();
    // The items have already left the outline but are still asked for their numbers, so they must
    // report the same counts as when they were in it.
    if (cachedCharsCount_ != -1)
        for (const ItemPtr& item : items)
            cachedCharsCount_ = add32(cachedCharsCount_, -item->charactersCount());
    updateCharacters();
    if (cachedWordsCount_ != -1)
        for (const ItemPtr& item : items)
            cachedWordsCount_ = add32(cachedWordsCount_, -item->wordsCount());
    updateWords();
    if (cachedCheckedCount_ != -1)
        for (const ItemPtr& item : items)
            if (item->isChecked())
                cachedCheckedCount_ = add32(cachedCheckedCount_, -1);
    updateChecked();
    redrawUnlessBatch();
}

void KQQuickStatsViewController::updateLayersWithChangeHint(const Items& items)
{
    redrawEnable_ = false;
    if (cachedLayersCount_ != -1) {
        // Once an item has gone below the known deepest level, it is the new deepest, and a
        // shallower item after it needs no recount. From a known 2, levels 4 and 3 give 4
        // directly, while 1 and 4 stop at the 1 and force a recount.
        bool raised = false;
        for (const ItemPtr& item : items) {
            const int level = item->getLayerIndex();
            if (level > cachedLayersCount_) {
                cachedLayersCount_ = level;
                raised = true;
            }
            if (level < cachedLayersCount_ && !raised) {
                // The deepest item may have been shifted out: count again.
                cachedLayersCount_ = -1;
                break;
            }
        }
    }
    if (!batchUpdate_)
        updateLayers();
    redrawUnlessBatch();
}

void KQQuickStatsViewController::updateTextRelatedStatsWithChangeHint(const Items& items)
{
    if (cachedCharsCount_ != -1)
        for (const ItemPtr& item : items) {
            // Only the difference is added: 10 characters before and 14 now raise the sum by 4.
            // The old count is read in a statement of its own, because C++ does not fix the order
            // of two calls within one subtraction.
            const qint64 before = item->lastCharactersCount();
            cachedCharsCount_ = add32(cachedCharsCount_, item->charactersCount() - before);
        }
    updateCharacters();
    if (cachedWordsCount_ != -1)
        for (const ItemPtr& item : items) {
            // Read ahead of wordsCount() for the same reason as with the characters.
            const qint64 before = item->lastWordsCount();
            cachedWordsCount_ = add32(cachedWordsCount_, item->wordsCount() - before);
        }
    updateWords();
}

void KQQuickStatsViewController::updateCheckedWithCheckAddedHint(const Items& items)
{
    // Expects items that have just become checked. One that is not checked is passed over, but one
    // that was already counted would be counted again.
    if (cachedCheckedCount_ != -1)
        for (const ItemPtr& item : items)
            if (item->isChecked())
                cachedCheckedCount_ = add32(cachedCheckedCount_, 1);
    updateChecked();
}

void KQQuickStatsViewController::updateCheckedWithCheckRemovedHint(const Items& items)
{
    // The mirror case: the items must already report unchecked, and each must have been in the
    // count before.
    if (cachedCheckedCount_ != -1)
        for (const ItemPtr& item : items)
            if (!item->isChecked())
                cachedCheckedCount_ = add32(cachedCheckedCount_, -1);
    updateChecked();
}

// The checked-statistic sheet

void KQQuickStatsViewController::showStatNamed(const QString& name)
{
    // The result is not needed: both redraws run even if the name was already active or is
    // unknown.
    addStatNamed(name);
    redrawQuickStats();
    redrawConfigurationView();
}

void KQQuickStatsViewController::pushCheckedStatShow(const platform::ObjectPtr&)
{
    auto editor = this->editor();
    // The answer is stored as a preference only with the remember checkbox ticked; the statistic
    // is shown either way.
    if (editor && editor->autoEnableCheckedStat())
        rememberCheckedStatAnswer(true);
    addStatNamed(CheckedStat);
    // Follows the add because addStatNamed neither computes a value nor redraws the row.
    updateChecked();
    redrawConfigurationView();
}

void KQQuickStatsViewController::pushCheckedStatDontShow(const platform::ObjectPtr&)
{
    // Without the checkbox this answer has no effect, and a checked statistic that is already
    // active stays.
    auto editor = this->editor();
    if (editor && editor->autoEnableCheckedStat())
        rememberCheckedStatAnswer(false);
}
