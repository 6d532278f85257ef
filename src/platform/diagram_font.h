#pragma once

#include <QByteArray>

// Our own diagram font: the characters of the text and RTF diagrams (empty
// squares, pieces on both square colours, the frame), drawn from the board's
// piece shapes. It is installed beside the program with a fontconfig file that
// resolves the five chess face names to it, and registered by the editor itself.
constexpr const char* DiagramFontFamily = "Ulmar Diagram";

// The font file's bytes (res/fonts/UlmarDiagram.ttf).
QByteArray DiagramFontData();

// Makes the font known to this process whatever is installed; false when Qt refuses it.
bool RegisterDiagramFont();
