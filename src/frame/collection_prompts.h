#pragma once

#include <string>
#include <vector>

class SDlgComment;

// Who answers the collection commands' questions: the window's own dialogs, or a test's script.
class CollectionPrompts {
public:
    virtual ~CollectionPrompts() = default;
    // Runs the text import dialog: QDialog::Accepted or Rejected.
    virtual int RunTextImport(SDlgComment& dialog) = 0;
    // The files to import, in the order chosen; empty when cancelled.
    virtual std::vector<std::string> AskImportFiles() = 0;
    // The file the export writes; empty when cancelled.
    virtual std::string AskExportFile() = 0;
};
