#pragma once

#include <memory>

namespace platform {
class Appearance;
}

// What the editor asks of its document window beyond a plain window: to
// follow the system's appearance.
class KQDocumentWindowService {
public:
    virtual ~KQDocumentWindowService() = default;
    virtual void setSystemAppearance(const std::shared_ptr<platform::Appearance>& appearance) = 0;
};
