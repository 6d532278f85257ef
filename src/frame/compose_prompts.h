#pragma once

#include <string>

class QWidget;
class SDlgCompose;

// Who runs the composer and answers its questions: the window's own dialogs, or a test's script.
class ComposePrompts {
public:
    virtual ~ComposePrompts() = default;
    // Runs the composer; QDialog::Accepted when it ended with a choice.
    virtual int RunComposer(SDlgCompose& composer) = 0;
    // The question on Accept: 0 new game, 1 modification, 2 back to composing.
    virtual int AskCompositionChoice(QWidget& parent) = 0;
    // The FEN text dialog on the text; false when cancelled.
    virtual bool AskFEN(QWidget& parent, std::string& text) = 0;
};
