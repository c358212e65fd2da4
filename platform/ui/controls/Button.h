/*
 * Declares one button class whose type decides both its behaviour and its look. State enters
 * through setState, whether from a click, setNextState or setObjectValue, so the same normalising
 * applies on each path. Title and image setters mark the intrinsic size as outdated and ask for a
 * redraw, while a few others just store their value. The factory functions show the working order:
 * set the content and type first, then call sizeToFit.
 */
#pragma once

#include "platform/core/graphics/Image.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/controls/ImageScaling.h"

#include <optional>

namespace platform {

// Clicks toggle PushOnPushOff, Toggle, Switch and OnOff, and turn Radio on; the other types keep
// their state and just send the action. Painting and sizing single out Switch and Radio.
enum class ButtonType {
    MomentaryLight = 0, PushOnPushOff = 1, Toggle = 2, Switch = 3, Radio = 4, MomentaryChange = 5, OnOff = 6,
    MomentaryPushIn = 7, Accelerator = 8, MultiLevelAccelerator = 9
};
enum class BezelStyle { Rounded = 1, RegularSquare = 2, Disclosure = 5, ShadowlessSquare = 6, Circular = 7,
                        TexturedSquare = 8, HelpButton = 9, SmallSquare = 10, TexturedRounded = 11,
                        RoundRect = 12, Recessed = 13, RoundedDisclosure = 14, Inline = 15 };
// NoImage hides the image and ImageOnly hides the title; with any other value both are shown.
enum class CellImagePosition { NoImage = 0, ImageOnly = 1, ImageLeft = 2, ImageRight = 3, ImageBelow = 4,
                               ImageAbove = 5, ImageOverlaps = 6, ImageLeading = 7, ImageTrailing = 8 };

// A push button, checkbox (Switch type) or radio button. A click (the
// host's, or performClick) moves a toggling type to its next state and then
// sends the action. Subclasses may replace drawRect entirely.
class Button : public Control {
public:
    explicit Button(Rect frame = Rect());
    ~Button() override;
    static std::shared_ptr<Button> buttonWithTitle_target_action(const QString& title,
                                                                 const std::shared_ptr<Responder>& target,
                                                                 const QString& action);
    static std::shared_ptr<Button> buttonWithImage_target_action(const Image& image,
                                                                 const std::shared_ptr<Responder>& target,
                                                                 const QString& action);
    static std::shared_ptr<Button> checkboxWithTitle_target_action(const QString& title,
                                                                   const std::shared_ptr<Responder>& target,
                                                                   const QString& action);
    static std::shared_ptr<Button> radioButtonWithTitle_target_action(const QString& title,
                                                                      const std::shared_ptr<Responder>& target,
                                                                      const QString& action);
    QString className() const override { return QStringLiteral("NSButton"); }

    ButtonType buttonType() const { return type_; }
    // Just stores the type: the state is kept and no redraw or new size is requested. Call
    // sizeToFit after a change between push button and checkbox, as their extra widths differ.
    void setButtonType(ButtonType type) { type_ = type; }
    BezelStyle bezelStyle() const { return bezelStyle_; }
    void setBezelStyle(BezelStyle style) { bezelStyle_ = style; }
    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered) { bordered_ = bordered; setNeedsDisplay(true); }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // The plain title with the button's font when none was set.
    AttributedString attributedTitle() const;
    // Also overwrites the plain title with the string's text; a later setTitle discards the
    // attributes again.
    void setAttributedTitle(const AttributedString& title);
    QString alternateTitle() const;
    void setAlternateTitle(const QString& title);
    const Image& image() const { return image_; }
    void setImage(const Image& image);
    // Refers to a shared empty image until the button has extras, and to the button's own image
    // from then on, so fetch it again after setting one.
    const Image& alternateImage() const;
    void setAlternateImage(const Image& image);
    ImageScaling imageScaling() const { return imageScaling_; }
    void setImageScaling(ImageScaling scaling) { imageScaling_ = scaling; setNeedsDisplay(true); }
    CellImagePosition imagePosition() const { return imagePosition_; }
    // Set this before sizeToFit, since it alone neither marks the size as outdated nor asks for a
    // redraw.
    void setImagePosition(CellImagePosition position) { imagePosition_ = position; }
    QString keyEquivalent() const;
    void setKeyEquivalent(const QString& key);

    long state() const { return state_; }
    void setState(long state);
    bool allowsMixedState() const { return allowsMixedState_; }
    // Clearing the flag does not touch a state that is already Mixed; the next setState or click
    // on a toggling type settles it.
    void setAllowsMixedState(bool allows) { allowsMixedState_ = allows; }
    // Off → on → (mixed →) off.
    void setNextState();
    Value objectValue() const override { return Value(qint64(state_)); }
    // Passes through setState, so a number that is no valid state becomes On.
    void setObjectValue(const Value& value) override { setState(long(value.longLongValue())); }

    // A user's click: next state for toggling types, then the action.
    virtual void performClick(const ObjectPtr& sender = nullptr);
    void mouseDown(const Event& event) override;
    bool acceptsFirstResponder() const override { return false; }

    Size intrinsicContentSize() const override;
    void drawRect(Painter& painter, Rect dirtyRect) override;
    // Where the image goes inside the bounds.
    Rect imageRect() const;

private:
    bool toggles() const;
    // What few buttons set lives on the side, made on the first write.
    struct Extras;
    Extras& extras();
    // The image shown for the current state.
    const Image& shownImage() const;

    ButtonType type_ = ButtonType::MomentaryPushIn;
    BezelStyle bezelStyle_ = BezelStyle::Rounded;
    // Has no effect on Switch and Radio, which get their box instead of a bezel.
    bool bordered_ = true;
    QString title_ = QStringLiteral("Button");
    // Null until a setter has something to store, so code that reads it must check first.
    std::unique_ptr<Extras> extras_;
    Image image_;
    ImageScaling imageScaling_ = ImageScaling::ProportionallyDown;
    // With this default a button given just an image does not show it;
    // buttonWithImage_target_action therefore sets ImageOnly.
    CellImagePosition imagePosition_ = CellImagePosition::NoImage;
    // Written by setState alone, which keeps it to Off, On or Mixed.
    long state_ = ControlStateValue::Off;
    bool allowsMixedState_ = false;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace platform
