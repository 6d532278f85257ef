#pragma once

#include "gamefile/print_options.h"
#include "notation/pgn_writer.h"

#include <string>

struct SMoveNode;

// The questions the copy and RTF export commands ask before writing: the
// window's own dialogs, or answers given by tests.
class CopyPrompts {
public:
    virtual ~CopyPrompts() = default;
    // The PGN export options; false when cancelled.
    virtual bool AskPGNOptions(PGNExportOptions& options, const SMoveNode* firstNode) = 0;
    // The RTF options with the header and footer texts; false when cancelled.
    virtual bool AskPrintOptions(PrintOptions& options, std::string& header, std::string& footer) = 0;
    // The RTF file to write; empty when cancelled.
    virtual std::string AskRTFPath() = 0;
};
