#pragma once

#include <QString>

#include <string>
#include <string_view>

// Game text is bytes, as the file holds them. A collection whose text is valid
// UTF-8 is read as UTF-8; any other as Windows-1252, the encoding of files
// written by older editors.
bool IsValidUtf8(std::string_view text);

class GameTextCodec {
public:
    // Decides the encoding from the whole text of a collection.
    void SetFromText(std::string_view collectionText) { utf8_ = IsValidUtf8(collectionText); }
    bool IsUtf8() const { return utf8_; }
    QString ToQt(std::string_view bytes) const;
    // Typed text as the collection's bytes; a character Windows-1252 lacks becomes '?'.
    std::string FromQt(const QString& text) const;

private:
    bool utf8_ = true;
};
