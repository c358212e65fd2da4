#pragma once

#include "foundation/KQOutlineStyleObserver.h"
#include "platform/core/base/Object.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"

#include <QtGlobal>

#include <memory>
#include <unordered_map>
#include <vector>

// The appearance values every item of one outline shares. Observers are held
// weakly: items never unregister, and an item that has gone is simply skipped.
class KQOutlineStyle : public platform::Object {
public:
    // Defaults; the level from which indicators hide comes from the shared
    // preference store ("editorHideItemIndicatorsCondition").
    KQOutlineStyle();

    // Adds the observer once; adding it again changes nothing.
    void addObserver(const std::shared_ptr<KQOutlineStyleObserver>& observer);
    // Whether the observer was registered (and is now removed).
    bool removeObserver(const std::shared_ptr<KQOutlineStyleObserver>& observer);
    // Tells every live observer, in no defined order.
    void notifyObservers();

    float marginTop() const { return marginTop_; }
    float levelDepth() const { return levelDepth_; }
    quint32 maxAllowedLevelIndex() const { return maxAllowedLevelIndex_; }
    quint32 maxAvailableLevelIndicator() const { return maxAvailableLevelIndicator_; }
    quint32 hideIndicatorsFromLevel() const { return hideIndicatorsFromLevel_; }
    const platform::Color& itemBackgroundColorOddIndex() const { return itemBackgroundColorOddIndex_; }
    const platform::Font& titleFont() const { return titleFont_; }
    const platform::Font& itemTextFont() const { return itemTextFont_; }
    const platform::Font& noteTextFont() const { return noteTextFont_; }
    const platform::Color& itemTextColor() const { return itemTextColor_; }
    const platform::Color& noteTextColor() const { return noteTextColor_; }

    // Each setter stores and notifies only when the value differs.
    void setMarginTop(float marginTop);
    void setLevelDepth(float levelDepth);
    void setHideIndicatorsFromLevel(quint32 level);
    void setItemBackgroundColorOddIndex(const platform::Color& color);
    void setTitleFont(const platform::Font& font);
    void setItemTextFont(const platform::Font& font);
    void setNoteTextFont(const platform::Font& font);
    void setItemTextColor(const platform::Color& color);
    void setNoteTextColor(const platform::Color& color);

    QString className() const override { return QStringLiteral("KQOutlineStyle"); }

private:
    template <typename T>
    void update(T& field, const T& value);

    float marginTop_ = 15;
    float levelDepth_ = 25;
    quint32 maxAllowedLevelIndex_ = 1000;
    quint32 maxAvailableLevelIndicator_ = 5;
    quint32 hideIndicatorsFromLevel_ = 0;
    platform::Color itemBackgroundColorOddIndex_;
    platform::Font titleFont_;
    platform::Font itemTextFont_;
    platform::Font noteTextFont_;
    platform::Color itemTextColor_;
    platform::Color noteTextColor_;
    std::vector<std::weak_ptr<KQOutlineStyleObserver>> observers_;
    // Where each live observer sits in observers_, so adding one to an
    // outline of many items does not look through all of them.
    std::unordered_map<const KQOutlineStyleObserver*, size_t> observerSlots_;
    size_t observersAfterLastSweep_ = 0;
};
