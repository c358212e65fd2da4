#pragma once

#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Turns a document dictionary into the bytes of the two file forms. Stateless;
// safe on any thread. The dictionary is archived as a mutable dictionary, as
// the original application's files hold it. When it cannot be archived (it
// holds a value no archive can carry), the answer is nothing, with the reason
// in *error and one log line: never empty bytes that could be saved over a
// good file.
class KQFileWriter {
public:
    static const QByteArray& plaintextStartMarker();  // "<PLAINTEXTDESCRIPTION_START>"
    static const QByteArray& plaintextEndMarker();    // "<PLAINTEXTDESCRIPTION_END>"

    // The older form (".kqdoc", ".kqoutline"): a typed-stream archive of the dictionary.
    [[nodiscard]] static std::optional<QByteArray> kqoutlineOrKqdocDataForDict(const platform::Dictionary& dict,
                                                                             QString* error = nullptr);
    // The current form (".kq2doc"): a keyed archive with the dictionary under
    // "documentDict", then the description between the two markers when one is
    // given. Marker texts inside the description are escaped, so it can never
    // be mistaken for the start of the description.
    [[nodiscard]] static std::optional<QByteArray> kq2docDataForDict(
        const platform::Dictionary& dict, const std::optional<QString>& plaintextRepresentation,
        QString* error = nullptr);
};
