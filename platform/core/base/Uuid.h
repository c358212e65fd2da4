#pragma once

#include <QString>
#include <functional>

namespace platform {

// UUID strings in the 36-character upper-case form (8-4-4-4-12).
class Uuid {
public:
    static QString generate();

    // Tests replace the source to get deterministic strings; an empty function
    // restores random UUIDs.
    static void setSource(std::function<QString()> source);
    // A source answering "00000000-0000-0000-0000-000000000001", "...0002", ...
    static std::function<QString()> sequentialSource();
};

}  // namespace platform
