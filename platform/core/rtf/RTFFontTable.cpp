/*
 * Numbers the faces of a document and writes them as its RTF font table. A font is first reduced
 * to a PostScript-style name, indexOf turns that name into a number, and rtf lists the names under
 * the same numbers. The table has to be written after the last call to indexOf, or late faces
 * would be missing from it.
 */
#include "platform/core/rtf/RTFFontTable.h"

#include "platform/core/rtf/RTFText.h"
#include "platform/core/text/Font.h"

#include <QSet>

namespace platform {

int RTFFontTable::indexOf(const QString& postScriptName)
{
    const auto it = indices_.constFind(postScriptName);
    if (it != indices_.constEnd())
        return it.value();
    // The number is the name's position in names_, so the list and the hash must grow together and
    // keep their order.
    const int index = static_cast<int>(names_.size());
    names_.append(postScriptName);
    indices_.insert(postScriptName, index);
    return index;
}

QString RTFFontTable::postScriptName(const Font& font)
{
    static const QSet<QString> styleWords = {
        QStringLiteral("Regular"),  QStringLiteral("Roman"),      QStringLiteral("Book"),
        QStringLiteral("Bold"),     QStringLiteral("Italic"),     QStringLiteral("Oblique"),
        QStringLiteral("Light"),    QStringLiteral("Thin"),       QStringLiteral("UltraLight"),
        QStringLiteral("Medium"),   QStringLiteral("Semibold"),   QStringLiteral("SemiBold"),
        QStringLiteral("Demi"),     QStringLiteral("DemiBold"),   QStringLiteral("Heavy"),
        QStringLiteral("Black"),    QStringLiteral("Condensed"),  QStringLiteral("Narrow"),
    };
    const QString name = font.fontName().trimmed();
    if (!name.contains(u' '))
        return name;
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    qsizetype familyEnd = words.size();
    // Takes style words off the end but leaves at least one word for the family: "Helvetica Neue
    // Bold Italic" stops at 2 and gives "HelveticaNeue-BoldItalic", while "Light Italic" stops at
    // 1 and gives "Light-Italic".
    while (familyEnd > 1 && styleWords.contains(words[familyEnd - 1]))
        --familyEnd;
    const QString family = words.mid(0, familyEnd).join(QString());
    const QString style = words.mid(familyEnd).join(QString());
    return style.isEmpty() ? family : family + u'-' + style;
}

QByteArray RTFFontTable::familyKeyword(const QString& name)
{
    // Only the classic families get a specific keyword; readers look faces up
    // by name, the keyword is a hint.
    if ((name.startsWith(u"Helvetica") && !name.startsWith(u"HelveticaNeue")) || name.startsWith(u"Arial"))
        return "\\fswiss";
    if (name.startsWith(u"Times"))
        return "\\froman";
    if (name.startsWith(u"Courier"))
        return "\\fmodern";
    return "\\fnil";
}

QByteArray RTFFontTable::rtf() const
{
    QByteArray out = "{\\fonttbl";
    for (int i = 0; i < names_.size(); ++i) {
        // The space ends the \fcharset0 control word, so the name cannot run into it.
        out += "\\f" + QByteArray::number(i) + familyKeyword(names_[i]) + "\\fcharset0 ";
        // A name is text like any other; ';' would end the entry early.
        out += RTFText::escaped(QString(names_[i]).remove(u';'));
        out += ';';
    }
    out += '}';
    return out;
}

}  // namespace platform
