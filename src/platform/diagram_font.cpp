#include "platform/diagram_font.h"

#include <QFontDatabase>

bool RegisterDiagramFont()
{
    // Registered once per process: a second call would only add a second copy.
    static const int id = QFontDatabase::addApplicationFontFromData(DiagramFontData());
    return id >= 0;
}
