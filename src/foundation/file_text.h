#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a file's characters are written in its bytes. The readers see one kind of
// text: UTF-8 or 8-bit text byte for byte as the file holds it; a file of
// UTF-16 (Windows' "Unicode") is turned into UTF-8 when it is read and back into
// its own byte order, with its own byte-order mark, when it is written.
enum class FileTextForm : unsigned char { Bytes, Utf16LE, Utf16BE };

// The form of a file's first bytes: UTF-16 by its byte-order mark, or without one
// by the zero bytes that the ASCII characters of UTF-16 text carry on one side.
[[nodiscard]] FileTextForm FileTextFormOf(std::string_view bytes);

// Turns the bytes of a file of `form` into the text the readers read, in place.
// No character is dropped: a byte-order mark becomes U+FEFF, a surrogate without
// its pair keeps its own three bytes, and an odd last byte of UTF-16 becomes
// U+FFFD.
void DecodeFileText(std::string& bytes, FileTextForm form);

// The bytes a text is written in for a file of `form`; what DecodeFileText made
// of a file comes back as the file's own bytes.
[[nodiscard]] std::string EncodeFileText(std::string_view text, FileTextForm form);
