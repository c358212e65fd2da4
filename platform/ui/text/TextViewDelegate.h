#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Value.h"
#include "platform/core/runtime/NotificationCenter.h"

#include <QString>

namespace platform {

class TextView;

// What a text view asks and tells its delegate. The notifications carry the
// text view as object; the delegate hears each before the default centre's
// observers do.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    // Asked before the first change of an editing session; false keeps the
    // text as it is.
    virtual bool textShouldBeginEditing(TextView* /*textView*/) { return true; }
    // Asked when a session with changes is about to end.
    virtual bool textShouldEndEditing(TextView* /*textView*/) { return true; }
    virtual void textDidBeginEditing(const Notification& /*notification*/) {}
    virtual void textDidChange(const Notification& /*notification*/) {}
    // userInfo "NSTextMovement": how the session ended (TextMovement).
    virtual void textDidEndEditing(const Notification& /*notification*/) {}
    virtual void textViewDidChangeSelection(const Notification& /*notification*/) {}

    // replacement is null for a change of attributes only.
    virtual bool textView_shouldChangeTextInRange_replacementString(TextView* /*textView*/, Range /*range*/,
                                                                    const QString* /*replacement*/)
    {
        return true;
    }
    // True when the delegate handled the click; the text view then opens nothing.
    virtual bool textView_clickedOnLink_atIndex(TextView*, const Value&, qint64)
    {
        return false;
    }
};

// How an editing session ended, as textDidEndEditing reports it.
namespace TextMovement {
constexpr int Other = 0;
constexpr int Return = 0x10;
constexpr int Tab = 0x11;
constexpr int Backtab = 0x12;
constexpr int Cancel = 0x17;
}  // namespace TextMovement

}  // namespace platform
