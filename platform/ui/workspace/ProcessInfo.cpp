#include "platform/ui/workspace/ProcessInfo.h"

#include "platform/core/base/TestReset.h"

#include <QFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

ProcessInfo& ProcessInfo::processInfo()
{
    static ProcessInfo* info = new ProcessInfo();
    return *info;
}

QString ProcessInfo::operatingSystemVersionString() const
{
    if (osOverride_)
        return *osOverride_;
    // QSysInfo reads os-release; the kernel release tells the rest.
    QString product = QSysInfo::prettyProductName();
    if (product.isEmpty() || product == QLatin1String("unknown"))
        product = QSysInfo::kernelType();
    const QString kernel = QSysInfo::kernelVersion();
    return kernel.isEmpty() ? product : product + QStringLiteral(" (kernel ") + kernel + QLatin1Char(')');
}

QString ProcessInfo::hostName() const
{
    if (hostOverride_)
        return *hostOverride_;
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

QString ProcessInfo::userName() const
{
    if (userOverride_)
        return *userOverride_;
    // The password database knows the login of the real user id; the
    // environment is only a fallback (containers without an entry).
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty())
            return value;
    }
    // Never empty: a greeting with no name at all reads worse than the id.
    return QString::number(::getuid());
}

void ProcessInfo::resetForTesting()
{
    osOverride_.reset();
    hostOverride_.reset();
    userOverride_.reset();
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { ProcessInfo::processInfo().resetForTesting(); });
}  // namespace

}  // namespace platform
