#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace platform {

// Thrown by a failing KQ_ASSERT when assertions are in throwing mode (tests).
class AssertionFailure : public std::runtime_error {
public:
    explicit AssertionFailure(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description)
    {
    }
    const QString& description() const { return description_; }

private:
    QString description_;
};

[[noreturn]] void assertionFailed(const char* description, const char* file, int line);
// Off (the default): a failed assertion logs and aborts. On: it throws AssertionFailure.
void setAssertionsThrow(bool throwing);

}  // namespace platform

#define KQ_ASSERT(cond, description)                                           \
    do {                                                                       \
        if (!(cond))                                                           \
            ::platform::assertionFailed((description), __FILE__, __LINE__);    \
    } while (false)
