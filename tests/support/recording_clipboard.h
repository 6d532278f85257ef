#pragma once

#include "foundation/clipboard.h"

#include <string>

// Keeps what the code under test puts on the clipboard: the last form set,
// alone, as the real clipboard is emptied before each.
class RecordingClipboard : public Clipboard {
public:
    enum class Form { None, Text, Rtf, Image };

    std::string Text() override { return form == Form::Text || form == Form::Rtf ? text : std::string(); }
    void SetText(const std::string& t) override { Clear(Form::Text); text = t; }
    void SetRtf(const std::string& r, const std::string& t) override
    {
        Clear(Form::Rtf);
        rtf = r;
        text = t;
    }
    void SetImage(const ClipboardImage& i) override { Clear(Form::Image); image = i; }

    Form form = Form::None;
    int sets = 0;
    std::string text;
    std::string rtf;
    ClipboardImage image;

private:
    void Clear(Form next)
    {
        form = next;
        ++sets;
        text.clear();
        rtf.clear();
        image = ClipboardImage();
    }
};
