/*
 * Handles clicks on links and marks the URLs found in the text. A click goes to the delegate first
 * and reaches the opener only if the delegate does not take it. Detection widens the given range
 * to whole paragraphs, asks the detector for matches there and adds the link attribute inside one
 * editing pass on the storage.
 */
#include "platform/ui/text/TextView.h"

#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/LinkDetector.h"
#include "platform/ui/text/TextCharacters.h"
#include "platform/ui/text/TextLinkOpener.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextViewDelegate.h"

#include <algorithm>

namespace platform {

using TextCharacters::isLineSeparator;

// ---- links ----

void TextView::clickedOnLink_atIndex(const Value& link, qint64 characterIndex)
{
    if (auto d = delegate(); d && d->textView_clickedOnLink_atIndex(this, link, characterIndex))
        return;
    // A value that holds no Url is parsed from its string; if that fails too, the click does
    // nothing.
    if (const Url* url = link.url())
        TextLinkOpener::openURL(*url);
    else if (const auto parsed = Url::URLWithString(link.string()))
        TextLinkOpener::openURL(*parsed);
}

void TextView::checkTextInDocument(const ObjectPtr&)
{
    if (linkDetection_)
        detectLinks(Range{0, textStorage_->length()});
}

void TextView::detectLinks(Range range)
{
    const QString& s = textStorage_->string();
    // Whole paragraphs, so a URL the range cuts is seen entire.
    qint64 start = std::clamp<qint64>(range.location, 0, s.size());
    qint64 end = std::clamp<qint64>(range.max(), start, s.size());
    // With "a\nsee x.org\nb" and the range {4, 1}, start drops to 2 and end rises to 11, so {2, 9}
    // is searched.
    while (start > 0 && !isLineSeparator(s[start - 1]))
        --start;
    while (end < s.size() && !isLineSeparator(s[end]))
        ++end;
    const auto links = LinkDetector::linksInString(s, Range{start, end - start});
    if (links.empty())
        return;
    textStorage_->beginEditing();
    for (const auto& link : links) {
        bool linked = false;
        textStorage_->attributedString().enumerateAttribute(NSLinkAttributeName, link.range,
                                                            [&](const Value& v, Range, bool* stop) {
                                                                // A single non-null value within the match keeps the
                                                                // whole match as it is, so existing links are not
                                                                // overwritten.
                                                                if (!v.isNull())
                                                                    linked = *stop = true;
                                                            });
        if (!linked)
            textStorage_->addAttribute(NSLinkAttributeName, link.url, link.range);
    }
    textStorage_->endEditing();
    setNeedsDisplay(true);
}

}  // namespace platform
