#pragma once

#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Turns a document dictionary into the bytes of the two file forms. Stateless;
// safe on any thread.
class KQFileWriter {
public:
    static const QByteArray& plaintextStartMarker();  // "<PLAINTEXTDESCRIPTION_START>"
    static const QByteArray& plaintextEndMarker();    // "<PLAINTEXTDESCRIPTION_END>"

    // The older form (".kqdoc", ".kqoutline"): a typed-stream archive of the dictionary.
    static QByteArray kqoutlineOrKqdocDataForDict(const platform::Dictionary& dict);
    // The current form (".kq2doc"): a keyed archive with the dictionary under
    // "documentDict", then the description between the two markers when one is
    // given. Marker texts inside the description are escaped, so it can never
    // be mistaken for the start of the description.
    static QByteArray kq2docDataForDict(const platform::Dictionary& dict,
                                        const std::optional<QString>& plaintextRepresentation);
};
