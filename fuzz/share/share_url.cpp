// libFuzzer target: the share tool's URL builder and link reading. The URL it
// builds for any text is a valid URL (once the letters outside ASCII, which
// it keeps as they are, are escaped the way the desktop sends them) and
// carries every line back unchanged; whatever it takes as a link is an http
// or https URL with a host.
#include "share-extension/ShareViewController.h"

#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Strings.h"
#include "platform/core/base/Url.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    const QString url = ShareViewController::urlStringForText(text);
    static const platform::CharacterSet ascii([](char32_t c) { return c < 0x80; });
    if (!platform::Url::URLWithString(platform::strings::percentEncoded(url, ascii)))
        std::abort();
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].endsWith(QLatin1Char('\r')))
            lines[i].chop(1);
    // The action, then one "itemTextN=…" per line, in order.
    const QStringList fields = url.mid(url.indexOf(QLatin1Char('?')) + 1).split(QLatin1Char('&'));
    if (fields.size() != lines.size() + 1)
        std::abort();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString prefix = QStringLiteral("itemText%1=").arg(i);
        const QString& field = fields[i + 1];
        if (!field.startsWith(prefix) || platform::strings::percentDecoded(field.mid(prefix.size())) != lines[i])
            std::abort();
    }

    ShareViewController share([](const QString&) { return true; });
    share.loadView(std::nullopt, {bytes});
    if (share.hasContent()) {
        const auto link = platform::Url::URLWithString(share.text());
        if (!link || link->host().isEmpty()
            || (link->scheme() != QLatin1String("http") && link->scheme() != QLatin1String("https")))
            std::abort();
    }
    return 0;
}
