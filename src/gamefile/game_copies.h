#pragma once

#include "notation/pgn_writer.h"
#include "rules/board.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class Clipboard;
class FileLauncher;
class Reporter;
class SGridFrame;

// Where the copy commands send their text: the clipboard, or a file shown in
// the user's text viewer.
struct CopyTargets {
    Clipboard& clipboard;
    Reporter& reporter;
    FileLauncher& launcher;
    std::filesystem::path temporaryFolder;
    std::string fileViewer; // setting "FileViewer"
    // Game text as the desktop reads it (the collection's encoding made the system's); unchanged when empty.
    std::function<std::string(const std::string&)> toSystemText;
    // The files made for the viewer are noted here, for the program to remove when it ends.
    std::vector<std::filesystem::path>* viewerFiles = nullptr;
    // The user's letters of the pieces, for the diagrams.
    std::string pieceInitials = std::string(DefaultPieceInitials);

    std::string SystemText(const std::string& text) const { return toSystemText ? toSystemText(text) : text; }
};

// The position at the current node as an ASCII diagram on the clipboard.
void GetASCII(const SGridFrame& game, CopyTargets& targets);

// The board as an RTF document of one centred diagram in the chess font.
std::string WriteGridRTF(const Board& board, bool reversed, int chessFontType);
// That document on the clipboard.
void CmGridRTF(const Board& board, bool reversed, int chessFontType, CopyTargets& targets);

// The FEN of the current node into `text`, and with toClipboard onto the clipboard.
void GetFEN(const SGridFrame& game, bool toClipboard, std::string& text, CopyTargets& targets);

// The game as PGN with the options, on the clipboard or (preview) in the viewer.
// False when the user stopped at the warning or nothing could be delivered.
bool GetPGN(const SGridFrame& game, const PGNExportOptions& options, CopyTargets& targets);

// The game as ECH on the clipboard and in the viewer.
void GetECH(const SGridFrame& game, bool isCurrentGame, CopyTargets& targets);

// Writes text to a new file of a unique name "<prefix>XXXXXX<suffix>" in the
// folder, made exclusively; empty after reporting a failure.
std::filesystem::path WriteTemporaryText(const std::string& text, const std::filesystem::path& folder,
                                         const std::string& prefix, const std::string& suffix,
                                         const std::string& createCaption, const std::string& writeCaption,
                                         Reporter& reporter);
