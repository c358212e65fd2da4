/*
 * Holds the data of one menu entry, which Menu reads to validate it, match keys and send its
 * action. Ownership runs downwards: a menu holds its items and an item holds its submenu, while
 * the links back up are weak so that no reference cycle forms.
 */
#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/views/Responder.h"

#include <QString>
#include <memory>

namespace platform {

// Menu.h includes this header, so Menu can only be declared here.
class Menu;

// A menu entry: title, the action's selector name and a target (null: the
// responder chain), key equivalent with modifier mask, tag, state, image,
// submenu, represented object. Separators are items too.
class MenuItem : public Object, public ValidatedUserInterfaceItem {
public:
    MenuItem() = default;
    MenuItem(const QString& title, const QString& action, const QString& keyEquivalent = QString());
    static std::shared_ptr<MenuItem> make(const QString& title, const QString& action = QString(),
                                          const QString& keyEquivalent = QString());
    static std::shared_ptr<MenuItem> separatorItem();
    QString className() const override { return QStringLiteral("NSMenuItem"); }

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    // Overrides the ValidatedUserInterfaceItem accessor, through which a validator reads the
    // action without knowing that it comes from a menu item.
    QString action() const override { return action_; }
    void setAction(const QString& action) { action_ = action; }
    std::shared_ptr<Responder> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<Responder>& target) { target_ = target; }
    QString keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(const QString& key) { keyEquivalent_ = key; }
    // EventModifierFlags bits; Command by default.
    unsigned long long keyEquivalentModifierMask() const { return modifierMask_; }
    void setKeyEquivalentModifierMask(unsigned long long mask) { modifierMask_ = mask; }
    long tag() const override { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    long state() const { return state_; }
    void setState(long state) { state_ = state; }
    bool isEnabled() const { return enabled_; }
    // With auto-enabling on in the owning menu, the next validation overwrites this value, except
    // on separators.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const Image& image() const { return image_; }
    void setImage(const Image& image) { image_ = image; }
    bool isSeparatorItem() const { return separator_; }
    long indentationLevel() const { return indentation_; }
    void setIndentationLevel(long level) { indentation_ = level; }
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& tip) { toolTip_ = tip; }

    std::shared_ptr<Menu> submenu() const { return submenu_; }
    // Also clears the parent link of the submenu it replaces.
    void setSubmenu(const std::shared_ptr<Menu>& submenu);
    bool hasSubmenu() const { return submenu_ != nullptr; }
    std::shared_ptr<Menu> menu() const { return menu_.lock(); }

    // What the item stands for: an object or a plain value.
    ObjectPtr representedObject() const { return representedObject_; }
    // Independent of the represented value: setting one leaves the other untouched.
    void setRepresentedObject(const ObjectPtr& object) { representedObject_ = object; }
    const Value& representedValue() const { return representedValue_; }
    void setRepresentedValue(const Value& value) { representedValue_ = value; }

private:
    // Menu maintains menu_ as items come and go, and there is no public setter for it.
    friend class Menu;
    QString title_;
    QString action_;
    // Weak, so an item does not keep its target alive. Once the target is gone, target() is null
    // and the action goes along the responder chain as if none had been set.
    std::weak_ptr<Responder> target_;
    QString keyEquivalent_;
    // Compared together with the key, so an item that should react to a plain key needs this set
    // to 0.
    unsigned long long modifierMask_ = 0x100000;  // Command
    long tag_ = 0;
    long state_ = ControlStateValue::Off;
    bool enabled_ = true;
    bool hidden_ = false;
    bool separator_ = false;
    long indentation_ = 0;
    QString toolTip_;
    Image image_;
    std::shared_ptr<Menu> submenu_;
    // Empty while the item is in no menu.
    std::weak_ptr<Menu> menu_;
    ObjectPtr representedObject_;
    Value representedValue_;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

}  // namespace platform
