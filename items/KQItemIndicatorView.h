#pragma once

#include "foundation/KQTheming.h"
#include "items/KQIndicatorEditor.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>

// The mark left of an item's text that shows its level. The item tells it the
// level, whether it has text, the theme and accent, and from which level marks
// are hidden; subclasses decide what is drawn.
//
// Views are made through make() (or a subclass's): setUp runs once the view
// is owned, so it can add subviews.
class KQItemIndicatorView : public platform::View, public KQTheming {
public:
    explicit KQItemIndicatorView(platform::Rect frame = platform::Rect());
    static std::shared_ptr<KQItemIndicatorView> make(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQItemIndicatorView"); }

    // Hidden from level 10000 (nothing hidden in practice), black accent.
    virtual void setUp();

    // Takes the item's level and whether its text is empty; redraws when
    // the latter changes.
    virtual void updateForItem(const std::shared_ptr<KQIndicatorItem>& item,
                               const std::shared_ptr<KQIndicatorEditor>& inEditor);

    unsigned long level() const { return level_; }
    virtual void setLevel(unsigned long level);
    bool itemHasText() const { return itemHasText_; }
    // Nothing until set (subclasses whose set-up skips the base's start so).
    const std::optional<platform::Color>& accentColor() const { return accentColor_; }
    bool dontUseAccentColor() const { return dontUseAccentColor_; }
    void setDontUseAccentColor(bool dont) { dontUseAccentColor_ = dont; }
    long hiddenFromLevel() const { return hiddenFromLevel_; }
    void setHiddenFromLevel(long level) { hiddenFromLevel_ = level; }

    // KQTheming
    void setTheme(KQThemeKind theme) override { theme_ = theme; }
    void setAccentColor(const platform::Color& color) override { accentColor_ = color; }
    KQThemeKind currentTheme() const override { return theme_; }
    // Black while no accent was set.
    platform::Color currentAccentColor() const override;

    // Whether the accent is the system black (object equality: a black in
    // another colour space is an accent).
    bool accentIsBlack() const;

    // Subclass makers run setUp after construction.
    template <typename T>
    static std::shared_ptr<T> makeIndicator(platform::Rect frame)
    {
        auto view = std::make_shared<T>(frame);
        view->setUp();
        return view;
    }

protected:
    void storeLevel(unsigned long level);
    void storeAccentColor(const platform::Color& color) { accentColor_ = color; }
    void storeTheme(KQThemeKind theme) { theme_ = theme; }
    void setItemHasText(bool hasText) { itemHasText_ = hasText; }

private:
    unsigned long level_ = 0;
    bool itemHasText_ = false;
    std::optional<platform::Color> accentColor_;
    bool dontUseAccentColor_ = false;
    long hiddenFromLevel_ = 0;
    KQThemeKind theme_ = KQThemeKindLight;
};
