#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

class Font;

// The font table of an RTF document: one entry per face, by PostScript-style
// name, numbered from 0 in order of first use.
class RTFFontTable {
public:
    // The number of the face, adding it when new.
    int indexOf(const QString& postScriptName);
    bool isEmpty() const { return names_.isEmpty(); }

    // "{\fonttbl\f0\fswiss\fcharset0 Helvetica;...}"
    QByteArray rtf() const;

    // The PostScript-style name of a font: its name when it has no spaces
    // ("HelveticaNeue-Bold"), else the family words joined and the style
    // words after a hyphen ("Helvetica Neue Bold" gives "HelveticaNeue-Bold").
    static QString postScriptName(const Font& font);
    // The family keyword for a face: \fswiss, \froman, \fmodern or \fnil.
    static QByteArray familyKeyword(const QString& postScriptName);

private:
    QStringList names_;
    QHash<QString, int> indices_;
};

}  // namespace platform
