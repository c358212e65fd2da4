#include "foundation/KQOutlineStyle.h"

#include "foundation/KQAppPrefsController.h"

#include <algorithm>

using platform::Color;
using platform::Font;

namespace {

bool sameObserver(const std::weak_ptr<KQOutlineStyleObserver>& a, const std::weak_ptr<KQOutlineStyleObserver>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

KQOutlineStyle::KQOutlineStyle()
    : itemBackgroundColorOddIndex_(Color::colorWithDeviceWhite(0.0, 0.0)),
      titleFont_(Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 18)),
      itemTextFont_(Font::fontWithName(QStringLiteral("Helvetica Neue"), 14)),
      noteTextFont_(Font::fontWithName(QStringLiteral("Helvetica Neue"), 12)),
      itemTextColor_(Color::blackColor()),
      noteTextColor_(Color::windowFrameColor())
{
    hideIndicatorsFromLevel_ = static_cast<quint32>(
        KQAppPrefsController::sharedController()->getPrefIntForKey(QStringLiteral("editorHideItemIndicatorsCondition")));
}

void KQOutlineStyle::addObserver(const std::shared_ptr<KQOutlineStyleObserver>& observer)
{
    if (!observer)
        return;
    const std::weak_ptr<KQOutlineStyleObserver> entry = observer;
    const auto slot = observerSlots_.find(observer.get());
    if (slot != observerSlots_.end()) {
        // A live entry at this address is this very observer; a gone one
        // was an earlier object at the same address and gives up its slot.
        if (!observers_[slot->second].expired())
            return;
        observers_[slot->second] = entry;
        return;
    }
    // Drop observers that have gone, so the list does not grow with every
    // item an editor ever made; swept when it has doubled, so adding stays
    // cheap however many observers there are.
    if (observers_.size() >= 2 * observersAfterLastSweep_ + 16) {
        std::erase_if(observers_, [](const auto& o) { return o.expired(); });
        observerSlots_.clear();
        for (size_t i = 0; i < observers_.size(); ++i)
            observerSlots_[observers_[i].lock().get()] = i;
        observersAfterLastSweep_ = observers_.size();
    }
    observerSlots_[observer.get()] = observers_.size();
    observers_.push_back(entry);
}

bool KQOutlineStyle::removeObserver(const std::shared_ptr<KQOutlineStyleObserver>& observer)
{
    if (!observer)
        return false;
    const auto slot = observerSlots_.find(observer.get());
    const std::weak_ptr<KQOutlineStyleObserver> entry = observer;
    if (slot == observerSlots_.end() || !sameObserver(observers_[slot->second], entry))
        return false;
    // The slot stays, empty, until the next sweep: the others keep theirs.
    observers_[slot->second].reset();
    observerSlots_.erase(slot);
    return true;
}

void KQOutlineStyle::notifyObservers()
{
    // Work on a copy: an observer may add or remove observers while told.
    const std::vector<std::weak_ptr<KQOutlineStyleObserver>> observers = observers_;
    for (const auto& entry : observers) {
        if (const std::shared_ptr<KQOutlineStyleObserver> observer = entry.lock())
            observer->outlineStyleDidChange(*this);
    }
}

template <typename T>
void KQOutlineStyle::update(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    notifyObservers();
}

void KQOutlineStyle::setMarginTop(float marginTop)
{
    update(marginTop_, marginTop);
}

void KQOutlineStyle::setLevelDepth(float levelDepth)
{
    update(levelDepth_, levelDepth);
}

void KQOutlineStyle::setHideIndicatorsFromLevel(quint32 level)
{
    update(hideIndicatorsFromLevel_, level);
}

void KQOutlineStyle::setItemBackgroundColorOddIndex(const Color& color)
{
    update(itemBackgroundColorOddIndex_, color);
}

void KQOutlineStyle::setTitleFont(const Font& font)
{
    update(titleFont_, font);
}

void KQOutlineStyle::setItemTextFont(const Font& font)
{
    update(itemTextFont_, font);
}

void KQOutlineStyle::setNoteTextFont(const Font& font)
{
    update(noteTextFont_, font);
}

void KQOutlineStyle::setItemTextColor(const Color& color)
{
    update(itemTextColor_, color);
}

void KQOutlineStyle::setNoteTextColor(const Color& color)
{
    update(noteTextColor_, color);
}
