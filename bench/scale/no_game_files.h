#pragma once

#include <filesystem>

namespace scale_bench {

// Opens large files that hold no game, each made in the folder, opened once in
// a child process of its own and removed again: a sparse file of zero bytes
// (2 GB), a file of 0xFF bytes (1 GB), a text of random words (300 MB), and the
// same text behind one tag pair, which is read as one game. Prints, one a line,
// each open's time (wall and processor), the rise of its peak against the
// file's size, and what it gave (the games loaded, 0 when the file was refused)
// and said (the boxes).
void MeasureFilesWithoutGames(const std::filesystem::path& folder);

} // namespace scale_bench
