#pragma once

#include "foundation/reporter.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Keeps every message box the code under test shows, and answers them from a
// queue (the first button once the queue is empty).
class RecordingReporter : public Reporter {
public:
    struct Box {
        std::string caption;
        std::string text;
        MsgButtons buttons;
        MsgIcon icon = MsgIcon::None;
    };

    MsgAnswer Report(const std::string& caption, const std::string& text, MsgButtons buttons,
                     MsgIcon icon) override
    {
        boxes.push_back({caption, text, buttons, icon});
        if (onBox)
            onBox(boxes.back());
        if (!answers.empty()) {
            MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel: return MsgAnswer::Retry;
        default: return MsgAnswer::Ok;
        }
    }

    std::vector<Box> boxes;
    std::deque<MsgAnswer> answers;
    // Called with each box once it is kept: a test can cut the code that shows it there.
    std::function<void(const Box&)> onBox;
};
