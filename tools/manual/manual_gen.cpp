// Sets the user manual (res/manual/ulmar.md) as ulmar.pdf at build time:
//     ulmar_manual_gen --source res/manual/ulmar.md --out build/ulmar.pdf
// It needs no display: without a platform named it takes the offscreen one.

#include "graphics/manual_pdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* source = nullptr;
    const char* out = nullptr;
    const char* title = "Ulmar user manual";
    // Arguments are read as name-value pairs: an unknown name is skipped along with its value, and
    // a last name with no value after it is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--source"))
            source = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--title"))
            title = argv[i + 1];
    }
    if (!source || !out) {
        std::fprintf(stderr, "usage: %s --source MANUAL.md --out MANUAL.pdf [--title TEXT]\n", argv[0]);
        return 2;
    }
    // Must come before the QGuiApplication is made, since the platform is chosen when it is
    // constructed; a platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QFile text(QFile::decodeName(source));
    if (!text.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", source, qPrintable(text.errorString()));
        return 1;
    }
    // The manual's bytes and the title are decoded as UTF-8.
    const ManualPdfOutcome outcome =
        WriteManualPdf(QString::fromUtf8(text.readAll()), QString::fromUtf8(title), QFile::decodeName(out));
    if (!outcome.written) {
        std::fprintf(stderr, "%s: %s\n", out, qPrintable(outcome.error));
        return 1;
    }
    // Exit status is 0 here, 1 when reading or writing fails, and 2 for a usage error.
    std::printf("%s: %d pages\n", out, outcome.pages);
    return 0;
}
