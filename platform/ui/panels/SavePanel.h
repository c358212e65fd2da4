#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Url.h"
#include "platform/ui/interaction/InteractionAnswer.h"
#include "platform/ui/interaction/InteractionRequest.h"
#include "platform/ui/views/View.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

class Window;

// Asks where to save. Confirming without a chosen URL saves under the name
// field in the directory; a name without one of the allowed extensions
// (compared without case) gets the first one appended. The answer may also
// set the state of a checkbox in the accessory view.
class SavePanel : public Object {
public:
    static constexpr long ModalResponseOK = 1;
    static constexpr long ModalResponseCancel = 0;

    static std::shared_ptr<SavePanel> savePanel() { return std::make_shared<SavePanel>(); }
    QString className() const override { return QStringLiteral("NSSavePanel"); }

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString message() const { return message_; }
    void setMessage(const QString& message) { message_ = message; }
    QString prompt() const { return prompt_; }
    void setPrompt(const QString& prompt) { prompt_ = prompt; }
    QString nameFieldLabel() const { return nameFieldLabel_; }
    void setNameFieldLabel(const QString& label) { nameFieldLabel_ = label; }
    QString nameFieldStringValue() const { return nameField_; }
    void setNameFieldStringValue(const QString& name) { nameField_ = name; }
    std::optional<Url> directoryURL() const { return directory_; }
    void setDirectoryURL(const std::optional<Url>& url) { directory_ = url; }
    // Extensions or type identifiers ("com.vantremoor.kq2doc", "public.png").
    QStringList allowedFileTypes() const { return allowedTypes_; }
    void setAllowedFileTypes(const QStringList& types) { allowedTypes_ = types; }
    bool allowsOtherFileTypes() const { return allowsOther_; }
    void setAllowsOtherFileTypes(bool allows) { allowsOther_ = allows; }
    bool canCreateDirectories() const { return canCreateDirectories_; }
    void setCanCreateDirectories(bool can) { canCreateDirectories_ = can; }
    bool isExtensionHidden() const { return extensionHidden_; }
    void setExtensionHidden(bool hidden) { extensionHidden_ = hidden; }
    ViewPtr accessoryView() const { return accessoryView_; }
    void setAccessoryView(const ViewPtr& view) { accessoryView_ = view; }

    // The chosen location after OK.
    std::optional<Url> URL() const { return urls_.empty() ? std::nullopt : std::optional<Url>(urls_.front()); }

    long runModal();
    void beginSheetModalForWindow_completionHandler(const std::shared_ptr<Window>& window,
                                                    std::function<void(long)> completion);
    // Not modal to any window.
    void beginWithCompletionHandler(std::function<void(long)> completion);

    // The file extensions a type stands for ("com.vantremoor.kq2doc" → "kq2doc").
    static QStringList extensionsForType(const QString& type);
    bool isAllowedFile(const Url& url) const;

protected:
    virtual InteractionKind kind() const { return InteractionKind::SavePanel; }
    virtual void describe(Dictionary& details) const;
    // Turns the answer into the chosen URLs; answers the response.
    virtual long accept(const InteractionAnswer& answer);
    std::vector<Url> urls_;

private:
    InteractionRequest request() const;
    long finish(const InteractionAnswer& answer);

    QString title_;
    QString message_;
    QString prompt_;
    QString nameFieldLabel_;
    QString nameField_;
    std::optional<Url> directory_;
    QStringList allowedTypes_;
    bool allowsOther_ = false;
    bool canCreateDirectories_ = true;
    bool extensionHidden_ = false;
    ViewPtr accessoryView_;
};

using SavePanelPtr = std::shared_ptr<SavePanel>;

}  // namespace platform
