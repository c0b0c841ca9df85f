// The pipe dialogs' values in the profile: what is written, how it reads back
// in a fresh profile object, what a damaged profile gives, and the reset after
// a unit switch.

#include "dialogs/pipes/pipe_values.h"

#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pipe_dialogs {
namespace {

using services::SettingsProfile;

// Checks the values without a dialog, at three levels: the PipeValues object, the text in the file
// and a profile object reading that file. Loading starts from the defaults of the given unit
// system and takes a stored value where it is usable, so several tests load with the other system
// to tell stored values from defaults. Each test first creates its own scoped profile, on which
// SettingsProfile::current() then works. Values may still be held in memory, so the file is
// flushed before it is read here.
std::string file_text(const std::string& path) {
    SettingsProfile::current().flush();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PipeValuesProfile, DefaultsFollowTheUnitSystem) {
    services::ScopedTestProfile profile;
    const PipeValues mm = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::millimetres);
    const PipeValues inch = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::inches);
    EXPECT_EQ(mm.real("m_dblPipeNo07Diameter"), 200.0);
    // Each system has a default of its own, not a conversion: 200 mm would be about 7.87 inches.
    EXPECT_EQ(inch.real("m_dblPipeNo07Diameter"), 20.0);
    EXPECT_EQ(inch.real("m_dblPipeNo07Thickness"), 0.06);
    EXPECT_EQ(mm.integer("m_intPipeNo07NumOfBits"), 5);
    EXPECT_EQ(mm.integer("m_intPipeNo07Split_180"), 1);
    EXPECT_EQ(mm.integer("m_intPipeNo07MeasureOutside"), 0);
}

TEST(PipeValuesProfile, SavedValuesAreWrittenAsTheirTextAndReadBackByAnotherProfileObject) {
    services::ScopedTestProfile profile;
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::millimetres);
    // Has no exact binary form, so the written text shows whether enough digits are kept.
    values.set("m_dblPipeNo07Diameter", 123.456);
    values.set("m_intPipeNo07NumOfBits", 7);
    values.set("m_intPipeNo07MeasureOutside", 2);
    save_pipe_values(values);

    const std::string text = file_text(profile.path());
    // Sixteen decimals are written; the trailing 31 is the nearest double's distance from 123.456
    // and lets the text read back to the same double.
    EXPECT_NE(text.find("m_dblPipeNo07Diameter=123.4560000000000031"), std::string::npos) << text;
    // The line end is part of the search, otherwise 70 or 75 would match as well.
    EXPECT_NE(text.find("m_intPipeNo07NumOfBits=7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[DialogCreatePipe]"), std::string::npos);
    EXPECT_EQ(text.find("No06"), std::string::npos);  // only the kind's own values

    // A second profile object on the same file stands for the next run.
    SettingsProfile next_run(profile.path());
    // The fallback 0.0 differs from the saved value, so a missing key cannot pass.
    EXPECT_EQ(next_run.get_double(pipe_profile_section, "m_dblPipeNo07Diameter", 0.0), 123.456);
    const PipeValues reread = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::inches);
    EXPECT_EQ(reread.real("m_dblPipeNo07Diameter"), 123.456);
    EXPECT_EQ(reread.integer("m_intPipeNo07NumOfBits"), 7);
    EXPECT_EQ(reread.integer("m_intPipeNo07MeasureOutside"), 2);
    EXPECT_EQ(reread.real("m_dblPipeNo07Angle"), 90.0);  // saved, not an inch default
}

// One profile key with the raw text put under it; the same table drives the writing and the
// comparison.
struct DamagedValue {
    const char* name;
    const char* stored;
};

TEST(PipeValuesProfile, StoredTextThatIsNoUsableNumberReadsAsTheDefault) {
    services::ScopedTestProfile profile;
    // The texts cover distinct ways to fail: no number, a number with a tail, nan and infinity,
    // overflow, and nothing at all. The integer values fail by range or fraction: 3 is one past
    // the highest measure choice 2, and a split is 0 or 1.
    const DamagedValue damaged[] = {
        {"m_dblPipeNo03Thickness", "abc"},           {"m_dblPipeNo03HeightMain", "12x"},
        {"m_dblPipeNo03AngleSub", "nan"},            {"m_dblPipeNo03DiameterTopMain", "inf"},
        {"m_dblPipeNo03DiameterTopSub", "-1e999"},   {"m_dblPipeNo03DiameterBottomMain", ""},
        {"m_intPipeNo03MeasureOutside", "3"},        {"m_intLinkForm", "-1"},
        {"m_intPipeNo03Split_0", "2"},               {"m_intPipeNo03Split_180", "0.5"},
    };
    for (const DamagedValue& d : damaged) SettingsProfile::current().set_string(pipe_profile_section, d.name, d.stored);
    // The counterexample: blanks around a number do no harm.
    SettingsProfile::current().set_string(pipe_profile_section, "m_dblPipeNo03HeightSubTopCenter", " 77.5 ");

    const PipeKind& kind = pipe_kind(PipeKindId::No03);
    const PipeValues loaded = load_pipe_values(kind, PipeUnits::millimetres);
    const PipeValues defaults(kind, PipeUnits::millimetres);
    // real() is used for the integer values too, so one loop covers both sorts.
    for (const DamagedValue& d : damaged) EXPECT_EQ(loaded.real(d.name), defaults.real(d.name)) << d.name;
    EXPECT_EQ(loaded.real("m_dblPipeNo03HeightSubTopCenter"), 77.5);
}

TEST(PipeValuesProfile, ConeCylinderAngleIsRecomputedFromTheOffsetsOnLoad) {
    services::ScopedTestProfile profile;
    auto& stored = SettingsProfile::current();
    // Contradicts the offsets stored next, for which the angle is atan(100 / 300), about 18.43
    // degrees. If the stored angle were used, 45 would come back.
    stored.set_double(pipe_profile_section, "m_dblPipeConeCylinderTopAngle", 45.0);
    stored.set_double(pipe_profile_section, "m_dblPipeConeCylinderTopToCenterX", 100.0);
    stored.set_double(pipe_profile_section, "m_dblPipeConeCylinderTopToCenterY", 300.0);
    const PipeValues values = load_pipe_values(pipe_kind(PipeKindId::ConeCylinder), PipeUnits::millimetres);
    EXPECT_NEAR(values.real("m_dblPipeConeCylinderTopAngle"), 18.434948822922010, 1e-12);
    // The X offset comes first, then Y; the two calls with a zero would swap their results if the
    // order were reversed.
    EXPECT_DOUBLE_EQ(cone_cylinder_top_angle(300, 300), 45.0);
    EXPECT_DOUBLE_EQ(cone_cylinder_top_angle(0, 300), 0.0);
    EXPECT_DOUBLE_EQ(cone_cylinder_top_angle(300, 0), 90.0);
}

TEST(PipeValuesProfile, UnitSwitchResetsTheTwelveClassicKindsAndKeepsTheOtherFour) {
    services::ScopedTestProfile profile;
    for (const PipeKind& kind : pipe_kinds()) {
        PipeValues values = load_pipe_values(kind, PipeUnits::millimetres);
        values.set(kind.values.front().name, 77.0);
        save_pipe_values(values);
        services::save_dialog_position(kind.position_name, {40, 50});
    }
    // Called directly here, without the options and their question.
    reset_pipe_dialogs_for_units(PipeUnits::inches);

    for (const PipeKind& kind : pipe_kinds()) {
        // Loaded as millimetres, so the inch defaults expected below must really have been written
        // by the reset.
        const PipeValues values = load_pipe_values(kind, PipeUnits::millimetres);
        const services::DialogPosition position = services::load_dialog_position(kind.position_name);
        if (kind.reset_on_unit_change) {
            EXPECT_EQ(values.at(0), kind.values.front().inch_default) << kind.class_name;
            EXPECT_FALSE(position.stored()) << kind.class_name;
            // A position that is not stored reads as this coordinate, far off any screen.
            EXPECT_EQ(position.x, -100000);
        } else {
            EXPECT_EQ(values.at(0), 77.0) << kind.class_name;
            EXPECT_EQ(position.x, 40) << kind.class_name;
        }
    }
    // The fallback is 0, so -100000 shows that the reset wrote the marker into the profile instead
    // of dropping the key.
    EXPECT_EQ(SettingsProfile::current().get_int("Dlg position", "lngPipeObject07Y", 0), -100000);
    EXPECT_EQ(SettingsProfile::current().get_int("Dlg position", "lngPipeObjectSpiralY", 0), 50);
}

}  // namespace
}  // namespace pipe_dialogs
