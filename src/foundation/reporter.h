#pragma once

#include <string>

// The core's message boxes: a caption, a text and a set of buttons, answered by
// whoever shows them (the application's dialog, or a recording one in tests).
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

class Reporter {
public:
    virtual ~Reporter() = default;
    virtual MsgAnswer Report(const std::string& caption, const std::string& text,
                             MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::Error) = 0;
};
