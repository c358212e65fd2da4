// kelquor-share: sends text (or web links) to Kelquor as a new outline.
//
//   kelquor-share [--print] [--url URL]... [TEXT...]
//
// Each TEXT argument is one line; without TEXT and without --url the text is
// read from standard input. --url adds a web link (http or https only), one
// item per link. --print writes the URL instead of opening it.
#include "platform/core/base/Strings.h"
#include "share-extension/ShareViewController.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cstdio>

namespace {

bool openWithDesktop(const QString& url)
{
    // An argument vector, never a shell: the URL can't change what runs.
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({url});
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.start();
    if (!opener.waitForStarted(10000))
        return false;
    opener.waitForFinished(30000);
    return opener.exitStatus() == QProcess::NormalExit && opener.exitCode() == 0;
}

int usage()
{
    std::fputs("usage: kelquor-share [--print] [--url URL]... [TEXT...]\n", stderr);
    return 2;
}

void fail(const QString& message)
{
    std::fprintf(stderr, "kelquor-share: %s\n", message.toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    bool printOnly = false;
    QList<QByteArray> links;
    QStringList texts;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--print")) {
            printOnly = true;
        } else if (!optionsEnded && arg == QLatin1String("--url")) {
            if (++i >= args.size())
                return usage();
            links.append(args.at(i).toUtf8());
        } else if (!optionsEnded && (arg == QLatin1String("-h") || arg == QLatin1String("--help"))) {
            usage();
            return 0;
        } else if (!optionsEnded && arg.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            texts.append(arg);
        }
    }

    std::optional<QString> content;
    if (!texts.isEmpty()) {
        content = texts.join(QLatin1Char('\n'));
    } else if (links.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            fail(QStringLiteral("cannot read standard input"));
            return 1;
        }
        const auto decoded = platform::strings::decodeUtf8(in.readAll());
        if (!decoded) {
            fail(QStringLiteral("the text is not valid UTF-8"));
            return 1;
        }
        QString text = *decoded;
        // The final line break of a file or a pipe ends the last line; it starts no new item.
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        else if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        content = text;
    }

    QString printed;
    ShareViewController controller([&](const QString& url) {
        if (printOnly) {
            printed = url;
            return true;
        }
        return openWithDesktop(url);
    });
    controller.loadView(content, links);

    switch (controller.send()) {
    case ShareViewController::SendResult::Sent:
        if (printOnly)
            std::printf("%s\n", printed.toUtf8().constData());
        return 0;
    case ShareViewController::SendResult::NothingToSend:
        fail(ShareViewController::placeholderText());
        return 1;
    case ShareViewController::SendResult::OpenFailed:
        fail(QStringLiteral("Kelquor could not be opened for the shared text"));
        return 1;
    }
    return 1;
}
