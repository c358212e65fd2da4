#pragma once

#include "platform/ui/panels/SavePanel.h"

#include <vector>

namespace platform {

// Asks for files to open. The chosen URLs keep the order they were chosen
// in; files of other types than the allowed ones (compared without case)
// cannot be chosen, and without multiple selection only the first counts.
class OpenPanel : public SavePanel {
public:
    static std::shared_ptr<OpenPanel> openPanel() { return std::make_shared<OpenPanel>(); }
    QString className() const override { return QStringLiteral("NSOpenPanel"); }

    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool allows) { multiple_ = allows; }
    bool canChooseFiles() const { return canChooseFiles_; }
    void setCanChooseFiles(bool can) { canChooseFiles_ = can; }
    bool canChooseDirectories() const { return canChooseDirectories_; }
    void setCanChooseDirectories(bool can) { canChooseDirectories_ = can; }
    bool resolvesAliases() const { return resolvesAliases_; }
    void setResolvesAliases(bool resolves) { resolvesAliases_ = resolves; }

    const std::vector<Url>& URLs() const { return urls_; }

protected:
    InteractionKind kind() const override { return InteractionKind::OpenPanel; }
    void describe(Dictionary& details) const override;
    long accept(const InteractionAnswer& answer) override;

private:
    bool multiple_ = false;
    bool canChooseFiles_ = true;
    bool canChooseDirectories_ = false;
    bool resolvesAliases_ = true;
};

using OpenPanelPtr = std::shared_ptr<OpenPanel>;

}  // namespace platform
