#pragma once

#include "platform/ui/text/TextView.h"

#include <memory>

class KQEditorViewController;

// The outline's title: one rich paragraph above the first item, in the
// title strip. While it shows the greyed placeholder, the first typed
// character replaces the placeholder; Return, Down arrow at the end and
// Delete in an empty title hand the keyboard back to the items.
class KQTitleTextField : public platform::TextView {
public:
    explicit KQTitleTextField(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQTitleTextField"); }

    bool greyedOut() const { return greyedOut_; }
    void setGreyedOut(bool grey) { greyedOut_ = grey; }
    // Faded to 0.26 while greyed, full opacity otherwise.
    void greyOut_animated(bool grey, bool animated);

    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQEditorViewController>& editor) { editor_ = editor; }

    void keyDown(const platform::Event& event) override;
    bool becomeFirstResponder() override;
    void paste(const platform::ObjectPtr& sender = nullptr) override;
    void didChangeText() override;
    void layout() override;

    static constexpr double GreyedAlpha = 0.26;

private:
    // Lets the strip follow the number of title lines.
    void updateIntrinsicHeight();
    // Takes the title out and gives the keyboard to the first item.
    void leaveTitle(bool removeWhenEmpty);

    bool greyedOut_ = false;
    std::weak_ptr<KQEditorViewController> editor_;
};
