/*
 * Chooses which question to put before the window closes, from the modified flag, the file name
 * and the read-only flag, and maps the answer to close or stay.
 */
#include "frame/close_prompt.h"

#include "foundation/reporter.h"

bool ConfirmClose(Reporter& reporter, bool modified, const std::string& fileName, bool readOnly,
                  const std::function<bool()>& save)
{
    static const char* const Caption = "OnClose()";
    if (!modified)
        return true;
    // With no file name there is nowhere to save, so the only choices are to drop the changes or
    // to stay.
    if (fileName.empty())
        return reporter.Report(Caption, "Unsaved changes will be lost.\r\nDo you wish to exit?", MsgButtons::YesNo,
                               MsgIcon::Question) == MsgAnswer::Yes;
    // The file is marked read-only, so again only drop or stay is offered.
    if (readOnly)
        return reporter.Report(Caption,
                               "File '" + fileName +
                                   "' is marked as read-only and there are unsaved changes.\n\nDo you wish to exit?",
                               MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
    switch (reporter.Report(Caption, "Save " + fileName + "?", MsgButtons::YesNoCancel, MsgIcon::Question)) {
    // The save's own result decides, so a failed save keeps the window open.
    case MsgAnswer::Yes: return save();
    case MsgAnswer::No: return true;
    // Cancel, or any other answer, keeps the window open.
    default: return false;
    }
}
