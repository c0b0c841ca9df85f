/*
 * Builds the value set of a pipe dialog by laying profile texts over the unit's defaults, and
 * writes it back under the same names. The kind's table drives everything: its order fixes the
 * slot of each number, and its roles decide how a text is parsed, range-checked and saved. Loading
 * ends by recomputing the derived angle, so a stored one never outlives its offsets. A unit change
 * runs the same load with the profile ignored and saves the result over the old values.
 */
#include "dialogs/pipes/pipe_values.h"

#include "platform/services/settings_profile.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace pipe_dialogs {
namespace {

// The result is a view into the caller's text, so that text must outlive it. A carriage return is
// stripped at the end only.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The whole text must be the number: a profile edited by hand or cut short
// must not turn into a 0 that a builder then takes at face value.
std::optional<double> read_finite(std::string_view text) {
    text = trimmed(text);
    // std::from_chars takes a minus sign but no plus, so "+2.5" would fail without this step.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses "12abc" and "1,5", which from_chars would
    // otherwise read as 12 and 1. The finite test is needed because it also accepts "inf" and
    // "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Integers are parsed strictly: "2.0" stops at the point and is refused, as is a number too large
// for int.
std::optional<int> read_int(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Roles without a case here pass with any int, so their limits have to be checked by whoever uses
// the value.
bool in_range(ValueRole role, int value) {
    switch (role) {
    case ValueRole::measure:
    case ValueRole::link_form: return value >= 0 && value <= 2;
    case ValueRole::split: return value == 0 || value == 1;
    default: return true;
    }
}

void make_derived_values_agree(PipeValues& values) {
    // A stored angle that no longer matches the offsets would give a branch
    // whose axis misses the point where the axes are meant to meet.
    if (values.kind().id == PipeKindId::ConeCylinder) {
        values.set("m_dblPipeConeCylinderTopAngle",
                   cone_cylinder_top_angle(values.real("m_dblPipeConeCylinderTopToCenterX"),
                                           values.real("m_dblPipeConeCylinderTopToCenterY")));
    }
}

}  // namespace

// The kind is kept by address, so it must outlive this object. Slot i of numbers_ belongs to entry
// i of the kind's table.
PipeValues::PipeValues(const PipeKind& kind, PipeUnits units) : kind_(&kind) {
    numbers_.reserve(kind.values.size());
    for (const PipeValueSpec& spec : kind.values) {
        numbers_.push_back(units == PipeUnits::millimetres ? spec.millimetre_default : spec.inch_default);
    }
}

std::size_t PipeValues::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < kind_->values.size(); ++i) {
        if (kind_->values[i].name == name) return i;
    }
    throw std::out_of_range("pipe kind has no value " + std::string(name));
}

double PipeValues::real(std::string_view name) const { return numbers_[index_of(name)]; }
// Integers are held as doubles, which represent every 32-bit int exactly; a fractional value would
// lose its fraction here.
int PipeValues::integer(std::string_view name) const { return static_cast<int>(numbers_[index_of(name)]); }
void PipeValues::set(std::string_view name, double value) { numbers_[index_of(name)] = value; }

PipeValues load_pipe_values(const PipeKind& kind, PipeUnits units, bool defaults_only) {
    PipeValues values(kind, units);
    if (!defaults_only) {
        const services::SettingsProfile& profile = services::SettingsProfile::current();
        for (const PipeValueSpec& spec : kind.values) {
            const std::optional<std::string> text = profile.raw_text(pipe_profile_section, spec.name);
            if (!text) continue;
            if (spec.role == ValueRole::real) {
                if (const auto number = read_finite(*text)) values.set(spec.name, *number);
            } else if (const auto number = read_int(*text); number && in_range(spec.role, *number)) {
                values.set(spec.name, *number);
            }
        }
    }
    // Runs last because it needs the final offsets, and for defaults as well as for stored values.
    make_derived_values_agree(values);
    return values;
}

void save_pipe_values(const PipeValues& values) {
    services::SettingsProfile& profile = services::SettingsProfile::current();
    const PipeKind& kind = values.kind();
    for (std::size_t i = 0; i < kind.values.size(); ++i) {
        const PipeValueSpec& spec = kind.values[i];
        if (spec.role == ValueRole::real) {
            profile.set_double(pipe_profile_section, spec.name, values.at(i));
        } else {
            profile.set_int(pipe_profile_section, spec.name, static_cast<int>(values.at(i)));
        }
    }
}

void clear_pipe_dialog_position(const PipeKind& kind) { services::clear_dialog_position(kind.position_name); }

void reset_pipe_dialogs_for_units(PipeUnits units) {
    for (const PipeKind& kind : pipe_kinds()) {
        if (!kind.reset_on_unit_change) continue;
        // Passing true skips the profile, so the stored values are replaced, not converted.
        save_pipe_values(load_pipe_values(kind, units, true));
        clear_pipe_dialog_position(kind);
    }
}

double cone_cylinder_top_angle(double top_to_centre_x, double top_to_centre_y) {
    // The constant is 1/pi. With x as the first argument the angle is measured from the Y
    // direction: offsets 10 and 10 give 45 degrees, 0 and 10 give 0. Two zero offsets give 0
    // without a division by zero.
    return std::atan2(top_to_centre_x, top_to_centre_y) * 180.0 * 0.3183098861837907;
}

}  // namespace pipe_dialogs
