#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Escaping of text for RTF: the output is 7-bit ASCII. '\', '{' and '}' get
// a backslash; Latin-1 letters are written as \'hh; every other character as
// \uN (unsigned UTF-16 units, so two for a character outside the BMP) with no
// fallback characters (\uc0, written once per run).
class RTFText {
public:
    // Appends text[from, to); unicodeCountSet tells whether this run has
    // already written \uc0 and is set when it does. Surrogates pair up across
    // the ends of the stretch, so a run boundary inside a pair loses nothing.
    static void append(QByteArray& out, QStringView text, qsizetype from, qsizetype to, bool& unicodeCountSet);
    // The text escaped on its own, as in a table entry.
    static QByteArray escaped(QStringView text);
};

}  // namespace platform
