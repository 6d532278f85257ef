#pragma once

#include "platform/game_text.h"

#include <QString>

#include <string>

// Text the user typed, as the collection's bytes. A character the collection's
// encoding cannot hold is refused rather than replaced: false, with that
// character in `refused`.
bool TypedTextToBytes(const GameTextCodec& codec, const QString& text, std::string& bytes, QString& refused);

// The message that names a refused character.
QString RefusedCharacterText(const GameTextCodec& codec, const QString& refused);

// A field as the user left it: the original bytes when the shown text was not
// changed, else the typed text in the collection's encoding. Multi-line fields
// are shown with "\n" and kept with "\r\n".
struct TypedField {
    std::string original;
    QString shown;
    bool multiLine = false;

    static TypedField Of(const GameTextCodec& codec, const std::string& bytes, bool multiLine);
    bool Read(const GameTextCodec& codec, const QString& text, std::string& bytes, QString& refused) const;
};
