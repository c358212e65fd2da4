/*
 * Ends a failed assertion by throwing or by logging and aborting, as the atomic flag says at that
 * moment; neither way returns, as the header's noreturn promises.
 */
#include "platform/core/base/Assert.h"

#include "platform/core/base/Log.h"

#include <atomic>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<bool> throwing{false};
}

void setAssertionsThrow(bool t)
{
    throwing.store(t);
}

void assertionFailed(const char* description, const char* file, int line)
{
    const QString text = QString::fromUtf8(description);
    if (throwing.load())
        throw AssertionFailure(text);
    log(QStringLiteral("Assertion failed: %1 (%2:%3)").arg(text, QString::fromUtf8(file)).arg(line));
    std::abort();
}

}  // namespace platform
