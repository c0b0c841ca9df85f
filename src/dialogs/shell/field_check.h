#pragma once
// Why a value typed into a dialog's field cannot be taken, in the words the
// user reads: the field by the label the dialog shows, and the reason. Every
// dialog and panel that refuses a typed value words it here and shows it
// through dialogs::FieldCheckLine (field_check_line.h), so a refusal reads and
// shows the same way everywhere:
//
//   Length is empty: type a number.
//   Length must be a number, not "abc".
//   Length must be at most 999999, not 1e308.
//   Angle must be greater than 0 and less than 360, not 0.
//
// Window-less: the settings classes behind the dialogs use it too.

#include <optional>
#include <string>
#include <string_view>

namespace dialogs {

// The largest size a user may type into a length field. Nothing a sheet is
// made of comes near it; a value beyond it would only overflow the geometry.
inline constexpr double largest_typed_size = 999999.0;

// One refused field.
struct FieldRefusal {
    // The field's label as the dialog shows it ("Length", "Depth", "C").
    std::string field;
    // The whole sentence the user reads; it starts with the field.
    std::string text;
};

// The bounds a number field keeps. Each bound is optional; the size bound
// holds for every field (an angle's own range is tighter).
struct NumberRule {
    std::optional<double> above;     // the value must be greater than this
    std::optional<double> at_least;  // ... at least this
    std::optional<double> below;     // ... less than this
    double largest = largest_typed_size;
    // Whether a number written with an exponent ("1e-05") is taken: fields
    // filled with 15 significant digits (number_field.h) show very small or
    // large values so, and must read back what they show.
    bool exponent = false;

    static NumberRule greater_than(double bound)
    {
        NumberRule rule;
        rule.above = bound;
        return rule;
    }
    static NumberRule not_below(double bound)
    {
        NumberRule rule;
        rule.at_least = bound;
        return rule;
    }
    // Greater than low and less than high (an angle within a turn).
    static NumberRule between(double low, double high)
    {
        NumberRule rule;
        rule.above = low;
        rule.below = high;
        return rule;
    }
    static NumberRule any() { return {}; }
    NumberRule with_exponent() const
    {
        NumberRule rule = *this;
        rule.exponent = true;
        return rule;
    }
};

// A field read against its rule: the number, or why it cannot be taken.
struct FieldReading {
    double value = 0.0;
    // Whether the text is a number at all (its value is known), refused or
    // not: a number outside the rule still counts for spin arrows.
    bool number = false;
    std::optional<FieldRefusal> refusal;
    bool ok() const { return number && !refusal; }
};

// Reads text as a dialog's number field does (digits, a sign first, "." or
// "," as decimal separator; blanks around it ignored) and checks it against
// the rule. A text written with an exponent ("1e308") is a number only where
// the rule takes exponents; elsewhere it is told apart all the same: beyond
// the size bound it is too large, else it is to be typed as plain digits.
FieldReading read_field(std::string_view field, std::string_view text, const NumberRule& rule);

// The refusal of a value already read, against the rule; the value is shown
// as given in shown (the typed text), or formatted when shown is empty.
std::optional<FieldRefusal> check_value(std::string_view field, double value, const NumberRule& rule,
                                        std::string_view shown = {});

// "<field> must be <must>, not <got>."
FieldRefusal must_be(std::string_view field, std::string_view must, std::string_view got);
// "<field> <sentence>." for reasons of another form.
FieldRefusal field_says(std::string_view field, std::string_view sentence);

// A number as the refusals show a value the program worked out (an edge's
// length, a bound): the options' length format without trailing zeros.
std::string shown_number(double value);

}  // namespace dialogs
