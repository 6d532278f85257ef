#pragma once

#include "foundation/text_encoding.h"

#include <QString>

#include <string>
#include <string_view>

// Game text as Qt shows it, in the collection's encoding (foundation/text_encoding.h).
class GameTextCodec {
public:
    // Decides the encoding from the whole text of a collection.
    void SetFromText(std::string_view collectionText) { utf8_ = IsValidUtf8(collectionText); }
    bool IsUtf8() const { return utf8_; }
    TextEncoding Encoding() const { return utf8_ ? TextEncoding::Utf8 : TextEncoding::Windows1252; }
    QString ToQt(std::string_view bytes) const;
    // Typed text as the collection's bytes; a character Windows-1252 lacks becomes '?'.
    std::string FromQt(const QString& text) const;

private:
    bool utf8_ = true;
};
