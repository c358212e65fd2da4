#pragma once

#include "platform/ui/views/WindowController.h"

#include <QString>
#include <memory>

namespace platform {
class Button;
class TextField;
}  // namespace platform
class KQBubbleView;

// A floating window of five bubbles that zoom in one after another, then a
// text and a button that fade in.
class KQWhatsNewWindowController : public platform::WindowController {
public:
    static inline const QString NibName = QStringLiteral("KQWhatsNewWindowController");
    static constexpr int FloatingWindowLevel = 3;
    static constexpr double TextDelay = 1.6;

    KQWhatsNewWindowController();
    // Registers the interface file when nobody has yet.
    static std::shared_ptr<KQWhatsNewWindowController> make();
    QString className() const override { return QStringLiteral("KQWhatsNewWindowController"); }

    void windowDidLoad() override;

    // Of the interface file.
    std::weak_ptr<KQBubbleView> bubbleTopLeft;
    std::weak_ptr<KQBubbleView> bubbleBottomLeft;
    std::weak_ptr<KQBubbleView> bubbleCenter;
    std::weak_ptr<KQBubbleView> bubbleTopRight;
    std::weak_ptr<KQBubbleView> bubbleBottomRight;
    std::weak_ptr<platform::TextField> infoLabelBottom;
    std::weak_ptr<platform::Button> getStartedButton;
};
