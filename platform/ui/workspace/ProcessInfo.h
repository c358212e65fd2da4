#pragma once

#include "platform/core/base/Object.h"

#include <QString>
#include <optional>

namespace platform {

// What the application reads about the machine and the user. Tests pin the
// answers with the overrides; otherwise they come from the system.
class ProcessInfo : public Object {
public:
    static ProcessInfo& processInfo();
    QString className() const override { return QStringLiteral("NSProcessInfo"); }

    // "Debian GNU/Linux 12 (bookworm)"-style text from os-release, with the
    // kernel release; never empty.
    QString operatingSystemVersionString() const;
    QString hostName() const;
    // The login name of the user running the process (NSUserName); never
    // empty.
    QString userName() const;

    void setOperatingSystemVersionStringOverride(std::optional<QString> text) { osOverride_ = std::move(text); }
    void setHostNameOverride(std::optional<QString> name) { hostOverride_ = std::move(name); }
    void setUserNameOverride(std::optional<QString> name) { userOverride_ = std::move(name); }
    void resetForTesting();

private:
    ProcessInfo() = default;
    std::optional<QString> osOverride_;
    std::optional<QString> hostOverride_;
    std::optional<QString> userOverride_;
};

}  // namespace platform
