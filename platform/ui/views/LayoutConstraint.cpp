/*
 * Creates constraints relating one view's attribute to another's, scaled and offset, or to a plain
 * constant, and attaches them to the view that holds them. setActive picks that holder and goes
 * through its addConstraint or removeConstraint, while isActive reads the result back from
 * holder_. Changing the constant or priority of an active constraint marks the affected views and
 * the holder for layout. Multiplier and constant are stored as floats where that loses nothing,
 * with a separately allocated record for the other cases.
 */
#include "platform/ui/views/LayoutConstraint.h"

#include "platform/core/base/Log.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/VisualFormatParser.h"

namespace platform {

namespace {

QString attributeName(LayoutAttribute a)
{
    switch (a) {
    case LayoutAttribute::Left: return QStringLiteral("left");
    case LayoutAttribute::Right: return QStringLiteral("right");
    case LayoutAttribute::Top: return QStringLiteral("top");
    case LayoutAttribute::Bottom: return QStringLiteral("bottom");
    case LayoutAttribute::Leading: return QStringLiteral("leading");
    case LayoutAttribute::Trailing: return QStringLiteral("trailing");
    case LayoutAttribute::Width: return QStringLiteral("width");
    case LayoutAttribute::Height: return QStringLiteral("height");
    case LayoutAttribute::CenterX: return QStringLiteral("centerX");
    case LayoutAttribute::CenterY: return QStringLiteral("centerY");
    case LayoutAttribute::NotAnAttribute: break;
    }
    return QString();
}

QString itemName(const std::shared_ptr<View>& v)
{
    if (!v)
        return QStringLiteral("nil");
    return v->identifier().isEmpty() ? v->className() : v->className() + QLatin1Char(':') + v->identifier();
}

}  // namespace

// Without a second item the second attribute is forced to NotAnAttribute, whatever the caller
// passed, so a constant-only constraint has one form.
LayoutConstraint::LayoutConstraint(const std::shared_ptr<View>& firstItem, LayoutAttribute firstAttribute,
                                   LayoutRelation relation, const std::shared_ptr<View>& secondItem,
                                   LayoutAttribute secondAttribute, double multiplier, double constant)
    : firstItem_(firstItem), secondItem_(secondItem), firstAttribute_(firstAttribute),
      secondAttribute_(secondItem ? secondAttribute : LayoutAttribute::NotAnAttribute), relation_(relation)
{
    storeMultiplier(multiplier);
    storeConstant(constant);
}

// The record is allocated on first need, so a constraint with no identifier and float-sized
// numbers never pays for it.
LayoutConstraint::Rare& LayoutConstraint::rare()
{
    if (!rare_)
        rare_ = std::make_unique<Rare>();
    return *rare_;
}

namespace {

// Whether a float holds the value exactly (NaN never compares equal, so it
// is kept as a double too).
bool fitsFloat(double value)
{
    // 12 and 0.5 survive the round trip; 0.1 comes back as about 0.1000000015 and so needs the
    // double.
    return double(float(value)) == value;
}

// The narrow field when a float holds the value exactly, else the wide one
// (made on demand) with its flag set.
template <typename Wide>
void storeExactly(double value, float& narrow, std::uint8_t& flags, std::uint8_t flag, Wide wide)
{
    // The flag tells which field holds the value, so it must change with each store. Going from
    // 0.1 back to 8 only clears the flag and leaves the old double unused. The wide field comes as
    // a callable so that the record is not allocated in the narrow case.
    if (fitsFloat(value)) {
        narrow = float(value);
        flags &= std::uint8_t(~flag);
    } else {
        wide() = value;
        flags |= flag;
    }
}

}  // namespace

void LayoutConstraint::storeMultiplier(double multiplier)
{
    storeExactly(multiplier, multiplier_, flags_, WideMultiplier, [this]() -> double& { return rare().multiplier; });
}

void LayoutConstraint::storeConstant(double constant)
{
    storeExactly(constant, constant_, flags_, WideConstant, [this]() -> double& { return rare().constant; });
}

void LayoutConstraint::setIdentifier(const QString& identifier)
{
    // Clearing an identifier that was never set would otherwise allocate the record for nothing.
    if (identifier.isEmpty() && !rare_)
        return;
    rare().identifier = identifier;
}

bool LayoutConstraint::isActive() const
{
    // A holder being torn down no longer holds anything.
    return holder_ && !holder_->weak_from_this().expired();
}

std::shared_ptr<View> LayoutConstraint::holder() const
{
    if (!holder_)
        return nullptr;
    // The lock gives null once the holder's destruction has begun, which agrees with isActive. The
    // static cast relies on the holder being a View.
    return std::static_pointer_cast<View>(holder_->weak_from_this().lock());
}

LayoutConstraintPtr LayoutConstraint::constraintWithItem(const std::shared_ptr<View>& view1, LayoutAttribute attr1,
                                                         LayoutRelation relation, const std::shared_ptr<View>& view2,
                                                         LayoutAttribute attr2, double multiplier, double c)
{
    // A constraint needs a view and a real attribute on its first side. Otherwise the answer is
    // null, which activateConstraints and deactivateConstraints skip.
    if (!view1 || attr1 == LayoutAttribute::NotAnAttribute)
        return nullptr;
    return std::make_shared<LayoutConstraint>(view1, attr1, relation, view2, attr2, multiplier, c);
}

LayoutConstraints LayoutConstraint::constraintsWithVisualFormat(const QString& format, unsigned /*options*/,
                                                                const MetricsDictionary& metrics,
                                                                const ViewsDictionary& views, QString* error)
{
    QString why;
    LayoutConstraints result = VisualFormatParser::parse(format, metrics, views, &why);
    // The parser's message decides failure, not an empty result: a format that yields no
    // constraints without a message is a success. On failure anything parsed so far is discarded.
    if (!why.isEmpty()) {
        log(QStringLiteral("Unable to parse constraint format: ") + why + QStringLiteral("\n") + format);
        if (error)
            *error = why;
        return {};
    }
    return result;
}

void LayoutConstraint::activateConstraints(const LayoutConstraints& constraints)
{
    for (const auto& c : constraints)
        if (c)
            c->setActive(true);
}

void LayoutConstraint::deactivateConstraints(const LayoutConstraints& constraints)
{
    for (const auto& c : constraints)
        if (c)
            c->setActive(false);
}

QString LayoutConstraint::description() const
{
    // Relation values run from -1 to 1, so adding 1 gives the index: -1 picks "<=", 0 picks "=="
    // and 1 picks ">=". Reordering the strings would mislabel relations.
    static const char* relations[] = {"<=", "==", ">="};
    QString s = itemName(firstItem()) + QLatin1Char('.') + attributeName(firstAttribute_) + QLatin1Char(' ')
                + QLatin1String(relations[int(relation_) + 1]) + QLatin1Char(' ');
    if (secondItem()) {
        s += itemName(secondItem()) + QLatin1Char('.') + attributeName(secondAttribute_);
        const double m = multiplier();
        const double c = constant();
        if (m != 1)
            s += QStringLiteral(" * ") + QString::number(m);
        // The sign is written as an operator and the number without it, so a constant of -8 reads
        // " - 8" and not " + -8".
        if (c != 0)
            s += (c > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) + QString::number(std::abs(c));
    } else {
        s += QString::number(constant());
    }
    if (priority_ < LayoutPriorities::Required)
        s += QStringLiteral(" @") + QString::number(priority_);
    return s;
}

void LayoutConstraint::setConstant(double constant)
{
    // Setting the same value again returns early, so repeated calls do not cause new layout
    // passes.
    if (this->constant() == constant)
        return;
    storeConstant(constant);
    if (isActive())
        invalidateLayout();
}

void LayoutConstraint::setPriority(LayoutPriority priority)
{
    if (priority_ == priority)
        return;
    priority_ = priority;
    if (isActive())
        invalidateLayout();
}

void LayoutConstraint::invalidateLayout()
{
    // The views it places are the ones whose layout changes; a view that
    // keeps its frame only lends the constraint a constant.
    for (const auto& item : {firstItem(), secondItem()})
        if (item && !item->translatesAutoresizingMaskIntoConstraints())
            item->markSelfLayoutDirty();
    // The holder is marked even when neither item was, for instance when both keep their own
    // frames.
    if (auto holder = this->holder())
        holder->markLayoutDirty();
}

void LayoutConstraint::setActive(bool active)
{
    // Asking for the state it already has does nothing, so a constraint is not added to its holder
    // twice.
    if (active == isActive())
        return;
    // This reference keeps the constraint alive while the holder lets go of it. It requires the
    // constraint to be owned by a shared_ptr, as constraintWithItem makes it.
    auto self = sharedAs<LayoutConstraint>();
    if (!active) {
        if (auto holder = this->holder())
            holder->removeConstraint(self);
        return;
    }
    auto first = firstItem();
    auto second = secondItem();
    if (!first)
        return;
    // A width set to a constant is held by the view itself; a constraint between two siblings is
    // held by an ancestor they share. With no shared ancestor it stays inactive and the failure is
    // logged.
    std::shared_ptr<View> holder = second ? first->ancestorSharedWithView(second.get()) : first;
    if (!holder) {
        log(QStringLiteral("Unable to activate constraint with items that have no common ancestor: ")
            + description());
        return;
    }
    holder->addConstraint(self);
}

}  // namespace platform
