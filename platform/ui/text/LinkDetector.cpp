/*
 * Scans a stretch of text with one regular expression, trims each match and turns it into a URL
 * with its place in the full text. Which group of the pattern matched decides whether a scheme is
 * put in front.
 */
#include "platform/ui/text/LinkDetector.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

const QRegularExpression& linkPattern()
{
    // Group 1: scheme URLs; 2: www. addresses; 3: e-mail addresses.
    static const QRegularExpression pattern(
        QStringLiteral(R"((\b(?:https?|ftp|file)://[^\s<>"]+|\bmailto:[^\s<>"]+)|)"
                       R"((\bwww\.[^\s<>"]+\.[^\s<>"]+)|)"
                       R"((\b[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}\b))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Drops trailing punctuation and unbalanced closing brackets.
qint64 trimmedLength(QStringView candidate)
{
    qint64 n = candidate.size();
    while (n > 0) {
        const QChar c = candidate[n - 1];
        // Each round looks at the new last character, so mixed endings come off one by one:
        // "page_(a))." loses the full stop, then one bracket as 1 opening is fewer than 2 closing,
        // and stays "page_(a)".
        if (QStringLiteral(".,;:!?'\"").contains(c)) {
            --n;
            continue;
        }
        if (c == u')' || c == u']') {
            const QChar open = c == u')' ? u'(' : u'[';
            const QStringView body = candidate.first(n);
            if (body.count(open) < body.count(c)) {
                --n;
                continue;
            }
        }
        break;
    }
    return n;
}

}  // namespace

std::vector<LinkDetector::Link> LinkDetector::linksInString(const QString& text, Range inRange)
{
    std::vector<Link> links;
    const qint64 from = std::clamp<qint64>(inRange.location, 0, text.size());
    const qint64 to = std::clamp<qint64>(inRange.max(), from, text.size());
    // The pattern sees a copy of the slice, so offsets count from from: a match at 4 in a range
    // starting at 10 is reported at 14.
    auto it = linkPattern().globalMatch(text.mid(from, to - from));
    while (it.hasNext()) {
        const auto match = it.next();
        const QString found = match.captured(0);
        const qint64 length = trimmedLength(found);
        if (length == 0)
            continue;
        const QString written = found.left(length);
        QString address = written;
        if (!match.captured(2).isEmpty())
            address = QStringLiteral("http://") + written;
        else if (!match.captured(3).isEmpty())
            address = QStringLiteral("mailto:") + written;
        // The range covers the text as written, without an added scheme. An address that does not
        // parse as a URL is left out.
        if (const auto url = Url::URLWithString(address))
            links.push_back(Link{Range{from + match.capturedStart(0), length}, *url});
    }
    return links;
}

}  // namespace platform
