#pragma once

#include "graphics/font_record.h"

#include <QFont>

#include <optional>
#include <string>

class QPaintDevice;

// Where fonts are made and measured: the screen, an image, or a stand-in in tests.
class FontDevice {
public:
    virtual ~FontDevice() = default;
    // The font a record describes; none when it cannot be made.
    virtual std::optional<QFont> MakeFont(const LogFont& record) = 0;
    virtual TextMetrics Metrics(const QFont& font) = 0;
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
};

// Fonts made and measured with Qt on a paint device (none: the screen). A face
// that is not installed, such as "Courier New" or "Arial" on Linux, gives way
// to an installed face of the same kind.
class QtFontDevice : public FontDevice {
public:
    explicit QtFontDevice(QPaintDevice* device = nullptr) : device_(device) {}

    std::optional<QFont> MakeFont(const LogFont& record) override;
    TextMetrics Metrics(const QFont& font) override;
    int DpiX() const override;
    int DpiY() const override;

private:
    QPaintDevice* device_;
};

// The Qt font of a record: the face or its stand-in, the size in pixels (a
// positive height is the whole cell height, a negative one the character
// height), weight, italic, underline and strike-out.
QFont FontFromLogFont(const LogFont& record, QPaintDevice* device = nullptr);

// The record of a font the user chose: face, size as a character height in
// pixels, weight, italic, underline and strike-out from the font; the other
// fields from the record it replaces.
LogFont LogFontFromFont(const QFont& font, const LogFont& replaced, QPaintDevice* device = nullptr);

// The font a font dialog opens on for a record: the font the record shows, as
// the system resolved it (a missing face's stand-in), in that face's style
// nearest the record's weight, upright unless the record is italic, at its
// size in points.
QFont ChooserFontOf(const LogFont& record, QPaintDevice* device = nullptr);

// The record after a font dialog that opened on `opened`: what the user changed
// (face, style, size, underline, strike-out) as LogFontFromFont takes it from
// `picked`, everything else as `replaced` had it. Nothing changed, nothing
// differs: a stand-in never takes the place of the face the record names.
LogFont LogFontFromChoice(const QFont& picked, const QFont& opened, const LogFont& replaced,
                          QPaintDevice* device = nullptr);

// A face name as a record keeps it: UTF-8, cut to the record's 31 bytes at a
// character boundary.
std::string FaceOfFamily(const QString& family);
// A record's face as Qt names it: UTF-8, or Windows-1252 as older records hold it.
QString FamilyOfFace(const std::string& face);

// The kind of face a record asks for, for the stand-in of a missing face.
QFont::StyleHint StyleHintOf(const LogFont& record);
