#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {

class AttributedString;

// Writes an attributed string as RTF shaped the way the original platform's
// text system writes it: the "\cocoartf" header, a font table by PostScript
// names, the colour table and its expanded twin, a paragraph definition per
// change of paragraph style, then the runs with only the controls that change
// (font and size in half points, bold and italic from the font's traits,
// underline, strikethrough, colours, links). The output is 7-bit ASCII.
//
// Runs without a font are written in Helvetica 12, the platform's default.
// No document-level controls (paper, margins, view size) are written; the
// callers pass no document attributes.
class RTFWriter {
public:
    // RTFFromRange:documentAttributes:. The range is clipped to the string.
    static QByteArray RTFFromRange(const AttributedString& string, Range range,
                                   const Dictionary& documentAttributes = {});
    // The whole string.
    static QByteArray RTFFromAttributedString(const AttributedString& string);
    // Writes the whole string to a device; false with an error text when the
    // device does not take all of it.
    static bool writeToDevice(const AttributedString& string, QIODevice& device, QString* error = nullptr);
};

}  // namespace platform
