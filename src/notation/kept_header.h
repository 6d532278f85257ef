#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class SGridFrame;

// A game's header as a file holds it, renewed for a save that copies the rest of
// the game from the file: the writer's tags and marks, with what of the file's
// header the writer does not make. Written with the file's line ends.

// One property of a kept ECH header: its name, and where it stands from its
// name to behind its ']'.
struct KeptECHProperty {
    std::string name;
    std::size_t start, end;
};

// The properties of the ECH header text[from, to) that its reader reads, by the
// reader's own rules for where a value ends. A root position the reader refuses
// stops its reading: that property and the rest of the header are a note of the
// root, which starts at `noteStart` (npos when there is none).
struct KeptECHHeader {
    std::vector<KeptECHProperty> properties;
    std::size_t noteStart = std::string::npos;
    bool Has(std::string_view name) const;
};
KeptECHHeader KeptECHHeaderOf(std::string_view text, std::size_t from, std::size_t to);

// The renewed header of an ECH game of the kept text whose tags changed. The
// root's comment is the file's, as its header holds it: the game's may hold its
// reader's note too, which would be read back once more at every save.
void RenewECHHeader(const SGridFrame& game, const std::string& kept, bool isCurrent, std::string_view lineEnd,
                    std::string& out);

// The renewed header of a PGN game of the kept text whose tags changed: the
// editor's tags, each with the comments that followed it in the file.
void RenewPGNHeader(const SGridFrame& game, const std::string& kept, std::string_view lineEnd, std::string& out);
