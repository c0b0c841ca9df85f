/*
 * Converts text between UTF-8 and Windows-1252 in both directions. Both code pages meet in the
 * code point: decode_utf8 and code_point_of_byte produce one, byte_of_code_point and append_utf8
 * consume it. The high_controls table serves both directions, so a byte that goes to UTF-8 comes
 * back as the same byte. file_text_to_utf8 uses the strict decoder as a test to decide whether a
 * text needs converting at all.
 */
#include "export/dxf/cp1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace export_dxf {

namespace {

// Code points of the bytes 0x80..0x9F; 0 where the code page has none.
constexpr std::array<char32_t, 32> high_controls = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F the byte equals its code point. Byte 0x80 gives 0x20AC, while 0x81 has a 0 in
// the table and gives 0x81.
char32_t code_point_of_byte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && high_controls[byte - 0x80] != 0)
        return high_controls[byte - 0x80];
    return byte;
}

// The byte of a code point, or -1 when the code page lacks it.
int byte_of_code_point(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The five bytes the code page leaves undefined come back as themselves.
    if (c >= 0x80 && c <= 0x9F && high_controls[c - 0x80] == 0)
        return static_cast<int>(c);
    // The index is the offset from 0x80: 0x2122 stands at index 25 and gives 0x99. The 0 entries
    // cannot match, because c below 0x80 has returned already.
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Picks the shortest form, which decode_utf8 insists on. For 0xE9 the top bits give 0xC3 and the
// low six bits 0xA9.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i]; its length in bytes, or 0 when the
// bytes there are not a well-formed, shortest-form character.
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& c)
{
    // Requires i to be below text.size(). When 0 is returned, c may hold a half-built value and
    // must not be used.
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte (0x80..0xBF) or a byte from 0xF8 up cannot start a character.
        return 0;
    }
    // Checked before the loop, so a character cut off at the end of the text is never read past
    // it.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80. Surrogates and
    // values above 0x10FFFF are no characters either.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Empty and pure ASCII texts count as UTF-8.
bool is_utf8(std::string_view text)
{
    char32_t c = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = decode_utf8(text, i, c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

}  // namespace

std::string utf8_to_cp1252(std::string_view text, std::vector<std::string>* unmapped)
{
    std::string out;
    // Enough for the whole result, since each character takes at least one byte and gives exactly
    // one.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t n = decode_utf8(text, i, c);
        if (n == 0) {
            if (unmapped != nullptr) {
                char stray[8];
                std::snprintf(stray, sizeof stray, "\\x%02X", static_cast<unsigned char>(text[i]));
                unmapped->push_back(stray);
            }
            out += '?';
            ++i;
            continue;
        }
        const int byte = byte_of_code_point(c);
        if (byte < 0) {
            if (unmapped != nullptr)
                unmapped->emplace_back(text.substr(i, n));
            out += '?';
        } else {
            out += static_cast<char>(byte);
        }
        i += n;
    }
    return out;
}

std::string cp1252_to_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // The cast to unsigned char comes first, because a signed char above 0x7F would be negative.
    for (char ch : text)
        append_utf8(out, code_point_of_byte(static_cast<unsigned char>(ch)));
    return out;
}

// Windows-1252 text that happens to be well-formed UTF-8 is kept as UTF-8: the bytes 0xC3 0xA9
// stay one character, while a lone 0xE9 is converted.
std::string file_text_to_utf8(std::string_view text)
{
    return is_utf8(text) ? std::string(text) : cp1252_to_utf8(text);
}

}  // namespace export_dxf
