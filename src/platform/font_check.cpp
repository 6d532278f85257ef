#include "platform/font_check.h"

#include <QFontDatabase>
#include <QStringList>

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
