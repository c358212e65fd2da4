// kelquor-preview: writes the styled-text preview of a Kelquor document as RTF.
//
//   kelquor-preview FILE [-o OUT.rtf]
//
// Without -o the RTF goes to standard output. A file that can't be previewed
// exits with status 1 and a message on standard error; no output file is
// left behind.
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Url.h"
#include "quicklook/KQQuickLookGenerator.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// Returns 2, so a wrong command line can be told from a file or write failure, which ends with 1.
// main() passes the value on with "return usage()", except for --help, which drops it and exits
// with 0.
int usage()
{
    std::fputs("usage: kelquor-preview FILE [-o OUT.rtf]\n", stderr);
    return 2;
}

void fail(const QString& message)
{
    std::fprintf(stderr, "kelquor-preview: %s\n", message.toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString input;
    QString output;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-o")) {
            // Steps onto the option's value, so the loop doesn't take it for the input: in
            // "a.kq2doc -o b.rtf", i goes from 1 to 2 here and the loop ends. An -o with nothing
            // after it, or a second one once output is set, is a usage error.
            if (++i >= args.size() || !output.isEmpty())
                return usage();
            output = args.at(i);
        } else if (args.at(i) == QLatin1String("-h") || args.at(i) == QLatin1String("--help")) {
            usage();
            return 0;
        } else if (input.isEmpty()) {
            input = args.at(i);
        } else {
            return usage();
        }
    }
    if (input.isEmpty())
        return usage();

    const QString extension = platform::path::pathExtension(input);
    if (extension != QLatin1String("kq2doc") && extension != QLatin1String("kqdoc")
        && extension != QLatin1String("kqoutline")) {
        fail(QStringLiteral("“%1” is no Kelquor document (.kq2doc, .kqdoc or .kqoutline)").arg(input));
        return 1;
    }
    // False for a directory as well as for a missing path. Tested here because the generator
    // answers every failure with the same empty result, which could not name this cause.
    if (!QFileInfo(input).isFile()) {
        fail(QStringLiteral("“%1” can't be read").arg(input));
        return 1;
    }

    const auto rtf = KQQuickLookGenerator::generatePreviewForPath(QFileInfo(input).absoluteFilePath());
    if (!rtf) {
        fail(QStringLiteral("“%1” can't be previewed: the file is damaged or no Kelquor document").arg(input));
        return 1;
    }

    if (output.isEmpty()) {
        // The flush belongs to the test: fwrite may only fill the buffer, and a full disk would
        // then show after the status was chosen.
        if (std::fwrite(rtf->constData(), 1, static_cast<size_t>(rtf->size()), stdout) != static_cast<size_t>(rtf->size())
            || std::fflush(stdout) != 0) {
            fail(QStringLiteral("the preview could not be written"));
            return 1;
        }
        return 0;
    }
    QString error;
    if (!platform::FileSystem::writeFileAtomically(output, *rtf, &error)) {
        fail(error);
        return 1;
    }
    return 0;
}
