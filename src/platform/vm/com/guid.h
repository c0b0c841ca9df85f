/*
 * Stores ids as numeric fields that can be compared, ordered and parsed during compilation.
 * vm_parse_guid checks the layout of the text and then reads the digits through hex_field;
 * vm_guid_of runs the same parser at compile time for literals. The two functions declared last
 * turn an id back into text.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A 128-bit class or interface id, kept as the four fields of its registry
// text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct vm_guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    friend constexpr bool operator==(const vm_guid& a, const vm_guid& b)
    {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.data4[i] != b.data4[i])
                return false;
        return true;
    }
    // Orders by the fields in sequence, with the first difference deciding. Equal ids give false
    // both ways, as std::map needs for its keys.
    friend constexpr bool operator<(const vm_guid& a, const vm_guid& b)
    {
        if (a.data1 != b.data1)
            return a.data1 < b.data1;
        if (a.data2 != b.data2)
            return a.data2 < b.data2;
        if (a.data3 != b.data3)
            return a.data3 < b.data3;
        for (int i = 0; i < 8; ++i)
            if (a.data4[i] != b.data4[i])
                return a.data4[i] < b.data4[i];
        return false;
    }
};

namespace vm_guid_detail {
// Accepts both letter cases; -1 marks a character that is not a hex digit.
constexpr int hex_value(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}
// ok is only ever cleared here, never set, so one flag can gather the outcome of several calls.
// More than 16 digits would overflow the value.
constexpr std::uint64_t hex_field(std::string_view text, std::size_t at, std::size_t digits, bool& ok)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        // A position past the end counts as a bad digit instead of being read.
        const int v = at + i < text.size() ? hex_value(text[at + i]) : -1;
        if (v < 0)
            ok = false;
        // "3D32" builds up as 3, 61, 979, 15666. A bad digit adds 0, which does no harm because ok
        // is already false.
        value = value * 16 + static_cast<std::uint64_t>(v < 0 ? 0 : v);
    }
    return value;
}
}  // namespace vm_guid_detail

// Parses "{B4A48902-3D32-11D4-9175-00D0B7178D00}" (braces optional); nullopt
// when the text is not a well-formed id.
constexpr std::optional<vm_guid> vm_parse_guid(std::string_view text)
{
    // Braces are removed only as a pair; a single one leaves 37 characters, which the next check
    // rejects.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    // The length is tested first, so the four hyphen positions are known to exist.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    bool ok = true;
    vm_guid g;
    g.data1 = static_cast<std::uint32_t>(vm_guid_detail::hex_field(text, 0, 8, ok));
    // The offsets step over the hyphens: the groups start at 0, 9, 14, 19 and 24.
    g.data2 = static_cast<std::uint16_t>(vm_guid_detail::hex_field(text, 9, 4, ok));
    g.data3 = static_cast<std::uint16_t>(vm_guid_detail::hex_field(text, 14, 4, ok));
    g.data4[0] = static_cast<std::uint8_t>(vm_guid_detail::hex_field(text, 19, 2, ok));
    g.data4[1] = static_cast<std::uint8_t>(vm_guid_detail::hex_field(text, 21, 2, ok));
    // The last group holds six bytes of two digits each; i = 5 reads positions 34 and 35, the end
    // of the text.
    for (int i = 0; i < 6; ++i)
        g.data4[2 + i] =
            static_cast<std::uint8_t>(vm_guid_detail::hex_field(text, 24 + 2 * static_cast<std::size_t>(i), 2, ok));
    // One check covers all the fields, so a partly read id is not returned.
    if (!ok)
        return std::nullopt;
    return g;
}

// A compile-time id from its registry text; a malformed literal fails to compile.
consteval vm_guid vm_guid_of(std::string_view text)
{
    const auto g = vm_parse_guid(text);
    // Reaching a throw is not allowed in constant evaluation, which is what turns a bad literal
    // into a compile error.
    if (!g)
        throw "malformed GUID literal";
    return *g;
}

// "{B4A48902-3D32-11D4-9175-00D0B7178D00}"
std::string vm_guid_to_string(const vm_guid& g);

// The id in the form the failure reports use:
// "GUID = 0x%08lx, 0x%04x, 0x%04x, 0x%02x, ... 0x%02x".
std::string vm_guid_report_text(const vm_guid& g);
