#pragma once

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
// Inline: the build-time text-store tool compiles the foundation files it uses one by one.
inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
