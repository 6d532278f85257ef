#pragma once

#include <functional>
#include <string>

class Reporter;

// Asks what to do with unsaved changes when the main window closes, and saves
// when told to. True when the window may close: nothing was changed, the user
// chose to drop the changes, or they were saved. A save that fails keeps the
// window open, so nothing unsaved is lost.
bool ConfirmClose(Reporter& reporter, bool modified, const std::string& fileName, bool readOnly,
                  const std::function<bool()>& save);
