/*
 * Moves option values between typed members, the settings profile and option-set block text, with
 * one overload per value type. The templates in option_table.h visit a row's member, and its type
 * selects the overload. Loading a row calls read_value with the member's present value as the
 * fallback, then correct for int and double members; saving calls save_value. Block text goes
 * through block_text and parse_block_text, and values read that way are not passed to correct.
 */
#include "options/option_table.h"

#include <cmath>

#include "platform/kernel/math/tolerances.h"
#include "platform/services/c_locale.h"
#include "platform/services/settings_profile.h"

namespace options {

namespace {

services::SettingsProfile& profile() { return services::SettingsProfile::current(); }

}  // namespace

// The before value matters just for positive and inside, which fall back to it instead of moving
// the value to a limit.
double correct(const Correction& c, double read, double before)
{
    using K = Correction::Kind;
    switch (c.kind) {
    case K::none:
        return read;
    case K::absolute:
        return std::fabs(read);
    case K::positive:
        // For example, -2.5 gives 2.5, while 0 keeps the earlier value.
        return std::fabs(read) < 1e-8 ? before : std::fabs(read);
    case K::at_least:
        return read <= c.low ? c.low : read;
    case K::range:
        return read < c.low ? c.low : (read > c.high ? c.high : read);
    case K::within_360:
        return read <= -360.0 ? -360.0 : (read >= 360.0 ? 360.0 : read);
    case K::rotation: {
        // Limits rather than wraps: -90 gives 0, 270 stays, and 450 becomes 360, which the next
        // line turns into 0. The tolerance there also catches values a rounding error short of a
        // full turn.
        double v = read <= 0.0 ? 0.0 : (read >= 360.0 ? 360.0 : read);
        return std::fabs(v - 360.0) <= SPAresabs ? 0.0 : v;
    }
    case K::at_least_below: {
        // The upper limit is applied last and so wins if low exceeds high: with low 5 and high 3,
        // a read of 4 gives 3, where range would give 5.
        double v = read <= c.low ? c.low : read;
        return v >= c.high ? c.high : v;
    }
    case K::inside:
        return read < c.low || read > c.high ? before : read;
    }
    // Each enumerator returns inside the switch, so this is reached only by a kind that is none of
    // them.
    return read;
}

int correct(const Correction& c, int read, int before)
{
    // The cast cuts off fractions, so limits for integer rows should be whole numbers:
    // at_least(0.5) turns 0 into 0.5, which ends up as 0 again.
    return static_cast<int>(correct(c, static_cast<double>(read), static_cast<double>(before)));
}

int read_value(std::string_view section, std::string_view key, int before)
{
    return profile().get_int(section, key, before);
}
bool read_value(std::string_view section, std::string_view key, bool before)
{
    return profile().get_int(section, key, before ? 1 : 0) != 0;
}
double read_value(std::string_view section, std::string_view key, double before)
{
    return profile().get_double(section, key, before);
}
std::string read_value(std::string_view section, std::string_view key, const std::string& before)
{
    return profile().get_string(section, key, before);
}
PackedColor read_value(std::string_view section, std::string_view key, PackedColor before)
{
    return static_cast<PackedColor>(profile().get_int(section, key, static_cast<int>(before)));
}
RgbColor read_value(std::string_view section, std::string_view key, const RgbColor& before)
{
    // Read like atol: text that is no number gives black, not the default.
    const auto text = profile().raw_text(section, key);
    if (!text)
        return before;
    return unpack_color(static_cast<PackedColor>(services::c_atoi(*text)));
}

void save_value(std::string_view section, std::string_view key, int value) { profile().set_int(section, key, value); }
void save_value(std::string_view section, std::string_view key, bool value)
{
    profile().set_int(section, key, value ? 1 : 0);
}
void save_value(std::string_view section, std::string_view key, double value)
{
    profile().set_double(section, key, value);
}
void save_value(std::string_view section, std::string_view key, const std::string& value)
{
    profile().set_string(section, key, value);
}
void save_value(std::string_view section, std::string_view key, PackedColor value)
{
    profile().set_int(section, key, static_cast<int>(value));
}
void save_value(std::string_view section, std::string_view key, const RgbColor& value)
{
    // Stored through set_colour, not set_int; the matching read_value takes the raw text and
    // parses it itself.
    profile().set_colour(section, key, pack_color(value));
}

std::string block_text(int value) { return std::to_string(value); }
std::string block_text(bool value) { return value ? "1" : "0"; }
// Fixed notation with 16 decimals: 0.1 becomes "0.1000000000000000", and magnitudes below about
// 5e-17 are written as zero.
std::string block_text(double value) { return services::c_format("%.16f", value); }
std::string block_text(const std::string& value) { return value; }
std::string block_text(PackedColor value) { return std::to_string(static_cast<int>(value)); }
std::string block_text(const RgbColor& value) { return std::to_string(pack_color(value)); }

int parse_int_prefix(std::string_view text) { return services::c_atoi(text); }

double parse_double_prefix(std::string_view text) { return services::c_atof(text); }

void parse_block_text(std::string_view text, int& value) { value = parse_int_prefix(text); }
// Only a leading number counts: "2" gives true, while "yes" and empty text parse as 0 and give
// false.
void parse_block_text(std::string_view text, bool& value) { value = parse_int_prefix(text) != 0; }
void parse_block_text(std::string_view text, double& value) { value = parse_double_prefix(text); }
void parse_block_text(std::string_view text, std::string& value) { value = std::string(text); }
void parse_block_text(std::string_view text, PackedColor& value)
{
    value = static_cast<PackedColor>(parse_int_prefix(text));
}
void parse_block_text(std::string_view text, RgbColor& value)
{
    // Text without a leading number unpacks 0, the same colour the profile's read_value gives for
    // such text.
    value = unpack_color(static_cast<PackedColor>(parse_int_prefix(text)));
}

}  // namespace options
