/*
 * Checks the calculation that turns two test bends of one material into its coefficients, and the
 * calculation of an inner radius from a measured pin height. Both return an outcome that holds
 * either a result or a message id, so a test looks at the result before it reads a value. The
 * default materials serve as reference data, since each record carries its two bends along with
 * the coefficients expected from them. Refusals are provoked by altering one entry of an otherwise
 * good pair of bends.
 */
#include <cmath>

#include "compensation/test_bend_fit.h"
#include "compensation_test_support.h"

namespace {

using compensation::LibraryUnits;
using compensation::MaterialRecord;
using compensation::TestBend;
namespace messages = compensation::test_bend_messages;

class TestBendFit : public CompensationTest {};

// Each default material's own test bends reproduce its library values to
// the places the library gives them.
TEST_F(TestBendFit, EveryDefaultTestBendReproducesItsLibraryValues)
{
    // The units are passed to the fit as well as to the library, because the bends of each library
    // are given in its own units.
    for (const LibraryUnits units : {LibraryUnits::millimetres, LibraryUnits::inches}) {
        // The inch library carries its reference values to fewer places.
        const double coarse = units == LibraryUnits::inches ? 5e-3 : 5e-6;
        for (const MaterialRecord& m : compensation::default_materials(units)) {
            const auto outcome = compensation::fit_material_coefficients(m.bend1, m.bend2, units);
            // Stops the test before the empty result is dereferenced below, and shows the message
            // id as the reason.
            ASSERT_TRUE(outcome.fit) << m.name << " message " << outcome.message_id;
            const auto& fit = *outcome.fit;
            const std::string name = m.name + (units == LibraryUnits::inches ? " (inch)" : " (mm)");
            // A tolerance of 5e-6 is half a unit in the fifth decimal. WEFF is held ten times
            // tighter, and in inches RI and KF are allowed half a unit in the second decimal.
            EXPECT_NEAR(fit.RC1, m.RC1, 5e-6) << name;
            EXPECT_NEAR(fit.RC2, m.RC2, 5e-6) << name;
            EXPECT_NEAR(fit.RC3, m.RC3, 5e-6) << name;
            EXPECT_NEAR(fit.WEFF, m.WEFF, 5e-7) << name;
            EXPECT_NEAR(fit.KC, m.KC, 5e-6) << name;
            EXPECT_NEAR(fit.RI, m.RI, coarse) << name;
            EXPECT_NEAR(fit.KF, m.KF, coarse) << name;
        }
    }
}

TEST_F(TestBendFit, ChecksRefuseWithTheirMessages)
{
    const MaterialRecord mild = compensation::default_materials(LibraryUnits::millimetres).front();
    struct Case {
        const char* name;
        TestBend case1, case2;
        int message;
    };
    // Takes the bend by value and returns the altered copy, so mild stays intact for the following
    // cases. The pointer to member lets one helper change whichever field is named.
    const auto with = [](TestBend bend, double TestBend::*field, double value) {
        bend.*field = value;
        return bend;
    };
    // Each case alters a single field of a single bend, so the message can be traced to that
    // entry. The lengths are tried on both sides of the good value: for case 1, 95 is too small
    // and 103 too large.
    const Case cases[] = {
        {"Ri too large", with(mild.bend1, &TestBend::Ri, 6.0), mild.bend2, messages::case1_ri_too_large},
        {"Ri too small", with(mild.bend1, &TestBend::Ri, 0.4), mild.bend2, messages::case1_ri_too_small},
        {"case 2 Ri too large", mild.bend1, with(mild.bend2, &TestBend::Ri, 10.0), messages::case2_ri_too_large},
        {"case 2 Ri too small", mild.bend1, with(mild.bend2, &TestBend::Ri, 0.3), messages::case2_ri_too_small},
        {"length too small", with(mild.bend1, &TestBend::UL, 95.0), mild.bend2, messages::case1_length_too_small},
        {"length too large", with(mild.bend1, &TestBend::UL, 103.0), mild.bend2, messages::case1_length_too_large},
        {"case 2 length too small", mild.bend1, with(mild.bend2, &TestBend::UL, 95.0),
         messages::case2_length_too_small},
        {"case 2 length too large", mild.bend1, with(mild.bend2, &TestBend::UL, 104.0),
         messages::case2_length_too_large},
    };
    for (const auto& c : cases) {
        const auto outcome = compensation::fit_material_coefficients(c.case1, c.case2, LibraryUnits::millimetres);
        EXPECT_FALSE(outcome.fit) << c.name;
        EXPECT_EQ(outcome.message_id, c.message) << c.name;
    }
    // Ri too large is found before any other check.
    TestBend both_wrong = with(mild.bend1, &TestBend::Ri, 6.0);
    // A length of 50 is below the 95 already refused above, so this bend breaks two rules and
    // shows which message wins.
    both_wrong.UL = 50;
    EXPECT_EQ(compensation::fit_material_coefficients(both_wrong, mild.bend2, LibraryUnits::millimetres).message_id,
              messages::case1_ri_too_large);
}

TEST_F(TestBendFit, EntriesMustBeGivenAndDieWidthsDiffer)
{
    const MaterialRecord mild = compensation::default_materials(LibraryUnits::millimetres).front();
    // Zero means that the entries are accepted; any message id is a refusal.
    EXPECT_EQ(compensation::check_test_bend_entries(mild.bend1, mild.bend2), 0);
    TestBend zero = mild.bend2;
    zero.F2 = 0;
    EXPECT_EQ(compensation::check_test_bend_entries(mild.bend1, zero), messages::zero_values);
    TestBend same_die = mild.bend2;
    // Two bends over the same die width are refused even when their other entries are good.
    same_die.W = mild.bend1.W;
    EXPECT_EQ(compensation::check_test_bend_entries(mild.bend1, same_die), messages::equal_die_widths);
}

TEST_F(TestBendFit, InnerRadiusFromThePinHeight)
{
    // The angle is a quarter of pi, so s is the sine of 45 degrees, about 0.7071.
    const double s = std::sin(0.7853981633974483);
    const auto outcome = compensation::inner_radius_from_pin_height(2.0, 30.0, 37.5);
    ASSERT_TRUE(outcome.inner_radius);
    // Thickness 2 and pin 30 give a pin radius of 15 and 17 with the sheet. Then 15 + 17 / 0.7071
    // is about 39.042; less 37.5 leaves 1.542, divided by 0.4142 gives 3.722, and less the
    // thickness gives 1.722.
    EXPECT_NEAR(*outcome.inner_radius, (15.0 + 17.0 / s - 37.5) / (1.0 / s - 1.0) - 2.0, 1e-12);
    EXPECT_NEAR(*outcome.inner_radius, 1.7218, 1e-4);
    // A height of 32 is just the pin plus the sheet. The formula would give an inner radius of 15,
    // the pin's own radius, and this limit is already refused.
    EXPECT_EQ(compensation::inner_radius_from_pin_height(2.0, 30.0, 32.0).message_id, messages::total_height_too_small);
    EXPECT_EQ(compensation::inner_radius_from_pin_height(2.0, -1.0, 3.0).message_id, messages::unreasonable_data);
    // At a height of 45 the formula would turn negative, about -16.4, so the height is refused as
    // too large.
    EXPECT_EQ(compensation::inner_radius_from_pin_height(2.0, 30.0, 45.0).message_id, messages::total_height_too_large);
}

}  // namespace
