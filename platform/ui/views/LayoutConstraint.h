#pragma once

#include "platform/core/base/Object.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class View;

// One byte each: every row of an outline holds a score of constraints.
enum class LayoutAttribute : std::int8_t {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,
    Trailing = 6,
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
};

enum class LayoutRelation : std::int8_t { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

using LayoutPriority = float;
namespace LayoutPriorities {
constexpr LayoutPriority Required = 1000;
constexpr LayoutPriority DefaultHigh = 750;
constexpr LayoutPriority DefaultLow = 250;
constexpr LayoutPriority FittingSizeCompression = 50;
}  // namespace LayoutPriorities

class LayoutConstraint;
using LayoutConstraintPtr = std::shared_ptr<LayoutConstraint>;
using LayoutConstraints = std::vector<LayoutConstraintPtr>;
using ViewsDictionary = std::map<QString, std::shared_ptr<View>>;
using MetricsDictionary = std::map<QString, double>;

// firstItem.firstAttribute (relation) secondItem.secondAttribute * multiplier + constant,
// at a priority. Items are held weakly; an active constraint is held by the
// nearest common ancestor of its items.
class LayoutConstraint : public Object {
public:
    LayoutConstraint(const std::shared_ptr<View>& firstItem, LayoutAttribute firstAttribute,
                     LayoutRelation relation, const std::shared_ptr<View>& secondItem,
                     LayoutAttribute secondAttribute, double multiplier, double constant);

    static LayoutConstraintPtr constraintWithItem(const std::shared_ptr<View>& view1, LayoutAttribute attr1,
                                                  LayoutRelation relation, const std::shared_ptr<View>& view2,
                                                  LayoutAttribute attr2, double multiplier, double c);
    // Parses the visual format language; an unparsable format answers no
    // constraints, logs the reason and sets error when given. Options are not
    // used by any caller and are ignored.
    static LayoutConstraints constraintsWithVisualFormat(const QString& format, unsigned options,
                                                         const MetricsDictionary& metrics,
                                                         const ViewsDictionary& views, QString* error = nullptr);
    static void activateConstraints(const LayoutConstraints& constraints);
    static void deactivateConstraints(const LayoutConstraints& constraints);

    QString className() const override { return QStringLiteral("NSLayoutConstraint"); }
    QString description() const override;

    std::shared_ptr<View> firstItem() const { return firstItem_.lock(); }
    std::shared_ptr<View> secondItem() const { return secondItem_.lock(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return (flags_ & WideMultiplier) ? rare_->multiplier : double(multiplier_); }

    double constant() const { return (flags_ & WideConstant) ? rare_->constant : double(constant_); }
    // Setting the same constant again changes nothing (and lays out nothing).
    void setConstant(double constant);
    LayoutPriority priority() const { return priority_; }
    void setPriority(LayoutPriority priority);
    QString identifier() const { return rare_ ? rare_->identifier : QString(); }
    void setIdentifier(const QString& identifier);

    bool isActive() const;
    // Activating installs the constraint on the items' nearest common
    // ancestor; without one it stays inactive and a line is logged.
    void setActive(bool active);
    // The view holding the constraint while active.
    std::shared_ptr<View> holder() const;

private:
    friend class View;
    void invalidateLayout();
    void storeMultiplier(double multiplier);
    void storeConstant(double constant);

    // What few constraints carry: a name, or a multiplier or constant that a
    // float cannot hold exactly.
    struct Rare {
        QString identifier;
        double multiplier = 1;
        double constant = 0;
    };
    Rare& rare();

    enum : std::uint8_t { WideMultiplier = 1, WideConstant = 2 };

    // Every row of an outline holds a score of constraints, so the common
    // case is kept small: float fields where they hold the value exactly,
    // the rest apart.
    std::weak_ptr<View> firstItem_;
    std::weak_ptr<View> secondItem_;
    LayoutAttribute firstAttribute_;
    LayoutAttribute secondAttribute_;
    LayoutRelation relation_;
    std::uint8_t flags_ = 0;
    LayoutPriority priority_ = LayoutPriorities::Required;
    float multiplier_ = 1;
    float constant_ = 0;
    // The holder owns the active constraint and clears this when it goes.
    View* holder_ = nullptr;
    std::unique_ptr<Rare> rare_;
};

}  // namespace platform
