#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace platform {

// The run table of an archived attributed string ("NSAttributeInfo"): for each
// run in text order its length in UTF-16 units and the index of its attribute
// dictionary, each as an unsigned integer written seven bits at a time, least
// significant group first, the high bit set on every byte but the last.
class AttributeRunTable {
public:
    struct Run {
        quint64 length = 0;
        quint64 dictionary = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };

    static QByteArray encode(const std::vector<Run>& runs);
    // Nothing for a truncated table or a number beyond 64 bits.
    static std::optional<std::vector<Run>> decode(const QByteArray& bytes, QString* error = nullptr);
};

}  // namespace platform
