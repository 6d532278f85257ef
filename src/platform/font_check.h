#pragma once

#include <QString>

// Whether a font family is installed (the chess fonts are checked at start-up).
bool IsFontInstalled(const QString& family);

// Where a chess face of the preferences comes from on this system: a font of that
// name, our diagram font by the fontconfig alias installed beside the program, or
// nothing (fontconfig would give some text face).
enum class ChessFaceFound { Itself, AsDiagramFont, Missing };
ChessFaceFound FindChessFace(const QString& face);
