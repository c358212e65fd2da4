/*
 * Turns lines of text into outline data in three separate passes over the same raw lines. One pass
 * strips list markers from the text, one derives levels from leading white space, and one looks
 * for check marks. The level and check passes need the unstripped lines, because stripping can
 * remove the indentation and marks they read.
 */
#include "documents/KQPlaintextImporter.h"

#include "platform/core/base/Strings.h"

#include <map>

using platform::Array;
using platform::CharacterSet;
namespace strings = platform::strings;

namespace {

// Tried in this order; two entries stand twice on purpose, and each
// occurrence is tried again on what the earlier ones left.
const QStringList& listMarkers()
{
    static const QStringList markers = {
        QStringLiteral("-"),
        QStringLiteral("\u2043"),
        QStringLiteral("\u2022"),
        QStringLiteral("\u25E6"),
        QStringLiteral("\u25E6"),
        QStringLiteral("\u30FB"),
        QStringLiteral("*"),
        QStringLiteral("\u00B0"),
        QStringLiteral("[ ]"),
        QStringLiteral("[x]"),
        QStringLiteral("[]"),
        QStringLiteral("\u2713"),
        QStringLiteral("\u2714"),
        QStringLiteral("\u2714\uFE0F"),
        QStringLiteral("\u2611\uFE0F"),
        QStringLiteral("\u2705"),
        QStringLiteral("[x]"),
    };
    return markers;
}

const QStringList& checkMarks()
{
    static const QStringList marks = {
        QStringLiteral("\u2713"),       QStringLiteral("\u2714"), QStringLiteral("\u2714\uFE0F"),
        QStringLiteral("\u2611\uFE0F"), QStringLiteral("\u2705"), QStringLiteral("[x]"),
    };
    return marks;
}

QString trimmed(const QString& s)
{
    return strings::trimming(s, CharacterSet::whitespace());
}

QString trimmedAtEnd(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && CharacterSet::whitespace().contains(s.at(end - 1).unicode()))
        --end;
    return s.left(end);
}

// Peels markers off in list order, so "- [x] Milk" loses "-" first, then "[x]", and ends as
// "Milk". A line on which no marker matches keeps its outer white space.
QString itemText(const QString& line)
{
    QString t = line;
    for (const QString& marker : listMarkers()) {
        const QString s = trimmed(t);
        const bool prefix = s.startsWith(marker);
        const bool suffix = s.endsWith(marker);
        if (prefix) {
            const qsizetype at = t.indexOf(marker);
            t = trimmed(t.mid(at + marker.size()));
        }
        // The suffix test was made before the prefix was cut. For a line that is just "-", the
        // text is already empty here and indexOf finds nothing, hence the check on the position.
        if (suffix) {
            const qsizetype at = t.indexOf(marker);
            if (at > 0)
                t = trimmedAtEnd(t.left(at));
        }
    }
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

}  // namespace

int KQPlaintextImporter::indentationWidth(const QString& line)
{
    int width = 0;
    while (width < line.size() && CharacterSet::whitespace().contains(line.at(width).unicode()))
        ++width;
    // Blank lines count as unindented, whatever white space they hold.
    return width == line.size() ? 0 : width;
}

Array KQPlaintextImporter::itemTextsFromPlainTextStrings(const Array& lines)
{
    Array texts;
    texts.reserve(lines.size());
    for (const platform::Value& line : lines)
        texts.append(itemText(line.string()));
    return texts;
}

// A width keeps the level it got when first seen. Widths 0, 4, 8, 2 give levels 0, 1, 2, 1; a
// later 8 is level 2 again, even straight after a line of level 0.
Array KQPlaintextImporter::itemLevelsFromPlainTextStrings(const Array& lines)
{
    Array levels;
    levels.reserve(lines.size());
    std::map<int, int> levelForWidth;
    // Starting both at -1 makes the first line level 0, however far it is indented.
    int previousWidth = -1;
    int previousLevel = -1;
    for (const platform::Value& line : lines) {
        const int width = indentationWidth(line.string());
        int level;
        if (const auto known = levelForWidth.find(width); known != levelForWidth.end()) {
            level = known->second;
        } else {
            if (width > previousWidth) {
                level = previousLevel + 1;
            } else {
                // A new, smaller width goes one level below the nearest narrower width known. The
                // test for begin() keeps std::prev off the start of the map.
                const auto above = levelForWidth.lower_bound(width);  // first width >= this one
                level = above == levelForWidth.begin() ? 0 : std::prev(above)->second + 1;
            }
            levelForWidth[width] = level;
        }
        levels.append(level);
        previousWidth = width;
        previousLevel = level;
    }
    return levels;
}

Array KQPlaintextImporter::itemCheckedFromPlainTextStrings(const Array& lines)
{
    Array checks;
    checks.reserve(lines.size());
    for (const platform::Value& line : lines) {
        const QString text = line.string();
        bool checked = false;
        // A mark counts anywhere in the line, not just at its start.
        for (const QString& mark : checkMarks())
            checked = checked || text.contains(mark);
        checks.append(checked);
    }
    return checks;
}
