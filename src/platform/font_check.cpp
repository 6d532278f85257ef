#include "platform/font_check.h"

#include "platform/diagram_font.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <algorithm>

bool IsFontInstalled(const QString& family)
{
    const QStringList families = QFontDatabase::families();
    // Fontconfig may name a family with its foundry: "Chess Alpha [vendor]".
    return std::any_of(families.begin(), families.end(), [&family](const QString& installed) {
        return installed.compare(family, Qt::CaseInsensitive) == 0 ||
               installed.startsWith(family + " [", Qt::CaseInsensitive);
    });
}

ChessFaceFound FindChessFace(const QString& face)
{
    // Asked of fontconfig itself: Qt keeps its own answers once given, and it
    // lists no aliases. The fonts Qt was given in this process are in the match.
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return ChessFaceFound::Missing;
    const QByteArray name = face.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    ChessFaceFound found = ChessFaceFound::Missing;
    FcChar8* family = nullptr;
    for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(family));
        if (matched.compare(face, Qt::CaseInsensitive) == 0) {
            found = ChessFaceFound::Itself;
            break;
        }
        if (matched == QLatin1String(DiagramFontFamily))
            found = ChessFaceFound::AsDiagramFont;
    }
    if (match)
        FcPatternDestroy(match);
    return found;
}
