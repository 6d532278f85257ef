/*
 * Writes SGridFrame's comments in three forms: plain text with trailing blanks trimmed, extended
 * header values with escapes decoded, and text that could not be read, wrapped in a labelled
 * bracket. Each writer replaces the comment, or appends to an existing one behind a separator.
 * Text that needs no change is passed to the model as a view and is not copied.
 */
#include "foundation/build_identity.h"

#include "foundation/ascii.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Neither a blank nor a line end nor another control character.
bool IsPrintable(char c) { return static_cast<unsigned char>(c) > ' '; }

void TrimTrailingSpace(std::string_view& text)
{
    while (!text.empty() && IsAsciiSpace(text.back()))
        text.remove_suffix(1);
}

} // namespace

void SGridFrame::SetComment(SMoveNode* node, std::string_view text, bool replace)
{
    if (!node)
        return;
    // "note \r\n" is stored as "note".
    TrimTrailingSpace(text);
    // Without a comment, or with `replace`, StoreComment is used, so an empty text removes the
    // comment.
    const bool appending = GetComment(*model, node) && !replace;
    if (appending) {
        // An empty text appended would add only the separator, so nothing is done.
        if (!text.empty())
            AppendComment(*model, node, "\r\n\r\n", text);
    } else {
        StoreComment(*model, node, text);
    }
}

void SGridFrame::AddECHComment(SMoveNode* node, std::string_view text, bool replace, std::size_t length)
{
    if (!node)
        return;
    if (!text.empty() && length != 0) {
        // The value reads at most `length` bytes, or to the end of the text if that comes first.
        const std::size_t end = std::min(length, text.size());
        // Most values have no escape and no line break: they are stored as they stand.
        const std::string_view value = text.substr(0, end);
        std::size_t plain = 0;
        while (plain < value.size() && value[plain] != ']' && value[plain] != '\\' && value[plain] != '\r' &&
               value[plain] != '\n')
            ++plain;
        // The scan reached the end, or a ']' before any escape or line break, so the text up to
        // that point is stored as it stands.
        if (plain == value.size() || value[plain] == ']') {
            const std::string_view stored = value.substr(0, plain);
            if (GetComment(*model, node) && !replace)
                AppendComment(*model, node, "\r\n\r\n", stored);
            else
                StoreComment(*model, node, stored);
            return;
        }
        std::string decoded;
        decoded.reserve(end);
        // An escaped ']' is taken as a character and skipped past, so it does not end the value.
        // As an example, a\]b, a line break, c] decodes to "a]b\r\nc".
        for (std::size_t i = 0; i < end && text[i] != ']'; ++i) {
            char c = text[i];
            if (c == '\\') {
                // A backslash at the very end is dropped.
                if (++i >= end)
                    break;
                decoded += text[i];
            } else if (c == '\n') {
                decoded += "\r\n";
            } else if (c != '\r') {
                decoded += c;
            }
        }
        if (GetComment(*model, node) && !replace)
            AppendComment(*model, node, "\r\n\r\n", decoded);
        else
            StoreComment(*model, node, decoded);
    }
}

void SGridFrame::AddBadPGNComment(SMoveNode* node, std::string_view text, std::size_t length, const char* format)
{
    if (!node)
        return;
    if (!text.empty() && length != 0) {
        text = text.substr(0, std::min(length, text.size()));
        // Cut at the first NUL; with none, find gives npos and the text stays whole.
        text = text.substr(0, std::min(text.size(), text.find('\0')));
        const std::string head = std::string(BuildName) + ": " + "bad " + format + " -" + "\r\n\r\n[ ";
        // Written where the comment keeps it: the skipped text may be most of a large file.
        AppendMadeComment(*model, node, "\r\n--\r\n", head.size() + text.size() + 2, [&](char* into) {
            char* const body = std::copy(head.begin(), head.end(), into);
            char* out = body;
            const char* at = text.data();
            const char* const end = at + text.size();
            while (at < end) {
                // Printable characters are kept as they are, a run at a time.
                const char* const run = at;
                while (at < end && IsPrintable(*at))
                    ++at;
                out = std::copy(run, at, out);
                if (at == end)
                    break;
                char c = *at++;
                if (c == '\r')
                    continue;
                if (c == '\t' || c == '\n')
                    c = ' ';
                // Runs of blanks, tabs and line ends become one blank, with none at the start of
                // the body. Other control characters are kept.
                if (c != ' ' || out == body || out[-1] != ' ')
                    *out++ = c;
            }
            // Trailing blanks go before " ]" is added, so "e4\t\r\n  e5 " is written as "[ e4 e5
            // ]".
            while (out > body && out[-1] == ' ')
                --out;
            *out++ = ' ';
            *out++ = ']';
            // The count includes the head, which sits in front of the body.
            return std::size_t(out - into);
        });
    }
}
