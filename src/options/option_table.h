#pragma once
// The table-driven core of the option groups. Each group lists its values once
// (in an X-macro .def file): registry name, member, millimetre and inch
// defaults, load correction, flags and option-set block key. From that one
// list come the members, the one-value savers, the defaults, the profile load
// and save, the option-set blocks and the tests, so a value is never spelt
// twice.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "options/option_values.h"

namespace options {

// What a value read from the profile is corrected to.
struct Correction {
    enum class Kind {
        none,
        absolute,        // abs
        positive,        // abs; below 1e-8 keeps the value it had before the read
        at_least,        // not above low gives low
        range,           // below low gives low, above high gives high
        within_360,      // not above -360 gives -360, not below 360 gives 360
        rotation,        // folded into 0..360; a full turn reads as 0
        at_least_below,  // at_least low, then not below high gives high
        inside           // outside low..high keeps the value it had before the read
    };
    Kind kind = Kind::none;
    double low = 0.0;
    double high = 0.0;
};

inline constexpr Correction none{};
inline constexpr Correction absolute{Correction::Kind::absolute};
inline constexpr Correction positive{Correction::Kind::positive};
inline constexpr Correction within_360{Correction::Kind::within_360};
inline constexpr Correction rotation{Correction::Kind::rotation};
constexpr Correction at_least(double low) { return {Correction::Kind::at_least, low, 0.0}; }
constexpr Correction range(double low, double high) { return {Correction::Kind::range, low, high}; }
constexpr Correction at_least_below(double low, double high) { return {Correction::Kind::at_least_below, low, high}; }
// For values a control can only show within its range (slider positions): a
// damaged value takes the default instead.
constexpr Correction inside(double low, double high) { return {Correction::Kind::inside, low, high}; }

double correct(const Correction& correction, double read, double before);
int correct(const Correction& correction, int read, int before);

// Row flags.
enum OptionFlags : unsigned {
    option_saved = 1u,              // SaveSettings writes it
    option_has_saver = 2u,          // a one-value saver exists
    option_keeps_on_defaults = 4u,  // the defaults leave it alone (the unit system)
};

// The flag tokens of the .def files.
#define OPTIONS_FLAGS_SV (::options::option_saved | ::options::option_has_saver)
#define OPTIONS_FLAGS_S (::options::option_saved)
#define OPTIONS_FLAGS_V (::options::option_has_saver)
#define OPTIONS_FLAGS_R (0u)
#define OPTIONS_FLAGS_U (::options::option_saved | ::options::option_keeps_on_defaults)

// The block column: not in the option-set block (_), in it under the row's
// own key (B), or under another key that older files spell (B_AS(key)).
struct BlockColumn {
    bool in_block = false;
    std::string_view other_key;  // empty: the row's own key
};
#define OPTIONS_BLOCK__ (::options::BlockColumn{})
#define OPTIONS_BLOCK_B (::options::BlockColumn{true, {}})
#define OPTIONS_BLOCK_B_AS(key) (::options::BlockColumn{true, #key})

// Saver declarations and definitions: only rows flagged V (SV or V) get one.
#define OPTIONS_SAVER_DECL_SV(type, setter) void Set##setter(type value);
#define OPTIONS_SAVER_DECL_V(type, setter) void Set##setter(type value);
#define OPTIONS_SAVER_DECL_S(type, setter)
#define OPTIONS_SAVER_DECL_R(type, setter)
#define OPTIONS_SAVER_DECL_U(type, setter)
#define OPTIONS_SAVER_DEF_SV(cls, section, type, key, setter)                                                          \
    void cls::Set##setter(type value)                                                                                  \
    {                                                                                                                  \
        key = value;                                                                                                   \
        ::options::save_value(section, #key, key);                                                                     \
    }
#define OPTIONS_SAVER_DEF_V OPTIONS_SAVER_DEF_SV
#define OPTIONS_SAVER_DEF_S(cls, section, type, key, setter)
#define OPTIONS_SAVER_DEF_R(cls, section, type, key, setter)
#define OPTIONS_SAVER_DEF_U(cls, section, type, key, setter)

using OptionValue = std::variant<int, bool, double, std::string, PackedColor, RgbColor>;

template <class Page>
using OptionMember =
    std::variant<int Page::*, bool Page::*, double Page::*, std::string Page::*, PackedColor Page::*, RgbColor Page::*>;

// Marks an inch default that equals the millimetre default.
struct SameDefault {};
inline constexpr SameDefault same{};

template <class Page>
struct OptionRow {
    std::string_view key;  // registry value name and member name
    OptionMember<Page> member;
    OptionValue millimeters;
    std::optional<OptionValue> inches;  // only where it differs
    Correction correction;
    unsigned flags = 0;
    std::string_view block_key;  // its key in the option-set block; empty when not in it

    bool saved() const { return (flags & option_saved) != 0; }
    bool has_saver() const { return (flags & option_has_saver) != 0; }
    bool in_set_block() const { return !block_key.empty(); }
    const OptionValue& default_for(int units) const { return units == units_inches && inches ? *inches : millimeters; }
};

template <class Page, class T, class Mm, class In>
OptionRow<Page> make_row(std::string_view key, T Page::*member, const Mm& mm, const In& in, Correction correction,
                         unsigned flags, BlockColumn block = {})
{
    const std::string_view block_key = !block.in_block           ? std::string_view()
                                       : block.other_key.empty() ? key
                                                                 : block.other_key;
    OptionRow<Page> row{key, member, OptionValue{T(mm)}, std::nullopt, correction, flags, block_key};
    if constexpr (!std::is_same_v<In, SameDefault>)
        row.inches = OptionValue{T(in)};
    return row;
}

// Profile access for one value, in the stored format of its type: integers,
// flags and packed colours as integers, doubles as "%.16f" text, RGB colours
// as the decimal text of their packed value, texts as they are.
int read_value(std::string_view section, std::string_view key, int before);
bool read_value(std::string_view section, std::string_view key, bool before);
double read_value(std::string_view section, std::string_view key, double before);
std::string read_value(std::string_view section, std::string_view key, const std::string& before);
PackedColor read_value(std::string_view section, std::string_view key, PackedColor before);
RgbColor read_value(std::string_view section, std::string_view key, const RgbColor& before);
void save_value(std::string_view section, std::string_view key, int value);
void save_value(std::string_view section, std::string_view key, bool value);
void save_value(std::string_view section, std::string_view key, double value);
void save_value(std::string_view section, std::string_view key, const std::string& value);
void save_value(std::string_view section, std::string_view key, PackedColor value);
void save_value(std::string_view section, std::string_view key, const RgbColor& value);

// Option-set block text of a value: "%d" for integers, flags and packed
// colours, "%.16f" for doubles, "%lu" of the packed value for RGB colours,
// texts as they are.
std::string block_text(int value);
std::string block_text(bool value);
std::string block_text(double value);
std::string block_text(const std::string& value);
std::string block_text(PackedColor value);
std::string block_text(const RgbColor& value);
// C-locale atoi / atof: leading blanks and a sign, then the longest number;
// anything unreadable gives 0.
int parse_int_prefix(std::string_view text);
double parse_double_prefix(std::string_view text);
// Parses a block value into the member's type (flags: non-zero is true).
void parse_block_text(std::string_view text, int& value);
void parse_block_text(std::string_view text, bool& value);
void parse_block_text(std::string_view text, double& value);
void parse_block_text(std::string_view text, std::string& value);
void parse_block_text(std::string_view text, PackedColor& value);
void parse_block_text(std::string_view text, RgbColor& value);

template <class Page>
void set_defaults(Page& page, std::span<const OptionRow<Page>> rows, int units)
{
    for (const auto& row : rows) {
        if (row.flags & option_keeps_on_defaults)
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(page.*member)>;
                page.*member = std::get<T>(row.default_for(units));
            },
            row.member);
    }
}

template <class Page>
void load_row(Page& page, const OptionRow<Page>& row, std::string_view section)
{
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(page.*member)>;
            const T before = page.*member;
            T read = read_value(section, row.key, before);
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>)
                read = correct(row.correction, read, before);
            page.*member = read;
        },
        row.member);
}

template <class Page>
void load_rows(Page& page, std::span<const OptionRow<Page>> rows, std::string_view section)
{
    for (const auto& row : rows)
        load_row(page, row, section);
}

template <class Page>
void save_row(const Page& page, const OptionRow<Page>& row, std::string_view section)
{
    std::visit([&](auto member) { save_value(section, row.key, page.*member); }, row.member);
}

template <class Page>
void save_rows(const Page& page, std::span<const OptionRow<Page>> rows, std::string_view section)
{
    for (const auto& row : rows)
        if (row.saved())
            save_row(page, row, section);
}

template <class Page>
const OptionRow<Page>* find_row(std::span<const OptionRow<Page>> rows, std::string_view key)
{
    for (const auto& row : rows)
        if (row.key == key)
            return &row;
    return nullptr;
}

template <class Page>
std::string row_block_text(const Page& page, const OptionRow<Page>& row)
{
    return std::visit([&](auto member) { return block_text(page.*member); }, row.member);
}

// Sets the member from block text; integers under an "m_bln" name are
// switches and become 0 or 1.
template <class Page>
void assign_block_text(Page& page, const OptionRow<Page>& row, std::string_view text)
{
    std::visit(
        [&](auto member) {
            parse_block_text(text, page.*member);
            using T = std::remove_reference_t<decltype(page.*member)>;
            if constexpr (std::is_same_v<T, int>)
                if (row.key.starts_with("m_bln"))
                    page.*member = page.*member != 0 ? 1 : 0;
        },
        row.member);
}

}  // namespace options
