#include "share-extension/ShareViewController.h"

#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Strings.h"
#include "platform/core/base/Url.h"

ShareViewController::ShareViewController(std::function<bool(const QString&)> openURL)
    : openURL_(std::move(openURL))
{
}

QString ShareViewController::placeholderText()
{
    return platform::localized("No text found to import.");
}

void ShareViewController::loadView(const std::optional<QString>& contentText, const QList<QByteArray>& attachmentItems)
{
    if (contentText) {
        text_ = *contentText;
        return;
    }
    text_ = placeholderText();
    for (const QByteArray& item : attachmentItems)
        appendLinkItem(item);
}

namespace {

// A web link as a browser hands it over may hold non-ASCII characters (an
// accented path, an international domain name); those go as UTF-8 escapes,
// the way the browser sends them.
std::optional<platform::Url> linkFrom(const QByteArray& item)
{
    const QString text = QString::fromUtf8(item);
    if (auto url = platform::Url::URLWithString(text))
        return url;
    static const platform::CharacterSet ascii([](char32_t c) { return c < 0x80; });
    return platform::Url::URLWithString(platform::strings::percentEncoded(text, ascii));
}

}  // namespace

void ShareViewController::appendLinkItem(const QByteArray& item)
{
    const auto url = linkFrom(item);
    if (!url)
        return;
    const QString scheme = url->scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    // "http:page" or "https:///x" leads nowhere: a web link names a host.
    if (url->host().isEmpty())
        return;
    if (text_ == placeholderText())
        text_.clear();
    // Each link on a line of its own, so several links become several items.
    if (!text_.isEmpty() && !text_.endsWith(QLatin1Char('\n')))
        text_ += QLatin1Char('\n');
    text_ += url->absoluteString();
}

bool ShareViewController::hasContent() const
{
    return !text_.isEmpty() && text_ != placeholderText();
}

ShareViewController::SendResult ShareViewController::send()
{
    if (!hasContent())
        return SendResult::NothingToSend;
    if (!openURL_ || !openURL_(urlStringForText(text_)))
        return SendResult::OpenFailed;
    return SendResult::Sent;
}

QString ShareViewController::urlStringForText(const QString& text)
{
    QString query;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')) && i + 1 < lines.size())
            line.chop(1);
        query += platform::format(QStringLiteral("&itemText%i=%@"), i,
                                  platform::strings::percentEncoded(line, platform::CharacterSet::alphanumeric()));
    }
    return platform::format(QStringLiteral("kqoutline://?action=createDocFromURLData%@"), query);
}
