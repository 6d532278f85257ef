#pragma once

#include "graphics/font_record.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>

// A font description of a font chooser: size, styles and face, stored in an
// archive as the face, the size (16 bits) and one byte for each style.
class SFontDetails {
public:
    SFontDetails() = default;
    explicit SFontDetails(const LogFont& record);

    // Height = size; weight 700 or 400; turned a quarter (900) when asked; family byte 16.
    LogFont ToLogFont(bool rotate) const;
    // The same with the size taken from resolution a to resolution b, rounded.
    LogFont ToLogFontForDevice(bool rotate, int a, int b) const;
    bool Differs(const SFontDetails& other) const;
    // "Face  + BI  ( 10 )  " and "Face ( 10 ), bold, italic".
    std::string ShortLabel() const;
    std::string LongLabel() const;

    void Store(std::string& archive) const;
    // From the archive at the position, which moves on; false when the archive ends too soon.
    bool Load(const std::string& archive, std::size_t& position);

    std::int16_t size = 0;
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    std::string face;
};

// Text in the archive: its length in one byte below 255, else 0xFF and 16 bits
// below 0xFFFF, else 0xFF, 0xFFFF and 32 bits; then the bytes.
void StoreArchiveString(std::string& archive, const std::string& text);
bool LoadArchiveString(const std::string& archive, std::size_t& position, std::string& text);

// The names of the installed font families, without the vertical ones ("@...").
class SFontNameList {
public:
    SFontNameList();
    bool Contains(const QString& name) const { return names_.contains(name, Qt::CaseSensitive); }
    const QStringList& Names() const { return names_; }

private:
    QStringList names_;
};
