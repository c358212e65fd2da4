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
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool openWithDesktop(const QString& url)
{
    // An argument vector, never a shell: the URL can't change what runs. The
    // opener inherits our standard channels (not pipes that close when this
    // tool exits and would kill an application it starts), and standard
    // input is the null device.
    const QByteArray program("xdg-open");
    const QByteArray argument = url.toUtf8();
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;

    // Openers usually hand the URL on and exit at once, telling by their
    // status whether that worked. Some wait for the application they started;
    // one still running after a while has started it, and is left running.
    for (int waited = 0; waited < 100; ++waited) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        usleep(100 * 1000);
    }
    return true;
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
