#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The mark XS[] of the current game moves with the current game: a save gives it
// to the header of the game now current and takes it from the one the file
// marked, and copies the rest of both games as the file has them.

// One change of a kept text: text[at, resume) gives way to `insert`.
struct KeptTextEdit {
    std::size_t at, resume;
    std::string insert;
};

// The changes, in order, that give the ECH header text[from, to) the mark
// (`isCurrent`) or take it away, with the file's line ends; none when it is as
// asked. The mark goes where the writer puts it, before XC[], else behind the
// last property; only properties the reader reads count, so a note of the
// header is never changed.
std::vector<KeptTextEdit> CurrentMarkEdits(std::string_view text, std::size_t from, std::size_t to, bool isCurrent,
                                           std::string_view lineEnd);
