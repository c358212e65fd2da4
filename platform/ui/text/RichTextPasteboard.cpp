/*
 * Puts text on a pasteboard as RTF plus a plain string, and hands rich text back from a copy kept
 * in memory. write records the text with the pasteboard and its change count, and readRich returns
 * that copy only while both still match. readPlain needs no such record.
 */
#include "platform/ui/text/RichTextPasteboard.h"

#include "platform/core/base/TestReset.h"
#include "platform/core/rtf/RTFWriter.h"
#include "platform/ui/pasteboard/Pasteboard.h"

namespace platform {

namespace {

// The last rich text written, with the pasteboard state it belongs to.
struct Written {
    // Only compared, never dereferenced. Null until the first rich write, so it matches no
    // pasteboard.
    const Pasteboard* pasteboard = nullptr;
    long changeCount = -1;
    AttributedString text;
};

Written& lastWritten()
{
    static Written w;
    return w;
}

[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { lastWritten() = Written{}; });

}  // namespace

bool RichTextPasteboard::write(Pasteboard& pasteboard, const AttributedString& text, bool rich)
{
    pasteboard.clearContents();
    bool ok = true;
    if (rich)
        ok = pasteboard.setData_forType(RTFWriter::RTFFromAttributedString(text), PasteboardType::RTF);
    // setString_forType stands left of && so that the plain string is written even when the RTF
    // failed.
    ok = pasteboard.setString_forType(text.string(), PasteboardType::String) && ok;
    // The count is read after both writes, so it describes the finished contents.
    if (rich)
        lastWritten() = Written{&pasteboard, pasteboard.changeCount(), text};
    return ok;
}

std::optional<AttributedString> RichTextPasteboard::readRich(Pasteboard& pasteboard)
{
    const Written& w = lastWritten();
    if (w.pasteboard != &pasteboard || w.changeCount != pasteboard.changeCount())
        return std::nullopt;
    // Items written later without clearing would change the text under us.
    if (!pasteboard.types().contains(PasteboardType::RTF) ||
        pasteboard.stringForType(PasteboardType::String) != w.text.string())
        return std::nullopt;
    return w.text;
}

std::optional<QString> RichTextPasteboard::readPlain(Pasteboard& pasteboard)
{
    // The first item that has a string wins.
    for (const auto& item : pasteboard.pasteboardItems())
        if (auto s = item->stringForType(PasteboardType::String))
            return s;
    return std::nullopt;
}

}  // namespace platform
