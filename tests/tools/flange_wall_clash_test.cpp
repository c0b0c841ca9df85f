// Flanges on both edges at a concave corner of a plate, as the flange tool
// builds them (sheet 2, inner radius 2, 30 long, gap 2, relief depth 3):
// their walls or bends must not run into each other. Plates:
// - the L (0, 0), (100, 0), (100, 40), (40, 40), (40, 80), (0, 80), the
//   edges (100, 40) to (40, 40) and (40, 40) to (40, 80) meeting at the
//   concave corner (40, 40), 270 degrees inside the plate;
// - the V notch (0, 0), (100, 0), (100, 80), (73.094, 80), (50, 40),
//   (26.906, 80), (0, 80), its sides meeting 60 degrees apart at (50, 40).
// Each flange stops 0, 2 or 5 short of the concave corner, with a
// rectangular, a round or no relief, aligned "Outside" or "Inside", bent
// to 90 or 160 degrees, made in both orders, at 1/100, 1 and 100 times
// the size (every length scaled).
//
// What must hold: the first flange always builds. The second is either
// refused, in one message naming the two flanges, with the saved text as
// it was and no undo step, or built: then the part is one solid whose
// volume is the sum of its solids' volumes (no two overlap), and one undo
// gives the saved text back (to round-off). Both orders and every scale
// give the same outcome. The L's walls aligned "Inside" over both whole
// edges meet in the t x t column at the corner, their bends beside it
// (8.06 of volume), and are refused; "Outside" at 90 degrees they stand
// over the plate's edges, the plate keeping the square at the corner, and
// build to their closed form. In the V notch the walls, laid out flat,
// both lie in the notch: the second flange's relief would cut the first
// one's wall in two, and is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "drawn_plate.h"
#include "features/relief_feature.h"
#include "flange_plate_edges.h"
#include "model/history/history_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/services/messages.h"
#include "text_differences.h"
#include "tool_harness.h"

namespace flange_wall_clash {

using drawn_plate::Side;
using flange_creation::align_inside;
using flange_creation::align_outside;
using flange_creation::relief_circular;
using flange_creation::relief_none;
using flange_creation::relief_rectangular;

enum class Plate { l_shaped, v_notch };

struct ClashCase {
    Plate plate;
    int align;
    double angle;
    double short_by;
    int relief;
};

std::ostream& operator<<(std::ostream& out, const ClashCase& c)
{
    const char* relief = c.relief == relief_rectangular ? "Rectangular" : c.relief == relief_circular ? "Round" : "None";
    return out << (c.plate == Plate::l_shaped ? "L" : "VNotch") << (c.align == align_inside ? "_Inside" : "_Outside") << "_At" << static_cast<int>(c.angle) << "_Short"
               << static_cast<int>(c.short_by) << "_" << relief;
}

Side corner(double x, double y) { return {{x, y, 0.0}, std::nullopt}; }

std::vector<Side> sides_of(Plate plate)
{
    if (plate == Plate::l_shaped)
        return {corner(0, 0), corner(100, 0), corner(100, 40), corner(40, 40), corner(40, 80), corner(0, 80)};
    return {corner(0, 0),  corner(100, 0),     corner(100, 80), corner(73.094, 80),
            corner(50, 40), corner(26.906, 80), corner(0, 80)};
}

// The two edges at the concave corner: the one ending there, the one
// starting there.
struct CornerEdges {
    drawn_plate::Flange into, out_of;
};

CornerEdges corner_flanges(const ClashCase& c)
{
    const std::vector<Side> sides = sides_of(c.plate);
    const std::size_t corner = c.plate == Plate::l_shaped ? 3 : 4;
    drawn_plate::Flange into{sides[corner - 1].corner, sides[corner].corner, 0.0, c.short_by, c.relief, c.align,
                             c.angle};
    drawn_plate::Flange out_of{sides[corner].corner, sides[corner + 1].corner, c.short_by, 0.0, c.relief, c.align,
                               c.angle};
    return {into, out_of};
}

int lumps_of(const BODY* body)
{
    int count = 0;
    for (const LUMP* l = body != nullptr ? body->lump() : nullptr; l != nullptr; l = l->next())
        ++count;
    return count;
}

// The sum of the volumes of the part's solids as they stand apart.
double solids_volume(smpart* part)
{
    double sum = 0.0;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects)
            if (is_flat_object(o)) {
                const auto* flat = static_cast<flat_object*>(o);
                if (flat->get_Operation() && flat->get_Body3D() != nullptr)
                    sum += flange_plate_edges::volume_of(flat->get_Body3D());
            }
    }
    return sum;
}

// What the second flange came to.
struct Outcome {
    bool first_built = false;
    bool second_built = false;
    std::string why;
    double volume = 0.0;  // the part made one solid, when built
};

class FlangesAtAConcaveCorner : public ::testing::TestWithParam<ClashCase> {
protected:
    // The edge ending at the corner first, or the one starting there.
    static Outcome build(const ClashCase& c, bool into_first, double scale)
    {
        tool_harness::ToolHarness harness;
        smpart* part = nullptr;
        flat_feature* plate = drawn_plate::make(harness.root(), part, sides_of(c.plate), scale, 2.0, 2.0);
        const CornerEdges edges = corner_flanges(c);
        const drawn_plate::Flange& first = into_first ? edges.into : edges.out_of;
        const drawn_plate::Flange& second = into_first ? edges.out_of : edges.into;
        Outcome outcome;
        const flange_creation::Result one =
            flange_creation::apply(drawn_plate::request_for(plate->get_FlatObject(), first, scale));
        outcome.first_built = one.ok;
        EXPECT_TRUE(one.ok) << one.why;
        if (!one.ok)
            return outcome;
        const std::string before = harness.model_text();
        const int markers = harness.undo_markers();
        const event_qvl* newest = harness.history()->get_LastAddedUndoEvent();
        const flange_creation::Result two =
            flange_creation::apply(drawn_plate::request_for(plate->get_FlatObject(), second, scale));
        outcome.second_built = two.ok;
        outcome.why = two.why;
        if (!two.ok) {
            EXPECT_EQ(harness.undo_markers(), markers);
            EXPECT_EQ(harness.history()->get_LastAddedUndoEvent(), newest);
            EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr);
            EXPECT_TRUE(harness.model_text() == before) << "the refusal changed the model";
            return outcome;
        }
        // Nothing overlaps: the united part holds every solid's volume.
        const double apart = solids_volume(part);
        outcome.volume = flange_plate_edges::one_solid_volume(part);
        EXPECT_NEAR(outcome.volume, apart, 1e-9 * apart) << "solids overlap";
        for (const flange_creation::Result* made : {&one, &two}) {
            EXPECT_EQ(lumps_of(made->bend->get_BendObject()->get_Body3D()), 1) << "a bend in pieces";
            EXPECT_EQ(lumps_of(made->sketch->get_FlatObject()->get_Body3D()), 1) << "a wall in pieces";
        }
        EXPECT_EQ(lumps_of(plate->get_FlatObject()->get_Body3D()), 1) << "the plate in pieces";
        EXPECT_TRUE(harness.undo());
        harness.history()->clear_RedoList();
        // A wall fitted again keeps a last-digit round-off.
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before, 1e-9 * std::max(1.0, scale)),
                  "")
            << "the undo left the model changed";
        return outcome;
    }
};

// Walls or bends that run into each other, or a wall or bend a relief
// cuts in pieces.
bool is_clash_refusal(const std::string& why)
{
    return why.find(" would run into the ") != std::string::npos || why.find(" would be cut in") != std::string::npos;
}

// The refusal names what runs into what, in the same words at any size
// but for the volume, which scales with its cube.
std::string words_before_number(const std::string& why) { return why.substr(0, why.find(':')); }

TEST_P(FlangesAtAConcaveCorner, BuildOneSolidOrAreRefusedAlikeInBothOrdersAndAtEveryScale)
{
    const Outcome at_one = build(GetParam(), true, 1.0);
    ASSERT_TRUE(at_one.first_built);
    if (!at_one.second_built) {
        EXPECT_TRUE(is_clash_refusal(at_one.why)) << at_one.why;
    }
    for (const bool into_first : {true, false})
        for (const double scale : {0.01, 1.0, 100.0}) {
            if (into_first && scale == 1.0)
                continue;
            const Outcome other = build(GetParam(), into_first, scale);
            const std::string road = std::string(into_first ? "into the corner first" : "out of it first") +
                                     " at " + std::to_string(scale);
            EXPECT_EQ(other.second_built, at_one.second_built) << road << ": " << other.why;
            if (!other.second_built && !at_one.second_built && into_first) {
                EXPECT_EQ(words_before_number(other.why), words_before_number(at_one.why)) << road;
            }
            if (other.second_built && at_one.second_built) {
                EXPECT_NEAR(other.volume, at_one.volume * scale * scale * scale, 1e-6 * other.volume) << road;
            }
        }
}

std::vector<ClashCase> all_cases()
{
    std::vector<ClashCase> cases;
    for (const Plate plate : {Plate::l_shaped, Plate::v_notch})
        for (const int align : {align_outside, align_inside})
            for (const double angle : {90.0, 160.0})
                for (const double short_by : {0.0, 2.0, 5.0})
                    for (const int relief : {relief_rectangular, relief_circular, relief_none}) {
                        // Over the whole edge the relief has no slots.
                        if (short_by == 0.0 && relief != relief_none)
                            continue;
                        cases.push_back({plate, align, angle, short_by, relief});
                    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Corners, FlangesAtAConcaveCorner, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<ClashCase>& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

// The L's two flanges over their whole edges, one after the other.
class FlangesAtTheLsCorner : public ::testing::Test {
protected:
    void SetUp() override
    {
        plate = drawn_plate::make(harness.root(), part, sides_of(Plate::l_shaped), 1.0, 2.0, 2.0);
    }

    flange_creation::Result flange(bool into, int align)
    {
        const CornerEdges edges = corner_flanges({Plate::l_shaped, align, 90.0, 0.0, relief_none});
        return flange_creation::apply(
            drawn_plate::request_for(plate->get_FlatObject(), into ? edges.into : edges.out_of, 1.0));
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
};

// Set back 4 along each edge, squared off at the corner, the plate keeps
// the square [36, 40] x [36, 40]; the walls stand over the edges and meet
// along the corner's line only.
TEST_F(FlangesAtTheLsCorner, OutsideTheyStandOverTheEdgesAsTheirClosedForm)
{
    const flange_creation::Result one = flange(true, align_outside);
    ASSERT_TRUE(one.ok) << one.why;
    const flange_creation::Result two = flange(false, align_outside);
    ASSERT_TRUE(two.ok) << two.why;
    const double t = 2.0, r = 2.0, D = r + t, wall = 30.0 - D;
    const double section = std::numbers::pi / 4.0 * ((r + t) * (r + t) - r * r);
    const double plate_area = 100.0 * 40.0 + 40.0 * 40.0 - 60.0 * D - 40.0 * D;
    EXPECT_NEAR(flange_plate_edges::volume_of(plate->get_FlatObject()->get_Body3D()), plate_area * t, 1e-6);
    flange_plate_edges::expect_flange_of_closed_form(plate->get_FlatObject(), one, 60.0, 60.0, section, wall, t);
    flange_plate_edges::expect_flange_of_closed_form(plate->get_FlatObject(), two, 40.0, 40.0, section, wall, t);
    EXPECT_NEAR(flange_plate_edges::one_solid_volume(part), plate_area * t + 100.0 * (section + wall * t), 1e-6);
}

// Aligned "Inside" both walls stand beyond the plate and meet in the
// t x t column at the corner, their bends beside it.
TEST_F(FlangesAtTheLsCorner, InsideTheSecondIsRefusedNamingBothAndChangingNothing)
{
    const flange_creation::Result one = flange(true, align_inside);
    ASSERT_TRUE(one.ok) << one.why;
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    const flange_creation::Result two = flange(false, align_inside);
    ASSERT_FALSE(two.ok);
    // The bends meet first, as far as the corner's column.
    EXPECT_EQ(one.bend->get_FeatureName(), "Bend 1");
    EXPECT_EQ(two.why, "The bend of the flange with bend \"Bend 2\" would run into the bend of the flange with bend "
                       "\"Bend 1\": the two would overlap by a volume of 8.06.");
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr);
    EXPECT_TRUE(harness.model_text() == before) << "the refusal changed the model";
}

// The relief's own edit is judged alike: turning the first flange's relief
// "Inside" is taken (its wall beyond the edge meets the other's bend along
// a line only); turning the second's too would make the walls meet, and
// is refused in one message, the part as it was, nothing to redo.
TEST_F(FlangesAtTheLsCorner, AnEditThatMakesTheWallsMeetIsRefused)
{
    const flange_creation::Result one = flange(true, align_outside);
    ASSERT_TRUE(one.ok) << one.why;
    const flange_creation::Result two = flange(false, align_outside);
    ASSERT_TRUE(two.ok) << two.why;
    services::ScopedMessageRecorder messages;
    EXPECT_TRUE(one.relief->on_context_menu_command(nullptr, relief_feature::cmd_align_inside));
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_EQ(one.relief->get_Align(), relief_profile::inside);
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    (void)two.relief->on_context_menu_command(nullptr, relief_feature::cmd_align_inside);
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_NE(messages->message_boxes().front().text.find("would run into"), std::string::npos)
        << messages->message_boxes().front().text;
    EXPECT_EQ(two.relief->get_Align(), relief_profile::outside);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr);
    EXPECT_TRUE(harness.model_text() == before) << "the refused edit changed the model";
}

}  // namespace flange_wall_clash
