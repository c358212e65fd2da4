// libFuzzer target: arbitrary text (split into lines as the paste and the
// share paths split it) into the plain-text import. The three answers have
// one entry per line, levels are never negative.
#include "documents/KQPlaintextImporter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Array lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.append(Value(line));
    const Array texts = KQPlaintextImporter::itemTextsFromPlainTextStrings(lines);
    const Array levels = KQPlaintextImporter::itemLevelsFromPlainTextStrings(lines);
    const Array checked = KQPlaintextImporter::itemCheckedFromPlainTextStrings(lines);
    if (texts.size() != lines.size() || levels.size() != lines.size() || checked.size() != lines.size())
        std::abort();
    for (const Value& level : levels)
        if (level.integerValue() < 0)
            std::abort();
    for (const Value& line : lines)
        if (KQPlaintextImporter::indentationWidth(line.string()) < 0)
            std::abort();
    return 0;
}
