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
    // lists no aliases. A face installed is its own match; otherwise the alias
    // installed beside the program puts our font among the families to try.
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return ChessFaceFound::Missing;
    const QByteArray name = face.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    ChessFaceFound found = ChessFaceFound::Missing;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (QString::fromUtf8(reinterpret_cast<const char*>(family)) == QLatin1String(DiagramFontFamily))
            found = ChessFaceFound::AsDiagramFont;
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (QString::fromUtf8(reinterpret_cast<const char*>(family)).compare(face, Qt::CaseInsensitive) == 0)
                found = ChessFaceFound::Itself;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}
