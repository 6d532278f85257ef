/*
 * Connects the program's clipboard interface to Qt's clipboard, and each call fetches that
 * clipboard afresh. When no QGuiApplication exists, writes do nothing and Text returns an empty
 * string. Text read back comes out as UTF-8 through QString, and text written goes through
 * GameTextCodec. Images cross as ClipboardImage, rows of RGB32 pixels packed with no padding.
 */
#include "platform/qt_clipboard.h"

#include "platform/game_text.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace {

QClipboard* SystemClipboard() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

} // namespace

std::string QtClipboard::Text()
{
    QClipboard* clipboard = SystemClipboard();
    return clipboard ? clipboard->text().toStdString() : std::string();
}

void QtClipboard::SetText(const std::string& text)
{
    if (QClipboard* clipboard = SystemClipboard()) {
        // The codec is set from the same text it then converts, so its choice of encoding follows
        // that text.
        GameTextCodec codec;
        codec.SetFromText(text);
        clipboard->setText(codec.ToQt(text));
    }
}

void QtClipboard::SetRtf(const std::string& rtf, const std::string& plainText)
{
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard)
        return;
    // setMimeData takes ownership of the QMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    const QByteArray bytes(rtf.data(), qsizetype(rtf.size()));
    // Word processors look for either name.
    data->setData("text/rtf", bytes);
    data->setData("application/rtf", bytes);
    GameTextCodec codec;
    codec.SetFromText(plainText);
    data->setText(codec.ToQt(plainText));
    clipboard->setMimeData(data);
}

void QtClipboard::SetImage(const ClipboardImage& image)
{
    if (QClipboard* clipboard = SystemClipboard())
        clipboard->setImage(FromClipboardImage(image));
}

ClipboardImage ToClipboardImage(const QImage& image)
{
    ClipboardImage result;
    // Converting first gives every row four bytes per pixel, so each row copies width*4 bytes. A
    // null image returns a default ClipboardImage.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return result;
    result.width = pixels.width();
    result.height = pixels.height();
    // Rows are packed: pixel (x, y) sits at y*width + x, so a 3x2 image holds 6 pixels.
    result.pixels.resize(std::size_t(result.width) * std::size_t(result.height));
    for (int y = 0; y < result.height; ++y)
        std::memcpy(&result.pixels[std::size_t(y) * std::size_t(result.width)], pixels.constScanLine(y),
                    std::size_t(result.width) * 4);
    return result;
}

QImage FromClipboardImage(const ClipboardImage& image)
{
    // Any mismatch between the dimensions and the pixel count gives a null QImage, so no row is
    // read past the vector.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
        return QImage();
    QImage result(image.width, image.height, QImage::Format_RGB32);
    if (result.isNull())
        return result;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(result.scanLine(y), &image.pixels[std::size_t(y) * std::size_t(image.width)],
                    std::size_t(image.width) * 4);
    return result;
}
