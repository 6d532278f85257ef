#pragma once

#include <QString>

// Whether a font family is installed (the chess fonts are checked at start-up).
bool IsFontInstalled(const QString& family);
