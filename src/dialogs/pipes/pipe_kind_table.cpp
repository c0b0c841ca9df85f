/*
 * Describes the pipe dialogs as data: for each kind its values with their controls and defaults in
 * both unit systems, its checks in order, and the argument list of the builder that makes the
 * pipe. Checks and arguments point to values by name, so one spelling must be kept in all three
 * lists of a kind. Small helper functions make the entries, one function per kind puts them
 * together, and make_kinds gathers the results. The table is made once, on the first call of
 * pipe_kinds(), and shared read-only afterwards; pipe_kind and find_value search it from front to
 * back.
 */
#include "dialogs/pipes/pipe_kind_table.h"

#include "platform/services/dialog_ids.h"

#include <stdexcept>

namespace pipe_dialogs {
namespace {

namespace ids = services::ids;

// The two defaults are written out separately and not converted from each other: a diameter of 400
// in millimetres stands beside 20 in inches, where a conversion would give about 15.75. Changing
// one therefore leaves the other as it is. The name is kept as a view, which works because the
// callers pass string literals that outlive the table.
PipeValueSpec real(std::string_view name, int control, double mm, double inch) {
    return {name, control, mm, inch, ValueRole::real};
}
// A count has no unit, so one preset fills both the millimetre and the inch default and a unit
// switch cannot change it. It is held as a double because all roles share the same default fields;
// a small whole number such as 5 is exact there.
PipeValueSpec count(std::string_view name, int control, int preset) {
    return {name, control, double(preset), double(preset), ValueRole::count};
}
// One value stands for a whole group of radio buttons, so the control given is the group's first
// button and not the chosen one. The default is 0 in both unit systems.
PipeValueSpec measure(std::string_view name, int first_button) {
    return {name, first_button, 0.0, 0.0, ValueRole::measure};
}
// Each split flag has a button of its own, unlike the measure group. The preset is 0 or 1 and is
// the same in both unit systems.
PipeValueSpec split(std::string_view name, int button, int preset) {
    return {name, button, double(preset), double(preset), ValueRole::split};
}
// The name is fixed here, so the kinds that use it, No03 and No04, share the spelling
// m_intLinkForm and differ only in the control passed. Their builder arguments must use this same
// name.
PipeValueSpec link_form(int preview) { return {"m_intLinkForm", preview, 0.0, 0.0, ValueRole::link_form}; }

// The limit lies in the check form; the caller chooses only the value and the message shown when
// it fails. The second value name stays empty because this form looks at one value alone.
PipeCheckSpec at_least(std::string_view value, int id) {
    return {CheckForm::at_least_tenth_thousandth, value, {}, id, {}};
}
// The message is always 61666 here. Kinds that need another rule for the thickness do not use this
// helper: they pair 61666 with at_least or with the thickness_strict form, so the same message can
// stand for different limits.
PipeCheckSpec thickness(std::string_view value) { return {CheckForm::thickness, value, {}, 61666, {}}; }
// For forms that compare two values the order matters: value is the one being judged and other is
// what it is held against. Forms that look at one value get an empty other.
PipeCheckSpec check(CheckForm form, std::string_view value, std::string_view other, int id) {
    return {form, value, other, id, {}};
}

// Holds only the name, not a number: the value is looked up when resolve_builder_call runs for the
// current dialog values. It serves reals, counts, the measure choice and the link form alike.
BuilderArgumentSpec arg(std::string_view value) { return {ArgumentForm::value, value, 0.0, {}}; }
// The builder receives one divided by the value, so a ratio of 2 arrives as 0.5. The value has to
// be checked against zero before the call is resolved, as No05 does.
BuilderArgumentSpec reciprocal(std::string_view value) { return {ArgumentForm::reciprocal, value, 0.0, {}}; }
BuilderArgumentSpec real_constant(double x) { return {ArgumentForm::real_constant, {}, x, {}}; }
// The whole number travels in the same double field as a real constant; the form is what tells the
// two apart. Using real_constant for a whole-number parameter would lose that distinction.
BuilderArgumentSpec int_constant(int n) { return {ArgumentForm::int_constant, {}, double(n), {}}; }
// All the flags together make one builder argument. Their order in the list is the order of the
// array elements, so swapping two names would move a seam to another place on the pipe.
BuilderArgumentSpec splits(std::vector<std::string_view> flags) {
    return {ArgumentForm::split_array, {}, 0.0, std::move(flags)};
}

// Position ties the three inputs together: the first name gets the first button and the first
// preset, and so on. The array parameters have exactly four elements, so a fifth number does not
// compile, while a shorter list would be filled up with zeros. Despite the parameter names, full
// value names are passed, not prefixes.
std::vector<PipeValueSpec> round_splits(std::string_view prefix_0, std::string_view prefix_90,
                                        std::string_view prefix_180, std::string_view prefix_270,
                                        const int (&buttons)[4], const int (&presets)[4]) {
    return {split(prefix_0, buttons[0], presets[0]), split(prefix_90, buttons[1], presets[1]),
            split(prefix_180, buttons[2], presets[2]), split(prefix_270, buttons[3], presets[3])};
}

// Adds copies at the end and keeps the order of both lists, so the split flags follow the values
// already set. It must run after the plain assignment to k.values, which would otherwise throw the
// added flags away.
void append(std::vector<PipeValueSpec>& to, const std::vector<PipeValueSpec>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The pipe has one bottom and two upper ends, left and right. The values list the right end before
// the left, while the builder wants the left first, so the two lists must not be lined up by
// position; only the names connect them.
PipeKind no01() {
    // The flag true is what makes register_pipe_dialog_resets include this kind in the unit
    // switch. The trailing empty braces are lists that the statements below fill.
    PipeKind k{
        PipeKindId::No01, "PipeObject01", "CDialogPipeObject01", ids::IDD_PIPE_OBJECT_01, 488, 493, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo01DisplacementXRight", 2027, 200, 10),
                real("m_dblPipeNo01DisplacementXLeft", 2026, 200, 10),
                real("m_dblPipeNo01DiameterBottom", 2028, 400, 20),
                real("m_dblPipeNo01AngleRight", 2022, 0, 0),
                real("m_dblPipeNo01AngleLeft", 2021, 0, 0),
                real("m_dblPipeNo01HeightRight", 2020, 400, 20),
                real("m_dblPipeNo01HeightLeft", 2019, 400, 20),
                real("m_dblPipeNo01DiameterRight", 1003, 200, 10),
                real("m_dblPipeNo01DiameterLeft", 1002, 200, 10),
                real("m_dblPipeNo01DisplacementYRight", 2030, 0, 0),
                real("m_dblPipeNo01DisplacementYLeft", 2029, 0, 0),
                real("m_dblPipeNo01Thickness", 2036, 2, 0.06),
                measure("m_intRadioMeasureOutside", 2041)};
    append(k.values, round_splits("m_intPipeNo01Split_0", "m_intPipeNo01Split_90", "m_intPipeNo01Split_180",
                                  "m_intPipeNo01Split_270", {2046, 2047, 2048, 2049}, {0, 0, 1, 0}));
    // The order decides which message appears, since accept_pipe_values shows only the first
    // failure. With a bottom diameter of 0 and a thickness of -1, the user sees 61663 and learns
    // of the thickness only on the next OK.
    k.checks = {at_least("m_dblPipeNo01DiameterBottom", 61663), at_least("m_dblPipeNo01DiameterRight", 61664),
                at_least("m_dblPipeNo01DiameterLeft", 61665), thickness("m_dblPipeNo01Thickness")};
    // One set of four flags serves both upper ends: the dialog has a single group of split
    // buttons, and the builder takes an array for each end.
    const auto ring = splits({"m_intPipeNo01Split_0", "m_intPipeNo01Split_90", "m_intPipeNo01Split_180",
                              "m_intPipeNo01Split_270"});
    // The arguments go by position: bottom diameter, then five values and the ring for the left
    // end, the same for the right end, then thickness and measure. Within each end the order is
    // diameter, angle, X, Y, height. Nothing in the table names the parameters, so two swapped
    // reals would still be accepted and give a wrong pipe.
    k.builders = {{PipeBuilderId::No01,
                   {arg("m_dblPipeNo01DiameterBottom"), arg("m_dblPipeNo01DiameterLeft"),
                    arg("m_dblPipeNo01AngleLeft"), arg("m_dblPipeNo01DisplacementXLeft"),
                    arg("m_dblPipeNo01DisplacementYLeft"), arg("m_dblPipeNo01HeightLeft"), ring,
                    arg("m_dblPipeNo01DiameterRight"), arg("m_dblPipeNo01AngleRight"),
                    arg("m_dblPipeNo01DisplacementXRight"), arg("m_dblPipeNo01DisplacementYRight"),
                    arg("m_dblPipeNo01HeightRight"), ring, arg("m_dblPipeNo01Thickness"),
                    arg("m_intRadioMeasureOutside")}}};
    return k;
}

// A single reducing pipe with one ring of splits. Unlike No01 it has one upper end, so the flags
// are passed only once.
PipeKind no02() {
    PipeKind k{
        PipeKindId::No02, "PipeObject02", "CDialogPipeObject02", ids::IDD_PIPE_OBJECT_02, 496, 493, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo02DiameterBottom", 2056, 400, 20), real("m_dblPipeNo02DiameterTop", 2054, 200, 10),
                real("m_dblPipeNo02DisplacementX", 2057, 10, 5),    real("m_dblPipeNo02DisplacementY", 2058, 0, 0),
                real("m_dblPipeNo02Height", 2055, 400, 20),         real("m_dblPipeNo02Thickness", 2059, 2, 0.06),
                measure("m_intPipeNo02MeasureOutside", 2047)};
    append(k.values, round_splits("m_intPipeNo02Split_0", "m_intPipeNo02Split_90", "m_intPipeNo02Split_180",
                                  "m_intPipeNo02Split_270", {2050, 2051, 2052, 2053}, {0, 0, 1, 0}));
    k.checks = {at_least("m_dblPipeNo02DiameterBottom", 61663), at_least("m_dblPipeNo02DiameterTop", 61667),
                thickness("m_dblPipeNo02Thickness")};
    // The constant 0.0 between height and thickness fills a builder parameter for which the dialog
    // has no field. It has to stay, because without it the thickness and everything after it would
    // move up one place.
    k.builders = {{PipeBuilderId::No02,
                   {arg("m_dblPipeNo02DiameterBottom"), arg("m_dblPipeNo02DiameterTop"),
                    arg("m_dblPipeNo02DisplacementX"), arg("m_dblPipeNo02DisplacementY"), arg("m_dblPipeNo02Height"),
                    real_constant(0.0), arg("m_dblPipeNo02Thickness"),
                    splits({"m_intPipeNo02Split_0", "m_intPipeNo02Split_90", "m_intPipeNo02Split_180",
                            "m_intPipeNo02Split_270"}),
                    arg("m_intPipeNo02MeasureOutside")}}};
    return k;
}

// A main pipe with a branch. Its builder is shared with No04, so a change to the argument order
// here has to be made there as well; both lists have sixteen entries that must match place for
// place.
PipeKind no03() {
    PipeKind k{
        PipeKindId::No03, "PipeObject03", "CDialogPipeObject03", ids::IDD_PIPE_OBJECT_03, 497, 493, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo03AngleSub", 2065, 15, 10),
                real("m_dblPipeNo03AngleSubAndMainCenterLine", 2068, 60, 45),
                real("m_dblPipeNo03DiameterTopMain", 2062, 300, 15),
                real("m_dblPipeNo03DiameterBottomMain", 2069, 400, 30),
                real("m_dblPipeNo03DiameterTopSub", 2067, 150, 10),
                real("m_dblPipeNo03DistanceBetweenTwoCenterLines", 2077, 0, 0),
                real("m_dblPipeNo03DistanceSubTopToMainCenterLine", 2079, 300, 18),
                real("m_dblPipeNo03HeightMain", 2064, 500, 30),
                real("m_dblPipeNo03HeightSubTopCenter", 2063, 300, 22),
                real("m_dblPipeNo03Thickness", 2078, 2, 0.06),
                measure("m_intPipeNo03MeasureOutside", 2070)};
    append(k.values, round_splits("m_intPipeNo03Split_0", "m_intPipeNo03Split_90", "m_intPipeNo03Split_180",
                                  "m_intPipeNo03Split_270", {2073, 2074, 2075, 2076}, {0, 0, 1, 0}));
    // Added after the splits, so it is the last value of the kind. It starts at 0 in both unit
    // systems, like the measure choice.
    k.values.push_back(link_form(2197));
    k.checks = {at_least("m_dblPipeNo03DiameterTopMain", 61669), at_least("m_dblPipeNo03DiameterBottomMain", 61668),
                at_least("m_dblPipeNo03DiameterTopSub", 61670), thickness("m_dblPipeNo03Thickness")};
    // The same flags go to the builder twice, since it takes two split arrays and the dialog
    // offers one group of buttons.
    const auto ring = splits({"m_intPipeNo03Split_0", "m_intPipeNo03Split_90", "m_intPipeNo03Split_180",
                              "m_intPipeNo03Split_270"});
    // The whole-number constant 3 near the end tells the shared builder which dialog is calling;
    // No04 passes 4 in the same place. The 0.0 before the thickness has no field in either dialog.
    k.builders = {{PipeBuilderId::No03,
                   {arg("m_dblPipeNo03AngleSub"), arg("m_dblPipeNo03AngleSubAndMainCenterLine"),
                    arg("m_dblPipeNo03DiameterTopMain"), arg("m_dblPipeNo03DiameterBottomMain"),
                    arg("m_dblPipeNo03DiameterTopSub"), arg("m_dblPipeNo03DistanceBetweenTwoCenterLines"),
                    arg("m_dblPipeNo03DistanceSubTopToMainCenterLine"), arg("m_dblPipeNo03HeightMain"),
                    arg("m_dblPipeNo03HeightSubTopCenter"), real_constant(0.0), arg("m_dblPipeNo03Thickness"), ring,
                    ring, arg("m_intPipeNo03MeasureOutside"), int_constant(3), arg("m_intLinkForm")}}};
    return k;
}

// A straight main pipe with a straight branch, built as a special case of No03. What No03 asks for
// and this dialog lacks is filled in: the branch angle is a constant 0, and the one main diameter
// is used for both top and bottom, so the main pipe does not taper.
PipeKind no04() {
    PipeKind k{
        PipeKindId::No04, "PipeObject04", "CDialogPipeObject04", ids::IDD_PIPE_OBJECT_04, 500, 493, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo04AngleSubToMain", 2091, 60, 45),
                real("m_dblPipeNo04DiameterMain", 2087, 250, 20),
                real("m_dblPipeNo04DiameterSub", 2088, 100, 15),
                real("m_dblPipeNo04DistanceBetweenCenterLines", 2086, 0, 0),
                real("m_dblPipeNo04DistanceSubTopToMainCenterLine", 2090, 250, 18),
                real("m_dblPipeNo04HeightMain", 2085, 400, 30),
                real("m_dblPipeNo04HeightSub", 2089, 250, 22),
                real("m_dblPipeNo04Thickness", 2099, 2, 0.06),
                measure("m_intPipeNo04MeasureOutside", 2092)};
    append(k.values, round_splits("m_intPipeNo04Split_0", "m_intPipeNo04Split_90", "m_intPipeNo04Split_180",
                                  "m_intPipeNo04Split_270", {2095, 2096, 2097, 2098}, {0, 0, 1, 0}));
    k.values.push_back(link_form(2198));
    // The comparison of the two diameters comes after each has passed its own limit, so a zero
    // diameter gets its own message and not 61696. With the millimetre defaults, a main of 250
    // against a branch of 100 passes; a main of 80 against the same branch is refused.
    k.checks = {at_least("m_dblPipeNo04DiameterMain", 61671), at_least("m_dblPipeNo04DiameterSub", 61672),
                check(CheckForm::not_smaller_than_other, "m_dblPipeNo04DiameterMain", "m_dblPipeNo04DiameterSub",
                      61696),
                thickness("m_dblPipeNo04Thickness")};
    const auto ring = splits({"m_intPipeNo04Split_0", "m_intPipeNo04Split_90", "m_intPipeNo04Split_180",
                              "m_intPipeNo04Split_270"});
    // With the millimetre defaults the builder gets 0, 60, 250, 250, 100, 0, 250, 400, 250, 0, 2,
    // then the ring twice, measure 0, the constant 4 and link form 0. The builder id is No03 on
    // purpose; the 4 is what sets this kind apart.
    k.builders = {{PipeBuilderId::No03,
                   {real_constant(0.0), arg("m_dblPipeNo04AngleSubToMain"), arg("m_dblPipeNo04DiameterMain"),
                    arg("m_dblPipeNo04DiameterMain"), arg("m_dblPipeNo04DiameterSub"),
                    arg("m_dblPipeNo04DistanceBetweenCenterLines"), arg("m_dblPipeNo04DistanceSubTopToMainCenterLine"),
                    arg("m_dblPipeNo04HeightMain"), arg("m_dblPipeNo04HeightSub"), real_constant(0.0),
                    arg("m_dblPipeNo04Thickness"), ring, ring, arg("m_intPipeNo04MeasureOutside"), int_constant(4),
                    arg("m_intLinkForm")}}};
    return k;
}

// A pipe with sloped ends whose section may be round or elliptic. It is one of the two kinds here
// with more than one builder, and its ratio field is 1 by default in both unit systems.
PipeKind no05() {
    PipeKind k{
        PipeKindId::No05, "PipeObject05", "CDialogPipeObject05", ids::IDD_PIPE_OBJECT_05, 709, 493, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo05Diameter", 2094, 400, 15),
                real("m_dblPipeNo05Height", 2093, 400, 30),
                real("m_dblPipeNo05RelativeAngleXAxis", 2097, 0, 0),
                real("m_dblPipeNo05SlopeBottom", 2096, 15, 15),
                real("m_dblPipeNo05SlopeTop", 2095, 15, 15),
                real("m_dblPipeNo05MajorMinor", 2105, 1, 1),
                real("m_dblPipeNo05Thickness", 1002, 2, 0.06),
                measure("m_intPipeNo05MeasureOutside", 2098)};
    append(k.values, round_splits("m_intPipeNo05Split_0", "m_intPipeNo05Split_90", "m_intPipeNo05Split_180",
                                  "m_intPipeNo05Split_270", {2101, 2102, 2103, 2104}, {0, 0, 1, 0}));
    // The ratio D/d is divided by for d and for the elliptic builder, so a
    // ratio that is zero or nearly so is refused rather than only a negative one.
    k.checks = {at_least("m_dblPipeNo05Diameter", 61673),
                at_least("m_dblPipeNo05Height", 61674),
                check(CheckForm::within_right_angle, "m_dblPipeNo05SlopeBottom", {}, 61675),
                check(CheckForm::within_right_angle, "m_dblPipeNo05SlopeTop", {}, 61676),
                at_least("m_dblPipeNo05MajorMinor", 61697),
                thickness("m_dblPipeNo05Thickness")};
    // Of the checks above, the ratio's uses 61697, the number accept_pipe_values also shows when a
    // builder answers false. The message alone does not tell the two apart; the outcome does,
    // being refused in one case and build_failed in the other.
    const auto ring = splits({"m_intPipeNo05Split_0", "m_intPipeNo05Split_90", "m_intPipeNo05Split_180",
                              "m_intPipeNo05Split_270"});
    // Both builders take the same nine arguments after their first two, so these are written once
    // and cannot drift apart. The two leading zeros are parameters without a field in this dialog.
    const auto tail = std::vector<BuilderArgumentSpec>{real_constant(0.0),
                                                       real_constant(0.0),
                                                       arg("m_dblPipeNo05Height"),
                                                       arg("m_dblPipeNo05SlopeBottom"),
                                                       arg("m_dblPipeNo05SlopeTop"),
                                                       arg("m_dblPipeNo05RelativeAngleXAxis"),
                                                       arg("m_dblPipeNo05Thickness"),
                                                       ring,
                                                       arg("m_intPipeNo05MeasureOutside")};
    // The round builder also wants two diameters, so the same one is given twice. A diameter of
    // 400 gives 400 and 400.
    BuilderSpec round{PipeBuilderId::No05, {arg("m_dblPipeNo05Diameter"), arg("m_dblPipeNo05Diameter")}};
    // The second argument is not a second diameter but the inverse of the ratio: with diameter 400
    // and ratio 2 the builder gets 400 and 0.5. This is why the two heads cannot be exchanged.
    BuilderSpec elliptic{PipeBuilderId::No05Elliptic,
                         {arg("m_dblPipeNo05Diameter"), reciprocal("m_dblPipeNo05MajorMinor")}};
    // The tail must be added before the assignment to k.builders, which copies both specs;
    // arguments added later would not reach the table. Each list then has eleven entries.
    round.arguments.insert(round.arguments.end(), tail.begin(), tail.end());
    elliptic.arguments.insert(elliptic.arguments.end(), tail.begin(), tail.end());
    k.builders = {round, elliptic};
    // With two builders in the list, this names the rule for picking one from the values. Kinds
    // with a single builder leave the field as it is.
    k.choice = BuilderChoice::round_or_elliptic;
    return k;
}

// An offset pipe with a straight piece at each end. It differs from the other kinds in having a
// check with a literal text and one that looks at two displacements together.
PipeKind no06() {
    PipeKind k{
        PipeKindId::No06, "PipeObject06", "CDialogPipeObject06", ids::IDD_PIPE_OBJECT_06, 505, 493, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo06Diameter", 2105, 150, 15),     real("m_dblPipeNo06DisplacementX", 2103, 200, 10),
                real("m_dblPipeNo06DisplacementY", 2104, 50, 10), real("m_dblPipeNo06Height", 2108, 350, 40),
                real("m_dblPipeNo06HeightDown", 2106, 100, 10),   real("m_dblPipeNo06HeightUp", 2107, 100, 10),
                real("m_dblPipeNo06Thickness", 2109, 2, 0.06),    measure("m_intPipeNo06MeasureOutside", 2114)};
    append(k.values, round_splits("m_intPipeNo06Split_0", "m_intPipeNo06Split_90", "m_intPipeNo06Split_180",
                                  "m_intPipeNo06Split_270", {2110, 2111, 2112, 2113}, {0, 0, 1, 0}));
    // The height check is written out in full because it carries its own text and the id 0, which
    // at_least cannot express. The displacement check comes last: X 0 with Y 50 passes, and only
    // when both are 0 does 61679 appear. A single at_least on each displacement would wrongly
    // refuse a pipe shifted along one axis only.
    k.checks = {at_least("m_dblPipeNo06Diameter", 61673),
                {CheckForm::at_least_tenth_thousandth, "m_dblPipeNo06Height", {}, 0,
                 "The total length is not rational"},
                at_least("m_dblPipeNo06HeightDown", 61677),
                at_least("m_dblPipeNo06HeightUp", 61678),
                thickness("m_dblPipeNo06Thickness"),
                check(CheckForm::not_both_zero, "m_dblPipeNo06DisplacementX", "m_dblPipeNo06DisplacementY", 61679)};
    k.builders = {{PipeBuilderId::No06,
                   {arg("m_dblPipeNo06Diameter"), arg("m_dblPipeNo06DisplacementX"), arg("m_dblPipeNo06DisplacementY"),
                    arg("m_dblPipeNo06Height"), arg("m_dblPipeNo06HeightDown"), arg("m_dblPipeNo06HeightUp"),
                    arg("m_dblPipeNo06Thickness"),
                    splits({"m_intPipeNo06Split_0", "m_intPipeNo06Split_90", "m_intPipeNo06Split_180",
                            "m_intPipeNo06Split_270"}),
                    arg("m_intPipeNo06MeasureOutside")}}};
    return k;
}

// A bend made of several pieces. The number of pieces is the one count in the table, so it is the
// same after a unit switch while the lengths change.
PipeKind no07() {
    PipeKind k{
        PipeKindId::No07, "PipeObject07", "CDialogPipeObject07", ids::IDD_PIPE_OBJECT_07, 524, 493, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo07Angle", 2129, 90, 90),      real("m_dblPipeNo07Diameter", 2128, 200, 20),
                real("m_dblPipeNo07HeightDown", 2127, 0, 0),   real("m_dblPipeNo07HeightUp", 2126, 0, 0),
                real("m_dblPipeNo07Radius", 2131, 300, 30),    real("m_dblPipeNo07Thickness", 1002, 2, 0.06),
                count("m_intPipeNo07NumOfBits", 2138, 5),      measure("m_intPipeNo07MeasureOutside", 2130)};
    append(k.values, round_splits("m_intPipeNo07Split_0", "m_intPipeNo07Split_90", "m_intPipeNo07Split_180",
                                  "m_intPipeNo07Split_270", {2134, 2135, 2136, 2137}, {0, 0, 1, 0}));
    // The two end heights may be 0, which is also their default, so they use not_negative;
    // at_least would refuse the untouched dialog. The number of pieces must be more than two: 3
    // passes, 2 is refused with 61682, and the default is 5.
    k.checks = {at_least("m_dblPipeNo07Angle", 61680),
                at_least("m_dblPipeNo07Diameter", 61673),
                check(CheckForm::not_negative, "m_dblPipeNo07HeightDown", {}, 61694),
                check(CheckForm::not_negative, "m_dblPipeNo07HeightUp", {}, 61695),
                at_least("m_dblPipeNo07Radius", 61681),
                check(CheckForm::more_than_two, "m_intPipeNo07NumOfBits", {}, 61682),
                thickness("m_dblPipeNo07Thickness")};
    // The order differs from the values list: the radius comes before the angle, although the
    // angle is the first value. Both are plain reals, so only care keeps them in the right places.
    k.builders = {{PipeBuilderId::No07,
                   {arg("m_dblPipeNo07Diameter"), arg("m_dblPipeNo07HeightDown"), arg("m_dblPipeNo07HeightUp"),
                    arg("m_dblPipeNo07Radius"), arg("m_dblPipeNo07Angle"), arg("m_intPipeNo07NumOfBits"),
                    arg("m_dblPipeNo07Thickness"),
                    splits({"m_intPipeNo07Split_0", "m_intPipeNo07Split_90", "m_intPipeNo07Split_180",
                            "m_intPipeNo07Split_270"}),
                    arg("m_intPipeNo07MeasureOutside")}}};
    return k;
}

// A rectangular bottom with rounded corners running to a round top. Its eight flags belong to two
// groups, top and bottom, so they are listed one by one and not through round_splits, which
// handles four.
PipeKind no08() {
    PipeKind k{
        PipeKindId::No08, "PipeObject08", "CDialogPipeObject08", ids::IDD_PIPE_OBJECT_08, 528, 531, true, {}, {}, {}};
    // The top flags and bottom flags are grouped here, but their button ids alternate, 2150 for
    // the top and 2151 for the bottom, and the last pair jumps to 1014 and 1015. An id must
    // therefore never be worked out by adding to the first one.
    k.values = {real("m_dblPipeNo08DiameterTop", 2140, 80, 15),   real("m_dblPipeNo08DisplacementX", 2143, 0, 0),
                real("m_dblPipeNo08DisplacementY", 2144, 0, 0),   real("m_dblPipeNo08Height", 2139, 150, 25),
                real("m_dblPipeNo08Length", 2142, 200, 30),       real("m_dblPipeNo08RadiusBottom", 2145, 5, 0.12),
                real("m_dblPipeNo08Width", 2141, 100, 30),        real("m_dblPipeNo08Thickness", 2146, 2, 0.06),
                measure("m_intPipeNo08MeasureOutside", 2147),
                split("m_intPipeNo08SplitTop_0", 2150, 1),        split("m_intPipeNo08SplitTop_90", 2152, 1),
                split("m_intPipeNo08SplitTop_180", 2154, 1),      split("m_intPipeNo08SplitTop_270", 1014, 1),
                split("m_intPipeNo08SplitBottom_1", 2151, 0),     split("m_intPipeNo08SplitBottom_2", 2153, 0),
                split("m_intPipeNo08SplitBottom_3", 2155, 0),     split("m_intPipeNo08SplitBottom_4", 1015, 0)};
    k.checks = {at_least("m_dblPipeNo08DiameterTop", 61673), at_least("m_dblPipeNo08Height", 61674),
                at_least("m_dblPipeNo08Length", 61683),      at_least("m_dblPipeNo08Width", 61684),
                at_least("m_dblPipeNo08RadiusBottom", 61685), thickness("m_dblPipeNo08Thickness")};
    // The flags are woven together, a bottom one before each top one, to suit the order of the
    // builder's array. With the defaults, top 1 and bottom 0, the array reads 0, 1, 0, 1, 0, 1, 0,
    // 1. Passing them in the order of the values list would give 1, 1, 1, 1, 0, 0, 0, 0 and put
    // the seams elsewhere.
    k.builders = {{PipeBuilderId::No08,
                   {arg("m_dblPipeNo08Length"), arg("m_dblPipeNo08Width"), arg("m_dblPipeNo08RadiusBottom"),
                    arg("m_dblPipeNo08DiameterTop"), arg("m_dblPipeNo08DisplacementX"),
                    arg("m_dblPipeNo08DisplacementY"), arg("m_dblPipeNo08Height"), arg("m_dblPipeNo08Thickness"),
                    splits({"m_intPipeNo08SplitBottom_1", "m_intPipeNo08SplitTop_0", "m_intPipeNo08SplitBottom_2",
                            "m_intPipeNo08SplitTop_90", "m_intPipeNo08SplitBottom_3", "m_intPipeNo08SplitTop_180",
                            "m_intPipeNo08SplitBottom_4", "m_intPipeNo08SplitTop_270"}),
                    arg("m_intPipeNo08MeasureOutside")}}};
    return k;
}

// Rectangle to rectangle with one corner radius. The transition kind RecRec further down has a
// radius for each end and is a separate entry with its own builder.
PipeKind no09() {
    PipeKind k{
        PipeKindId::No09, "PipeObject09", "CDialogPipeObject09", ids::IDD_PIPE_OBJECT_09, 532, 531, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo09DisplacementX", 2157, 0, 0),    real("m_dblPipeNo09DisplacementY", 2159, 0, 0),
                real("m_dblPipeNo09Height", 2156, 150, 25),        real("m_dblPipeNo09LengthBottom", 2161, 200, 30),
                real("m_dblPipeNo09WidthBottom", 2160, 200, 30),   real("m_dblPipeNo09LengthTop", 2174, 100, 15),
                real("m_dblPipeNo09WidthTop", 2175, 100, 15),      real("m_dblPipeNo09Radius", 2158, 5, 0.12),
                real("m_dblPipeNo09Thickness", 2173, 2, 0.06),     measure("m_intPipeNo09MeasureOutside", 2162),
                split("m_intPipeNo09Split_Corner_0", 2165, 1),     split("m_intPipeNo09Split_Corner_1", 2167, 0),
                split("m_intPipeNo09Split_Corner_2", 2169, 1),     split("m_intPipeNo09Split_Corner_3", 2171, 0),
                split("m_intPipeNo09Split_Mid_0", 2166, 0),        split("m_intPipeNo09Split_Mid_1", 2168, 0),
                split("m_intPipeNo09Split_Mid_2", 2170, 0),        split("m_intPipeNo09Split_Mid_3", 2172, 0)};
    // Lengths and widths have messages of their own for bottom and top, 61686 to 61689, so the
    // user can tell which field was refused. The radius needs a positive value here, just as in
    // No08 and No10.
    k.checks = {at_least("m_dblPipeNo09Height", 61674),      at_least("m_dblPipeNo09LengthBottom", 61686),
                at_least("m_dblPipeNo09WidthBottom", 61688), at_least("m_dblPipeNo09LengthTop", 61687),
                at_least("m_dblPipeNo09WidthTop", 61689),    at_least("m_dblPipeNo09Radius", 61685),
                thickness("m_dblPipeNo09Thickness")};
    // Corner and middle flags alternate, beginning with a corner. The corner presets 1, 0, 1, 0
    // and the middle presets 0 give 1, 0, 0, 0, 1, 0, 0, 0, so by default the pipe is split at two
    // opposite corners.
    k.builders = {{PipeBuilderId::No09,
                   {arg("m_dblPipeNo09LengthBottom"), arg("m_dblPipeNo09WidthBottom"), arg("m_dblPipeNo09Radius"),
                    arg("m_dblPipeNo09LengthTop"), arg("m_dblPipeNo09WidthTop"), arg("m_dblPipeNo09DisplacementX"),
                    arg("m_dblPipeNo09DisplacementY"), arg("m_dblPipeNo09Height"), arg("m_dblPipeNo09Thickness"),
                    splits({"m_intPipeNo09Split_Corner_0", "m_intPipeNo09Split_Mid_0", "m_intPipeNo09Split_Corner_1",
                            "m_intPipeNo09Split_Mid_1", "m_intPipeNo09Split_Corner_2", "m_intPipeNo09Split_Mid_2",
                            "m_intPipeNo09Split_Corner_3", "m_intPipeNo09Split_Mid_3"}),
                    arg("m_intPipeNo09MeasureOutside")}}};
    return k;
}

// Like No08 a rectangular bottom with a round top, but the top can also be sloped and turned.
// Control ids are unique only within one dialog: 2165 is a corner flag in No09 and the top
// diameter here, so an id means nothing without its kind.
PipeKind no10() {
    PipeKind k{
        PipeKindId::No10, "PipeObject10", "CDialogPipeObject10", ids::IDD_PIPE_OBJECT_10, 537, 531, true, {}, {}, {}};
    k.values = {real("m_dblPipeNo10DiameterTop", 2165, 100, 15), real("m_dblPipeNo10DisplacementX", 2171, 0, 0),
                real("m_dblPipeNo10DisplacementY", 2170, 0, 0),  real("m_dblPipeNo10RotatingTop", 2169, 45, 45),
                real("m_dblPipeNo10SlopeTop", 2166, 15, 15),     real("m_dblPipeNo10Height", 2164, 150, 20),
                real("m_dblPipeNo10LengthBot", 2167, 200, 30),   real("m_dblPipeNo10WidthBot", 2168, 150, 30),
                real("m_dblPipeNo10RadiusBot", 2172, 5, 0.24),   real("m_dblPipeNo10Thickness", 2184, 2, 0.06),
                measure("m_intPipeNo10MeasureOutside", 2173),
                split("m_intPipeNo10SplitCor_0", 2176, 1),       split("m_intPipeNo10SplitCor_1", 2177, 1),
                split("m_intPipeNo10SplitCor_2", 2178, 1),       split("m_intPipeNo10SplitCor_3", 2179, 1),
                split("m_intPipeNo10SplitSide_0", 2180, 0),      split("m_intPipeNo10SplitSide_1", 2181, 0),
                split("m_intPipeNo10SplitSide_2", 2182, 0),      split("m_intPipeNo10SplitSide_3", 2183, 0)};
    k.checks = {at_least("m_dblPipeNo10DiameterTop", 61673), at_least("m_dblPipeNo10Height", 61674),
                at_least("m_dblPipeNo10LengthBot", 61686),   at_least("m_dblPipeNo10WidthBot", 61688),
                at_least("m_dblPipeNo10RadiusBot", 61685),   thickness("m_dblPipeNo10Thickness")};
    // The turning angle goes before the slope, and both before the thickness. The flags alternate
    // corner and side, which with the defaults gives 1, 0, 1, 0, 1, 0, 1, 0.
    k.builders = {{PipeBuilderId::No10,
                   {arg("m_dblPipeNo10LengthBot"), arg("m_dblPipeNo10WidthBot"), arg("m_dblPipeNo10RadiusBot"),
                    arg("m_dblPipeNo10DiameterTop"), arg("m_dblPipeNo10DisplacementX"),
                    arg("m_dblPipeNo10DisplacementY"), arg("m_dblPipeNo10Height"), arg("m_dblPipeNo10RotatingTop"),
                    arg("m_dblPipeNo10SlopeTop"), arg("m_dblPipeNo10Thickness"),
                    splits({"m_intPipeNo10SplitCor_0", "m_intPipeNo10SplitSide_0", "m_intPipeNo10SplitCor_1",
                            "m_intPipeNo10SplitSide_1", "m_intPipeNo10SplitCor_2", "m_intPipeNo10SplitSide_2",
                            "m_intPipeNo10SplitCor_3", "m_intPipeNo10SplitSide_3"}),
                    arg("m_intPipeNo10MeasureOutside")}}};
    return k;
}

// A bottom pipe that parts into two upper ones. The split flags apply to the whole pipe, so they
// are passed once, not once per end as in No01.
PipeKind no11() {
    PipeKind k{
        PipeKindId::No11, "PipeObject11", "CDialogPipeObject11", ids::IDD_PIPE_OBJECT_11, 577, 493, true, {}, {}, {}};
    k.values = {
        real("m_dblPipeNo11DiameterBot", 2177, 300, 20),      real("m_dblPipeNo11DiameterTopLeft", 2178, 100, 10),
        real("m_dblPipeNo11DiameterTopRight", 2179, 100, 10), real("m_dblPipeNo11DistanceLeft", 2183, 250, 15),
        real("m_dblPipeNo11DistanceRight", 2184, 250, 15),    real("m_dblPipeNo11HeightCenter", 2182, 300, 15),
        real("m_dblPipeNo11HeightLeft", 2180, 500, 30),       real("m_dblPipeNo11HeightRight", 2181, 500, 30),
        real("m_dblPipeNo11Thickness", 2185, 2, 0.06),        measure("m_intPipeNo11MeasureOutside", 2186)};
    // The presets 0, 1, 0, 1 set two opposite seams, at 90 and 270, where the other classic kinds
    // with a ring, No12 aside, begin with the single seam at 180.
    append(k.values, round_splits("m_intPipeNo11Split_0", "m_intPipeNo11Split_90", "m_intPipeNo11Split_180",
                                  "m_intPipeNo11Split_270", {2189, 2190, 2191, 2192}, {0, 1, 0, 1}));
    // The left diameter is checked before the right, the reverse of No01, though the messages are
    // the same ones: 61665 for left, 61664 for right. The thickness uses its own strict form, so
    // the thickness helper must not be put in its place.
    k.checks = {at_least("m_dblPipeNo11DiameterBot", 61663), at_least("m_dblPipeNo11DiameterTopLeft", 61665),
                at_least("m_dblPipeNo11DiameterTopRight", 61664),
                check(CheckForm::thickness_strict, "m_dblPipeNo11Thickness", {}, 61666)};
    // After the bottom diameter and the centre height come three values for the left end and three
    // for the right, each in the order diameter, height, distance. The values list groups them by
    // sort instead, diameters first, then distances.
    k.builders = {{PipeBuilderId::No11,
                   {arg("m_dblPipeNo11DiameterBot"), arg("m_dblPipeNo11HeightCenter"),
                    arg("m_dblPipeNo11DiameterTopLeft"), arg("m_dblPipeNo11HeightLeft"),
                    arg("m_dblPipeNo11DistanceLeft"), arg("m_dblPipeNo11DiameterTopRight"),
                    arg("m_dblPipeNo11HeightRight"), arg("m_dblPipeNo11DistanceRight"), arg("m_dblPipeNo11Thickness"),
                    splits({"m_intPipeNo11Split_0", "m_intPipeNo11Split_90", "m_intPipeNo11Split_180",
                            "m_intPipeNo11Split_270"}),
                    arg("m_intPipeNo11MeasureOutside")}}};
    return k;
}

// A pipe standing on a lying one. It is the kind whose last check uses the saddle angle that
// accept_pipe_values takes as a parameter and hands on to first_failed_check.
PipeKind no12() {
    PipeKind k{
        PipeKindId::No12, "PipeObject12", "CDialogPipeObject12", ids::IDD_PIPE_OBJECT_12, 579, 493, true, {}, {}, {}};
    k.values = {
        real("m_dblPipeNo12AngleTop", 2192, 30, 30),     real("m_dblPipeNo12DiameterBot", 2191, 300, 30),
        real("m_dblPipeNo12DiameterTop", 2190, 100, 15), real("m_dblPipeNo12HeightTop", 2189, 300, 25),
        real("m_dblPipeNo12LengthBot", 2187, 500, 50),   real("m_dblPipeNo12LengthLeftsideToCenter", 2188, 250, 25),
        real("m_dblPipeNo12Thickness", 2193, 2, 0.06),   measure("m_intPipeNo12MeasureOutside", 2194)};
    append(k.values, round_splits("m_intPipeNo12Split_0", "m_intPipeNo12Split_90", "m_intPipeNo12Split_180",
                                  "m_intPipeNo12Split_270", {2197, 2198, 2199, 2200}, {0, 1, 0, 1}));
    // The height is held against half the bottom diameter by its magnitude, so the sign does not
    // matter: with a diameter of 300 the half is 150, and 200 and -200 pass while 100 is refused
    // with 61692. The angle check is last, when the sizes have already passed, and has the id 0
    // because no fixed message is given for it here.
    k.checks = {at_least("m_dblPipeNo12DiameterBot", 61690),
                at_least("m_dblPipeNo12DiameterTop", 61691),
                check(CheckForm::magnitude_above_half_other, "m_dblPipeNo12HeightTop", "m_dblPipeNo12DiameterBot",
                      61692),
                at_least("m_dblPipeNo12LengthBot", 61693),
                check(CheckForm::thickness_strict, "m_dblPipeNo12Thickness", {}, 61666),
                check(CheckForm::saddle_angle_range, "m_dblPipeNo12AngleTop", {}, 0)};
    // The top height comes before the distance from the left side, and the angle follows both. The
    // two lengths of the lying pipe, total and left part, are not next to each other in the list.
    k.builders = {{PipeBuilderId::No12,
                   {arg("m_dblPipeNo12DiameterBot"), arg("m_dblPipeNo12LengthBot"), arg("m_dblPipeNo12DiameterTop"),
                    arg("m_dblPipeNo12HeightTop"), arg("m_dblPipeNo12LengthLeftsideToCenter"),
                    arg("m_dblPipeNo12AngleTop"), arg("m_dblPipeNo12Thickness"),
                    splits({"m_intPipeNo12Split_0", "m_intPipeNo12Split_90", "m_intPipeNo12Split_180",
                            "m_intPipeNo12Split_270"}),
                    arg("m_intPipeNo12MeasureOutside")}}};
    return k;
}

// Flagged false, so the unit switch makes no settings object for it and its stored values survive.
// The two following transition kinds and the spiral are flagged the same way.
PipeKind circle_to_circle() {
    PipeKind k{PipeKindId::CirCir,
               "PipeObjectCirCir",
               "CDialogPipeObjectCirCir",
               ids::IDD_PIPE_OBJECT_CIR_CIR,
               695,
               493,
               false,
               {},
               {},
               {}};
    // The inch defaults of the lengths are rounded conversions of the metric ones, 400 to 15.75
    // and 200 to 7.87, unlike the round figures of the classic kinds. Angles are the same in both
    // systems.
    k.values = {real("m_dblPipeCirCirDiameterBot", 2557, 400, 15.75),
                real("m_dblPipeCirCirDiameterTop", 2555, 200, 7.87),
                real("m_dblPipeCirCirDisplacementX", 2560, 0, 0),
                real("m_dblPipeCirCirDisplacementY", 2559, 0, 0),
                real("m_dblPipeCirCirHeight", 2556, 400, 15.75),
                real("m_dblPipeCirCirSlope", 2554, 15, 15),
                real("m_dblPipeCirCirRotate", 2558, 0, 0),
                real("m_dblPipeCirCirThickness", 2546, 2, 0.06),
                measure("m_intPipeCirCirMeasureOutside", 2547)};
    // The button ids do not rise with the angle: 90 belongs to 2553 and 270 to 2551. Sorting the
    // list would connect the flags to the wrong buttons.
    append(k.values, round_splits("m_intPipeCirCirSplit_0", "m_intPipeCirCirSplit_90", "m_intPipeCirCirSplit_180",
                                  "m_intPipeCirCirSplit_270", {2550, 2553, 2552, 2551}, {0, 0, 1, 0}));
    // The thickness is held to the same lower limit as the diameters, so 0 is refused here. The
    // height is checked too, which No02 does not do.
    k.checks = {at_least("m_dblPipeCirCirDiameterBot", 61663), at_least("m_dblPipeCirCirDiameterTop", 61667),
                at_least("m_dblPipeCirCirHeight", 61674), at_least("m_dblPipeCirCirThickness", 61666)};
    // The top diameter comes before the bottom one, the opposite of No02, and slope and rotation
    // come before the displacements. Copying the argument list of the older reducing pipe would
    // therefore exchange the two ends.
    k.builders = {{PipeBuilderId::CirCir,
                   {arg("m_dblPipeCirCirDiameterTop"), arg("m_dblPipeCirCirDiameterBot"), arg("m_dblPipeCirCirHeight"),
                    arg("m_dblPipeCirCirSlope"), arg("m_dblPipeCirCirRotate"), arg("m_dblPipeCirCirDisplacementX"),
                    arg("m_dblPipeCirCirDisplacementY"), arg("m_dblPipeCirCirThickness"),
                    splits({"m_intPipeCirCirSplit_0", "m_intPipeCirCirSplit_90", "m_intPipeCirCirSplit_180",
                            "m_intPipeCirCirSplit_270"}),
                    arg("m_intPipeCirCirMeasureOutside")}}};
    return k;
}

// A connection whose upper end is placed by its distances from a centre. The table keeps no single
// height for it; the bottom's distance to the centre takes that role in the checks.
PipeKind cone_cylinder() {
    PipeKind k{PipeKindId::ConeCylinder,
               "PipeObjectConeCylinder",
               "CDialogPipeObjectConeCylinder",
               ids::IDD_PIPE_OBJECT_CONE_CYLINDER,
               697,
               493,
               false,
               {},
               {},
               {}};
    k.values = {real("m_dblPipeConeCylinderBotToCenterY", 2564, 450, 17.7),
                real("m_dblPipeConeCylinderDiameterBot", 2567, 400, 15.75),
                real("m_dblPipeConeCylinderDiameterTop", 2566, 200, 7.87),
                real("m_dblPipeConeCylinderThickness", 2554, 2, 0.06),
                real("m_dblPipeConeCylinderTopAngle", 2565, 45, 45),
                real("m_dblPipeConeCylinderTopToCenterX", 2562, 300, 11.8),
                real("m_dblPipeConeCylinderTopToCenterY", 2563, 300, 11.8),
                measure("m_intPipeConeCylinderMeasureOutside", 2557)};
    // The seam is at 0 by default, while the other round transition begins with 180. The buttons
    // here do rise with the angle, from 2558 to 2561.
    append(k.values,
           round_splits("m_intPipeConeCylinderSplit_0", "m_intPipeConeCylinderSplit_90",
                        "m_intPipeConeCylinderSplit_180", "m_intPipeConeCylinderSplit_270", {2558, 2559, 2560, 2561},
                        {1, 0, 0, 0}));
    // The distance from the bottom to the centre is refused with 61674, the number other kinds use
    // for their height. The distances of the top have no entry.
    k.checks = {at_least("m_dblPipeConeCylinderDiameterBot", 61663),
                at_least("m_dblPipeConeCylinderDiameterTop", 61667),
                at_least("m_dblPipeConeCylinderBotToCenterY", 61674),
                at_least("m_dblPipeConeCylinderThickness", 61666)};
    // The thickness stands in the middle of the list, before the top's angle and position, and not
    // just before the flags as in most kinds.
    k.builders = {{PipeBuilderId::ConeCylinder,
                   {arg("m_dblPipeConeCylinderBotToCenterY"), arg("m_dblPipeConeCylinderDiameterBot"),
                    arg("m_dblPipeConeCylinderDiameterTop"), arg("m_dblPipeConeCylinderThickness"),
                    arg("m_dblPipeConeCylinderTopAngle"), arg("m_dblPipeConeCylinderTopToCenterX"),
                    arg("m_dblPipeConeCylinderTopToCenterY"),
                    splits({"m_intPipeConeCylinderSplit_0", "m_intPipeConeCylinderSplit_90",
                            "m_intPipeConeCylinderSplit_180", "m_intPipeConeCylinderSplit_270"}),
                    arg("m_intPipeConeCylinderMeasureOutside")}}};
    return k;
}

// A rectangle to rectangle transition with separate corner radii at bottom and top. Two builders
// take exactly the same arguments, and the choice at the end decides between them.
PipeKind rectangle_to_rectangle() {
    PipeKind k{PipeKindId::RecRec,
               "PipeObjectRecRec",
               "CDialogPipeObjectRecRec",
               ids::IDD_PIPE_OBJECT_REC_REC,
               693,
               531,
               false,
               {},
               {},
               {}};
    k.values = {real("m_dblPipeRecRecDisplacementX", 2553, 0, 0),   real("m_dblPipeRecRecDisplacementY", 2554, 0, 0),
                real("m_dblPipeRecRecHeight", 2546, 150, 5.91),     real("m_dblPipeRecRecLengthBot", 2550, 300, 7.87),
                real("m_dblPipeRecRecLengthTop", 2549, 150, 5.91),  real("m_dblPipeRecRecRadiusBot", 2551, 20, 0.39),
                real("m_dblPipeRecRecRadiusTop", 2552, 20, 0.39),   real("m_dblPipeRecRecThickness", 2534, 2, 0.06),
                real("m_dblPipeRecRecWidthBot", 2547, 400, 3.94),   real("m_dblPipeRecRecWidthTop", 2548, 250, 7.87),
                measure("m_intPipeRecRecMeasureOutside", 2537),
                split("m_intPipeRecRecSplit0", 2538, 1),            split("m_intPipeRecRecSplit1", 2539, 1),
                split("m_intPipeRecRecSplit2", 2540, 1),            split("m_intPipeRecRecSplit3", 2541, 1),
                split("m_intPipeRecRecSplit4", 2542, 0),            split("m_intPipeRecRecSplit5", 2543, 0),
                split("m_intPipeRecRecSplit6", 2544, 0),            split("m_intPipeRecRecSplit7", 2545, 0)};
    // Each side must be at least twice the corner radius of its own end. A length of 300 has a
    // half of 150, so a radius of 20 passes, as does 150 itself, and 160 is refused. All four
    // comparisons give 61697, so the message does not say which side was too short.
    k.checks = {at_least("m_dblPipeRecRecHeight", 61674), at_least("m_dblPipeRecRecThickness", 61666),
                check(CheckForm::half_not_below_other, "m_dblPipeRecRecLengthBot", "m_dblPipeRecRecRadiusBot", 61697),
                check(CheckForm::half_not_below_other, "m_dblPipeRecRecWidthBot", "m_dblPipeRecRecRadiusBot", 61697),
                check(CheckForm::half_not_below_other, "m_dblPipeRecRecLengthTop", "m_dblPipeRecRecRadiusTop", 61697),
                check(CheckForm::half_not_below_other, "m_dblPipeRecRecWidthTop", "m_dblPipeRecRecRadiusTop", 61697)};
    // The flags go in plain number order, 0 to 7, without the weaving of No08 to No10. With the
    // defaults the array is four ones followed by four zeros.
    const std::vector<BuilderArgumentSpec> arguments{
        arg("m_dblPipeRecRecLengthBot"), arg("m_dblPipeRecRecWidthBot"), arg("m_dblPipeRecRecRadiusBot"),
        arg("m_dblPipeRecRecLengthTop"), arg("m_dblPipeRecRecWidthTop"), arg("m_dblPipeRecRecRadiusTop"),
        arg("m_dblPipeRecRecDisplacementX"), arg("m_dblPipeRecRecDisplacementY"), arg("m_dblPipeRecRecHeight"),
        arg("m_dblPipeRecRecThickness"),
        splits({"m_intPipeRecRecSplit0", "m_intPipeRecRecSplit1", "m_intPipeRecRecSplit2", "m_intPipeRecRecSplit3",
                "m_intPipeRecRecSplit4", "m_intPipeRecRecSplit5", "m_intPipeRecRecSplit6", "m_intPipeRecRecSplit7"}),
        arg("m_intPipeRecRecMeasureOutside")};
    // Each spec gets its own copy of the list, so the two must be changed together by changing
    // arguments and never one of the copies.
    k.builders = {{PipeBuilderId::RecRec, arguments}, {PipeBuilderId::RecRecFullRound, arguments}};
    k.choice = BuilderChoice::full_round_or_not;
    return k;
}

// The only kind without a measure choice and without split flags, so its builder takes seven reals
// and nothing else. The names also begin with m_pipeSpiral and not m_dbl, and checks and arguments
// have to follow that.
PipeKind spiral() {
    PipeKind k{PipeKindId::Spiral,
               "PipeObjectSpiral",
               "CDialogPipeObjectSpiral",
               ids::IDD_PIPE_OBJECT_SPIRAL,
               690,
               0,
               false,
               {},
               {},
               {}};
    // Inside diameters are smaller than outside ones in the defaults, 30 against 80 at the bottom
    // and 30 against 60 at the top, so an untouched dialog passes the comparisons below.
    k.values = {real("m_pipeSpiralDiameterBotIn", 2535, 30, 1.18),  real("m_pipeSpiralDiameterBotOut", 2536, 80, 3.15),
                real("m_pipeSpiralDiameterTopIn", 2533, 30, 1.18),  real("m_pipeSpiralDiameterTopOut", 2534, 60, 2.36),
                real("m_pipeSpiralHeightUnit", 2538, 30, 1.18),     real("m_pipeSpiralThickness", 2537, 2, 0.06),
                real("m_pipeSpiralTotalHeight", 2539, 100, 3.94)};
    // A negative thickness would silently leave a bare sheet; it is refused
    // like every other pipe's, while 0 still asks for a sheet on purpose.
    k.checks = {at_least("m_pipeSpiralDiameterBotIn", 62053),
                at_least("m_pipeSpiralDiameterBotOut", 62053),
                at_least("m_pipeSpiralDiameterTopIn", 62053),
                at_least("m_pipeSpiralDiameterTopOut", 62053),
                at_least("m_pipeSpiralHeightUnit", 62053),
                at_least("m_pipeSpiralTotalHeight", 62053),
                check(CheckForm::smaller_than_other, "m_pipeSpiralDiameterBotIn", "m_pipeSpiralDiameterBotOut", 62053),
                check(CheckForm::smaller_than_other, "m_pipeSpiralDiameterTopIn", "m_pipeSpiralDiameterTopOut", 62053),
                thickness("m_pipeSpiralThickness")};
    // Each end is passed as inside then outside diameter, the bottom end first. The thickness
    // stands between the unit height and the total height; all three are reals, so an exchange
    // would not be noticed by the compiler. Every failed size gives 62053 before this call is
    // resolved, and only the thickness has its own message.
    k.builders = {{PipeBuilderId::Spiral,
                   {arg("m_pipeSpiralDiameterBotIn"), arg("m_pipeSpiralDiameterBotOut"),
                    arg("m_pipeSpiralDiameterTopIn"), arg("m_pipeSpiralDiameterTopOut"), arg("m_pipeSpiralHeightUnit"),
                    arg("m_pipeSpiralThickness"), arg("m_pipeSpiralTotalHeight")}}};
    return k;
}

// The order here is the order in which the table is walked, for example when the unit resets are
// registered. Lookups go by id, so a new kind may stand anywhere, but one whose function is not
// called here does not exist for the program.
std::vector<PipeKind> make_kinds() {
    return {no01(), no02(), no03(), no04(), no05(), no06(), no07(), no08(), no09(), no10(), no11(), no12(),
            circle_to_circle(), cone_cylinder(), rectangle_to_rectangle(), spiral()};
}

}  // namespace

// The table is a local static, so it is made at first use and is ready even for callers that run
// during the start of the program; the language makes sure that only one thread builds it. It is
// const and never resized, so references and pointers into it stay valid. The unit reset factories
// depend on that, since they keep a reference to a kind.
const std::vector<PipeKind>& pipe_kinds() {
    static const std::vector<PipeKind> kinds = make_kinds();
    return kinds;
}

// Returns a reference into the shared table, so a caller may keep it. An id without an entry is a
// programming error and throws, in contrast to find_value, where an unknown name is an ordinary
// answer.
const PipeKind& pipe_kind(PipeKindId id) {
    for (const PipeKind& kind : pipe_kinds()) {
        if (kind.id == id) return kind;
    }
    throw std::out_of_range("unknown pipe kind");
}

// Gives the builder's name as text. There is no case for No04, because that dialog is built by
// No03 and so gets the name CreatePipeObject03. The views point at string literals and stay valid
// for good.
std::string_view builder_name(PipeBuilderId id) {
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a builder added without a name. A value outside the cases falls through to the empty
    // view below.
    switch (id) {
    case PipeBuilderId::No01: return "CreatePipeObject01";
    case PipeBuilderId::No02: return "CreatePipeObject02";
    case PipeBuilderId::No03: return "CreatePipeObject03";
    case PipeBuilderId::No05: return "CreatePipeObject05";
    case PipeBuilderId::No05Elliptic: return "CreatePipeObject05Elliptic";
    case PipeBuilderId::No06: return "CreatePipeObject06";
    case PipeBuilderId::No07: return "CreatePipeObject07";
    case PipeBuilderId::No08: return "CreatePipeObject08";
    case PipeBuilderId::No09: return "CreatePipeObject09";
    case PipeBuilderId::No10: return "CreatePipeObject10";
    case PipeBuilderId::No11: return "CreatePipeObject11";
    case PipeBuilderId::No12: return "CreatePipeObject12";
    case PipeBuilderId::CirCir: return "CreatePipeObjectCirCir";
    case PipeBuilderId::ConeCylinder: return "CreatePipeObjectConeCylinder";
    case PipeBuilderId::RecRec: return "CreatePipeObjectRecRec";
    case PipeBuilderId::RecRecFullRound: return "CreatePipeObjectRecRecFullRound";
    case PipeBuilderId::Spiral: return "CreatePipeObjectSpiral";
    }
    return {};
}

// Compares the full name with regard to case and returns the first match, or a null pointer when
// the kind has no such value, so the caller must test the result. The pointer leads into
// kind.values and is good only while that kind lives and its list is unchanged, which holds for
// kinds from pipe_kinds(). A name misspelled in a check or an argument is not caught by the
// compiler; it shows only when it is looked up.
const PipeValueSpec* find_value(const PipeKind& kind, std::string_view name) {
    for (const PipeValueSpec& value : kind.values) {
        if (value.name == name) return &value;
    }
    return nullptr;
}

}  // namespace pipe_dialogs
