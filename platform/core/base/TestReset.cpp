#include "platform/core/base/TestReset.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

// Registration happens during static initialisation, in whatever order the
// owners' files are initialised; a function-local list exists before the first.
struct Hooks {
    std::mutex mutex;
    std::vector<TestReset::Hook> list;
};

Hooks& hooks()
{
    static Hooks h;
    return h;
}

}  // namespace

bool TestReset::add(Hook hook)
{
    std::lock_guard lock(hooks().mutex);
    hooks().list.push_back(hook);
    return true;
}

void TestReset::runAll()
{
    std::vector<Hook> list;
    {
        std::lock_guard lock(hooks().mutex);
        list = hooks().list;
    }
    for (Hook hook : list)
        hook();
}

}  // namespace platform
