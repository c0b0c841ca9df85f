// The formed punch features on a plate: the region stays material, each
// punch gets a copy of its tool's formed body placed, turned and mirrored
// at the punch, the body is built once per tool and thickness, records
// reopen identical and edits undo and redo exactly.

#include "punch/active_punch_tool_library.h"
#include "punch/formed_punch_bodies_of_forms.h"
#include "punch/forms/revolved_forms.h"
#include "punch/forms/stretched_forms.h"
#include "punch/punch_feature_anchorage.h"
#include "punch/punch_feature_ball_imprint.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_dimple_circular.h"
#include "punch/punch_feature_dimple_obround.h"
#include "punch/punch_feature_louver_1.h"
#include "punch/punch_feature_louver_2.h"
#include "punch/punch_formed_parameters.h"
#include "punch/punch_tool_features.h"
#include "punch/punch_tool_library.h"

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/settings_profile.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"
#include "united_sheet_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using flat_pattern_measure::united_sheet_area;

// The tests write parameter ids as plain ints so that the tables further down can hold them; this
// cast is the one place where they become the kernel's id type.
ParameterId id_of(int id) { return static_cast<ParameterId>(id); }

// The form library, counted.
class CountedForms : public punch::FormBuilderBodies {
public:
    // The count goes up before the call is passed on, so it counts requests that reach the
    // builder, whether or not a body comes of them. A punch served from an earlier build leaves it
    // unchanged.
    BODY* build_formed_body(const punch::punch_tool& tool, double thickness) override
    {
        ++builds;
        return FormBuilderBodies::build_formed_body(tool, thickness);
    }
    // This is never reset, so expected values are totals since the start of the test, including
    // what make_pair caused. Googletest makes a new fixture for each test, which starts the count
    // at 0 again.
    int builds = 0;
};

// The part's flat pattern keeps a punch's region when the kind says so.
class PunchKinds : public FeatureKindsNeighbour {
public:
    bool is_punch_feature_kind(const ENTITY* e) override { return is_punch_feature_ver2(e); }
};

// The library is held by value and handed out by address, so the pointer stays good only as long
// as this object lives. Tools collected in one regeneration are still there for the next one in
// the same test.
class OneLibrary : public punch::ActivePunchToolLibrary {
public:
    punch::punch_tool_library* get_punch_tool_library() override { return &library; }
    punch::punch_tool_library library;
};

// The punch features' record lines of a saved model.
std::vector<std::string> punch_records(const std::string& text)
{
    // Lines are chosen by the text " punch_feature_" with its leading space and kept in file
    // order, so two results can be compared line by line.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(" punch_feature_") != std::string::npos)
            lines.push_back(line);
    // The number is fixed at the two punches of make_pair, so a test that saves another set of
    // punches can't use this helper as it stands. It also keeps a comparison of two empty lists
    // from passing unnoticed.
    EXPECT_EQ(lines.size(), 2u);
    return lines;
}

// Corners are kept by value, so a box outlives the body it was measured on. Tests rely on this
// when they compare with a body that a regeneration or an undo may have replaced.
struct Box {
    SPAposition lo, hi;
};

Box box_of(BODY* body)
{
    const SPAbox b = get_entity_box(body);
    return {b.low(), b.high()};
}

void expect_box(const Box& actual, const Box& wanted, const char* what)
{
    // Each coordinate is checked on its own without stopping, so one failure report shows which
    // sides are off. In the message 0, 1 and 2 stand for x, y and z.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual.lo.coordinate(i), wanted.lo.coordinate(i), 1e-6) << what << " low " << i;
        EXPECT_NEAR(actual.hi.coordinate(i), wanted.hi.coordinate(i), 1e-6) << what << " high " << i;
    }
}

// Each test gets a plate of 100 × 100 in a sheet 1 thick, with its own tool library and a counted
// form builder installed. make_pair adds the two standard punches; tests of other kinds create
// theirs and call place.
class FormedPunchFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        // A fatal failure in SetUp keeps googletest from running the test body, so tests may use
        // root, part and plate without checking them.
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        // The flat object has to exist before an outline can be built on it in the next step.
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        // The rectangle fixes two numbers used throughout: its area of 10000, and its corner at
        // (0, 0, 0), which place looks up as the origin for the distances.
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // Distances are measured from the plate's corner at the origin, so d1 and d2 are also the
    // punch's x and y: the ball placed with 30, 30 ends up centred on (30, 30). A failed assertion
    // leaves only this function, while the caller runs on.
    void place(punch_feature_ver2* punch, double d1, double d2)
    {
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        // The origin comes first, then the distances from it, and the outline is brought up to
        // date last, since it depends on both.
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(d1, d2);
        const outcome outlined = punch->update_Outline();
        ASSERT_TRUE(outlined.ok()) << outlined.message();
    }

    // The ball imprint D 20 at (30, 30) and the open-end louver turned 90°
    // at (70, 50) of the task, regenerated.
    void make_pair()
    {
        // Creation order matters to the reopening test, which walks the feature chain from the
        // plate to the ball and on to the louver.
        ASSERT_TRUE(api_qvl_create_punch_feature_ball_imprint(part, &ball).ok());
        double taken = 0.0;
        // Parameter 20 is the diameter here, as get_Diameter confirms later. The fourth call
        // argument aside, the value really accepted comes back in taken, which this helper doesn't
        // look at.
        ball->set_DoubleParameter(id_of(20), 20.0, taken, 0);
        place(ball, 30.0, 30.0);
        ASSERT_TRUE(api_qvl_create_punch_feature_louver_2(part, &louver).ok());
        // Only the rotation, parameter 23, is changed. The louver keeps its starting size of 20 ×
        // 5, its 6° ends and its depth of 2, and louver_form_box counts on that.
        louver->set_DoubleParameter(id_of(23), 90.0, taken, 0);
        place(louver, 70.0, 50.0);
        const RegenerationResult regenerated = regenerate_part(part);
        ASSERT_FALSE(regenerated.status.is_error());
    }

    // Members are destroyed in reverse order. Each object is therefore declared before the scoped
    // neighbour that points to it, so the neighbour is taken out before its target goes. Keep
    // these pairs in this order.
    CountedForms forms;
    ScopedNeighbour<punch::FormedPunchBodies> counted{&forms};
    PunchKinds kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_installed{&kinds};
    OneLibrary library;
    ScopedNeighbour<punch::ActivePunchToolLibrary> installed{&library};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    // Both punches stay null until make_pair has run.
    punch_feature_ball_imprint* ball = nullptr;
    punch_feature_louver_2* louver = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// The open louver 20 × 5, ends 6°, 2 deep in a sheet 1 thick: the tongue
// turns down about the hinge by phi, so that its free edge's upper corner
// lies h - t below the sheet's top: phi = asin((h - t)/d) + asin(t/d) with
// d = sqrt(Y^2 + t^2).
Box louver_form_box()
{
    // With Y = 5 and t = 1, d is the square root of 25 + 1. As h - t and t are both 1, the two
    // arcsines are equal, hence the doubled term in the next line.
    const double d = std::sqrt(26.0);
    const double phi = 2.0 * std::asin(1.0 / d);
    // The tongue turns about the point y 2.5, z -1. Here phi is about 22.62°, sin phi = 5/13 and
    // cos phi = 12/13, so the low y is 2.5 - 60/13 - 5/13 = -2.5 and the low z is -1 - 25/13 =
    // -2.9231.
    return {SPAposition(-10.0, 2.5 - 5.0 * std::cos(phi) - std::sin(phi), -1.0 - 5.0 * std::sin(phi)),
            SPAposition(10.0, 2.5, 0.0)};
}

TEST_F(FormedPunchFeatureTest, ABallImprintAndATurnedOpenLouverKeepTheSheetClosedWithTheirFormedBodies)
{
    make_pair();
    // Names are numbered per kind: the second punch on the part is also number 1, because it is
    // the first of its own kind.
    EXPECT_EQ(ball->get_FeatureName(), "Weld Boss 1");
    EXPECT_EQ(louver->get_FeatureName(), "Louver Open End 1");
    // The regions stay material: the flat pattern is the whole plate.
    EXPECT_NEAR(united_sheet_area(part), 10000.0, 1e-6);
    // The sizes are asserted fatally because element 0 is read below.
    ASSERT_EQ(ball->get_FormedBodies().size(), 1u);
    ASSERT_EQ(louver->get_FormedBodies().size(), 1u);
    // The cap over D 20, 2 deep in a sheet 1 thick: its rim on the circle
    // of radius 10, its lowest point one thickness below the depth.
    expect_box(box_of(ball->get_FormedBodies()[0]), {SPAposition(20.0, 20.0, -3.0), SPAposition(40.0, 40.0, 0.0)},
               "ball imprint");
    // Turned 90°: the form's x becomes y and its y becomes -x.
    const Box l = louver_form_box();
    // A point (x, y) goes to (-y, x), so the high y gives the low x. The wanted box runs from 70 -
    // 2.5 = 67.5 to 72.5 in x and from 50 - 10 = 40 to 60 in y; z is untouched by the turn.
    expect_box(box_of(louver->get_FormedBodies()[0]),
               {SPAposition(70.0 - l.hi.y(), 50.0 + l.lo.x(), l.lo.z()),
                SPAposition(70.0 - l.lo.y(), 50.0 + l.hi.x(), l.hi.z())},
               "open louver");
    // The literal ties the helper's formula to a number worked out by hand, so a slip in
    // louver_form_box can't go unseen just because it serves as the expected value.
    EXPECT_NEAR(l.lo.z(), -2.9231, 1e-4);
    // Both bodies reach the part's 3D bodies.
    ENTITY_LIST bodies = part->collect_Bodies3D();
    int solids = 0;
    // The bodies in the collected list are deleted here as they are counted, so the caller of
    // collect_Bodies3D is the one who frees them.
    for (ENTITY* e : bodies) {
        ++solids;
        api_delent(e);
    }
    // Three are the plate's own body and one formed body per punch. Only the lower bound is
    // checked, so the sheet may be split into more bodies.
    EXPECT_GE(solids, 3);
    // One build per tool and thickness, however often the part regenerates.
    EXPECT_EQ(forms.builds, 2);
    // Nothing was edited in between, so this pass has to serve both punches from the bodies built
    // before.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(forms.builds, 2);
    // Regenerating twice must not enter a tool a second time: one tool for the ball and one for
    // the louver remain.
    EXPECT_EQ(library.library.tools().size(), 2u);
}

TEST_F(FormedPunchFeatureTest, SavedAndReopenedTheRecordsAndBodiesAreAlike)
{
    make_pair();
    double taken = 0.0;
    // The angle and the pop-down flag are moved off the values make_pair left, so the saved
    // records must carry edited values and not just defaults for the checks below to pass.
    louver->set_DoubleParameter(id_of(punch::louver_2_angle_id), 10.0, taken, 0);
    bool flag = false;
    ball->set_BooleanParameter(id_of(punch::pop_down_id), false, flag, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The boxes are taken after the edits and the regeneration, as the reopened part has to
    // reproduce the edited bodies.
    const Box ball_box = box_of(ball->get_FormedBodies()[0]);
    const Box louver_box = box_of(louver->get_FormedBodies()[0]);
    const std::string saved = model_test::save_text(root);

    smpart_manager* reopened = nullptr;
    ASSERT_TRUE(api_open_model_text(saved, reopened).ok());
    // The reopened model is saved again before anything regenerates it, so this compares what was
    // read with what was written and no later pass can hide a lost value.
    EXPECT_EQ(punch_records(model_test::save_text(reopened)), punch_records(saved));
    smpart* read_part = reopened->get_FirstSMPart();
    // The first feature is the plate and the punches follow in the order they were created. The
    // static casts are confirmed by the kind checks before a member of the punch is used.
    auto* read_ball = static_cast<punch_feature_ball_imprint*>(read_part->get_FirstFeature()->get_NextFeature());
    ASSERT_TRUE(is_punch_feature_ball_imprint(read_ball));
    auto* read_louver = static_cast<punch_feature_louver_2*>(read_ball->get_NextFeature());
    ASSERT_TRUE(is_punch_feature_louver_2(read_louver));
    EXPECT_EQ(read_ball->get_Diameter(), 20.0);
    EXPECT_FALSE(read_ball->get_PopDown());
    EXPECT_EQ(read_louver->get_AngleDegrees(), 10.0);
    EXPECT_EQ(read_louver->get_RotationDegrees(), 90.0);
    // The bodies are looked at only after a regeneration of the reopened part, which takes its
    // tools from the same installed library as the first part.
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    ASSERT_EQ(read_ball->get_FormedBodies().size(), 1u);
    ASSERT_EQ(read_louver->get_FormedBodies().size(), 1u);
    expect_box(box_of(read_ball->get_FormedBodies()[0]), ball_box, "reopened ball imprint");
    expect_box(box_of(read_louver->get_FormedBodies()[0]), louver_box, "reopened louver");
    // The new angle made a third tool; the reopened part uses the same
    // tools at the same thickness and builds nothing.
    EXPECT_EQ(forms.builds, 3);
    EXPECT_NEAR(united_sheet_area(read_part), 10000.0, 1e-6);
}

// Popped up, the form is mirrored through the middle of the sheet: the
// body then spans -t - (top) .. -t - (bottom) of the popped-down form.
TEST_F(FormedPunchFeatureTest, APoppedUpPunchMirrorsItsBodyThroughTheMiddleOfTheSheet)
{
    make_pair();
    // The box is copied out first because the regeneration below may replace the body it was
    // measured on.
    const Box down = box_of(ball->get_FormedBodies()[0]);
    bool flag = false;
    ball->set_BooleanParameter(id_of(punch::pop_down_id), false, flag, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    const Box up = box_of(ball->get_FormedBodies()[0]);
    // A height z goes to -1 - z in a sheet 1 thick. The popped-down ball spans -3 to 0, so the
    // popped-up one spans -1 to 2; low and high change places, which is why each side is compared
    // with the opposite one.
    EXPECT_NEAR(up.lo.z(), -1.0 - down.hi.z(), 1e-9);
    EXPECT_NEAR(up.hi.z(), -1.0 - down.lo.z(), 1e-9);
    // The mirroring acts on z alone, so the position in the plane stays.
    EXPECT_NEAR(up.lo.x(), down.lo.x(), 1e-9);
    // Pop-down is not a tool value: no new build.
    EXPECT_EQ(forms.builds, 2);
}

TEST_F(FormedPunchFeatureTest, AnEditUndoesAndRedoesExactly)
{
    PartRegeneration pass;
    // Both tests that step through the history install this pass before the first punch is made
    // and keep it to the end, so it is in place during the undo and redo too.
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    make_pair();
    history_manager* history = root->get_HistoryManager();
    // Whole models are compared as text below, so the undated form is used on both sides.
    const std::string before = model_test::save_text_undated(root);
    const Box turned = box_of(louver->get_FormedBodies()[0]);

    record_delta_state_event();
    // The event takes the old value from the louver itself, so it must be recorded before the
    // parameter is set. Recorded afterwards, it would hold 0 as both old and new, and the undo
    // would have nothing to restore.
    record_change_double_event(louver, 23, louver->get_RotationDegrees(), 0.0);
    double taken = 0.0;
    louver->set_DoubleParameter(id_of(23), 0.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    const Box l = louver_form_box();
    const Box straight = box_of(louver->get_FormedBodies()[0]);
    // Without rotation the form is only shifted: x from 60 to 80 and y from 47.5 to 52.5.
    expect_box(straight, {l.lo + SPAvector(70.0, 50.0, 0.0), l.hi + SPAvector(70.0, 50.0, 0.0)}, "unturned");
    const std::string after = model_test::save_text_undated(root);

    // No regeneration is called between the undo and the checks: the value and the formed body
    // must both be back as soon as the step returns.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(louver->get_RotationDegrees(), 90.0);
    ASSERT_EQ(louver->get_FormedBodies().size(), 1u);
    expect_box(box_of(louver->get_FormedBodies()[0]), turned, "undone");
    ASSERT_TRUE(history->redo_last_group());
    ASSERT_EQ(louver->get_FormedBodies().size(), 1u);
    expect_box(box_of(louver->get_FormedBodies()[0]), straight, "redone");
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole models.
    EXPECT_TRUE(model_test::save_text_undated(root) == after);
    ASSERT_TRUE(history->undo_last_group());
    // The text in before was saved when there was nothing to redo. The undo above leaves a step to
    // redo, so that list is emptied before the two states are compared.
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// A copy owns no body of the original's: losing the copy leaves the
// original's body alive and placed, and an edit of the original still
// undoes to that body.
TEST_F(FormedPunchFeatureTest, ACopyOwnsNoneOfTheOriginalsFormedBodies)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    make_pair();
    ASSERT_EQ(ball->get_FormedBodies().size(), 1u);
    // The raw pointer is kept on purpose: after the copy is lost, the same body must still be the
    // ball's, not an equal one built in its place.
    BODY* body = ball->get_FormedBodies()[0];
    const Box placed = box_of(body);
    expect_box(placed, {SPAposition(20.0, 20.0, -3.0), SPAposition(40.0, 40.0, 0.0)}, "placed");

    auto* copy = static_cast<punch_feature_ball_imprint*>(ball->make_copy());
    ASSERT_TRUE(is_punch_feature_ball_imprint(copy));
    // The copy takes over the values but no body, and its measuring origin is a snap point of its
    // own. Sharing either would let the loss of the copy take something from the original.
    EXPECT_TRUE(copy->get_FormedBodies().empty());
    EXPECT_EQ(copy->get_Diameter(), 20.0);
    snap_point* origin = ball->get_MeasureOriginSnapPoint();
    ASSERT_NE(copy->get_MeasureOriginSnapPoint(), nullptr);
    EXPECT_NE(copy->get_MeasureOriginSnapPoint(), origin);
    copy->lose();
    EXPECT_FALSE(origin->is_lost());
    EXPECT_EQ(ball->get_MeasureOriginSnapPoint(), origin);
    EXPECT_FALSE(body->is_lost());
    ASSERT_EQ(ball->get_FormedBodies().size(), 1u);
    EXPECT_EQ(ball->get_FormedBodies()[0], body);
    expect_box(box_of(body), placed, "after the copy's loss");

    // From here the body is fetched again from the ball each time, because a regeneration may
    // replace the one held in the local pointer.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_EQ(ball->get_FormedBodies().size(), 1u);
    expect_box(box_of(ball->get_FormedBodies()[0]), placed, "regenerated");

    history_manager* history = root->get_HistoryManager();
    record_delta_state_event();
    record_change_double_event(ball, 20, ball->get_Diameter(), 16.0);
    double taken = 0.0;
    ball->set_DoubleParameter(id_of(20), 16.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_EQ(ball->get_FormedBodies().size(), 1u);
    // A diameter of 16 means 8 on each side of (30, 30), so 22 to 38. The depth isn't edited, so
    // the low z stays at -3.
    expect_box(box_of(ball->get_FormedBodies()[0]), {SPAposition(22.0, 22.0, -3.0), SPAposition(38.0, 38.0, 0.0)},
               "edited");
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(ball->get_Diameter(), 20.0);
    ASSERT_EQ(ball->get_FormedBodies().size(), 1u);
    // The feature must hold a live body after the undo, not a pointer to one that was lost when
    // the edit replaced it.
    EXPECT_FALSE(ball->get_FormedBodies()[0]->is_lost());
    expect_box(box_of(ball->get_FormedBodies()[0]), placed, "undone");
}

// A formed kind's values given to one punch, and the kind's create operation.
struct StartValuesCase {
    const char* kind;
    std::function<punch_feature_ver2*(smpart*)> create;
    // These are set in the order listed, and one value can limit the next. The first entry must
    // differ from the kind's built-in value, because the last check of the loop relies on that
    // difference.
    std::vector<std::pair<int, double>> reals;
    std::vector<std::pair<int, bool>> flags;
    std::pair<int, int> insertion_point;  // (id, value), or id 0 for none
};

// The create functions each take a pointer to their own feature type, so they can't share one
// table directly. The returned function hides that type and yields null when the creation fails.
template <class Feature>
std::function<punch_feature_ver2*(smpart*)> creator(outcome (*create)(smpart*, Feature**))
{
    return [create](smpart* p) -> punch_feature_ver2* {
        Feature* made = nullptr;
        return create(p, &made).ok() ? made : nullptr;
    };
}

// With the Designer's options loaded, every accepted change of a formed
// punch writes its kind's options at once: a punch made after the options
// were read back from the settings starts with those values.
TEST_F(FormedPunchFeatureTest, ANewFormedPunchStartsWithTheLastValuesGivenToItsKind)
{
    using namespace punch;
    // Each value has to be accepted unchanged at the moment it is set. The countersink, for
    // example, starts at 5 / 2.5: the top goes to 9 first, and 4 is then a bottom that lies below
    // it.
    const std::vector<StartValuesCase> cases = {
        {"dimple circular",
         creator(&api_qvl_create_punch_feature_dimple_circular),
         {{20, 8.0}, {formed_depth_id, 3.0}, {dimple_angle_id, 30.0}, {dimple_hole_diameter_id, 2.0}},
         {{pop_down_id, false}},
         {0, 0}},
        {"countersink",
         creator(&api_qvl_create_punch_feature_countersink),
         {{countersink_top_id, 9.0}, {countersink_bottom_id, 4.0}, {countersink_angle_id, 60.0}},
         {{pop_down_id, false}},
         {0, 0}},
        {"anchorage", creator(&api_qvl_create_punch_feature_anchorage), {{20, 7.5}}, {{pop_down_id, false}}, {0, 0}},
        {"ball imprint",
         creator(&api_qvl_create_punch_feature_ball_imprint),
         {{20, 12.0}, {formed_depth_id, 3.5}},
         {{pop_down_id, false}},
         {0, 0}},
        {"obround dimple",
         creator(&api_qvl_create_punch_feature_dimple_obround),
         {{21, 30.0}, {22, 8.0}, {23, 45.0}, {stretched_depth_id, 1.5}},
         {{pop_down_id, false}, {create_ends_id, false}},
         {24, 0}},
        {"closed louver",
         creator(&api_qvl_create_punch_feature_louver_1),
         {{21, 24.0}, {22, 6.0}, {23, 90.0}, {stretched_depth_id, 2.5}},
         {{pop_down_id, false}},
         {24, 2}},
        {"open louver",
         creator(&api_qvl_create_punch_feature_louver_2),
         {{21, 30.0}, {22, 10.0}, {louver_2_angle_id, 20.0}, {23, 180.0}, {stretched_depth_id, 3.0}},
         {{pop_down_id, false}},
         {24, 8}},
    };
    services::ScopedTestProfile profile;
    for (const StartValuesCase& c : cases) {
        // The options are created and loaded before the first punch exists, so that its changes
        // have options to be written to.
        COptionsHolder::Create();
        COptionsHolder::LoadAll(false);
        punch_feature_ver2* first = c.create(part);
        ASSERT_NE(first, nullptr) << c.kind;
        for (const auto& [id, value] : c.reals) {
            double taken = 0.0;
            ASSERT_TRUE(first->set_DoubleParameter(id_of(id), value, taken, 0)) << c.kind << " " << id;
            // A value that was limited on the way in would make the later comparison meaningless,
            // so the accepted value must equal the given one exactly.
            ASSERT_EQ(taken, value) << c.kind << " " << id;
        }
        for (const auto& [id, value] : c.flags) {
            bool taken = true;
            ASSERT_TRUE(first->set_BooleanParameter(id_of(id), value, taken, 0)) << c.kind << " " << id;
        }
        if (c.insertion_point.first != 0) {
            int taken = 0;
            ASSERT_TRUE(
                first->set_IntegerParameter(id_of(c.insertion_point.first), c.insertion_point.second, taken, 0));
        }
        // The options go and are read again from the settings.
        COptionsHolder::Destroy();
        COptionsHolder::Create();
        COptionsHolder::LoadAll(false);
        // Nothing is set on this punch. Its values can come only from the options just read back,
        // not from the first punch.
        punch_feature_ver2* second = c.create(part);
        ASSERT_NE(second, nullptr) << c.kind;
        for (const auto& [id, value] : c.reals)
            EXPECT_EQ(second->get_DoubleParameter(id_of(id)), value) << c.kind << " " << id;
        for (const auto& [id, value] : c.flags)
            EXPECT_EQ(second->get_BooleanParameter(id_of(id)), value) << c.kind << " " << id;
        if (c.insertion_point.first != 0) {
            EXPECT_EQ(second->get_IntegerParameter(id_of(c.insertion_point.first)), c.insertion_point.second) << c.kind;
        }
        // This also leaves no options behind, so the next kind starts from its own Create and
        // LoadAll.
        COptionsHolder::Destroy();
        // Without options the built-in values serve again.
        punch_feature_ver2* plain = c.create(part);
        ASSERT_NE(plain, nullptr) << c.kind;
        EXPECT_NE(plain->get_DoubleParameter(id_of(c.reals.front().first)), c.reals.front().second) << c.kind;
    }
}

TEST_F(FormedPunchFeatureTest, WithoutALibraryTheFormedBodyIsAMissingInput)
{
    make_pair();
    // This hides the fixture's library for the rest of the test. make_pair ran before it, so the
    // punches already have bodies, and the pass must drop them as well as report the absent input.
    ScopedNeighbour<punch::ActivePunchToolLibrary> none(nullptr);
    const RegenerationResult regenerated = regenerate_part(part);
    EXPECT_TRUE(regenerated.status.has_missing_input());
    EXPECT_TRUE(ball->get_FormedBodies().empty());
    EXPECT_TRUE(louver->get_FormedBodies().empty());
}

// A sheet too thin to form leaves no body of an earlier pass behind.
TEST_F(FormedPunchFeatureTest, BelowTheToleranceThicknessNoFormedBodyStays)
{
    make_pair();
    ASSERT_EQ(louver->get_FormedBodies().size(), 1u);
    // The earlier pass at thickness 1 gave both punches a body, so empty lists below show that the
    // bodies were removed. The status of the pass is deliberately left unchecked.
    part->set_Thickness(1e-9);
    (void)regenerate_part(part);
    EXPECT_TRUE(louver->get_FormedBodies().empty());
    EXPECT_TRUE(ball->get_FormedBodies().empty());
}

TEST_F(FormedPunchFeatureTest, TheRoundKindsReachTheirOuterDiameters)
{
    punch_feature_dimple_circular* dimple = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_circular(part, &dimple).ok());
    place(dimple, 25.0, 25.0);
    punch_feature_anchorage* anchorage = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_anchorage(part, &anchorage).ok());
    place(anchorage, 75.0, 25.0);
    punch_feature_countersink* countersink = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &countersink).ok());
    place(countersink, 50.0, 75.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(dimple->get_FeatureName(), "Emboss Round 1");
    EXPECT_EQ(anchorage->get_FeatureName(), "Extrusion 1");
    EXPECT_EQ(countersink->get_FeatureName(), "Countersink 1");

    struct Case {
        punch_feature_ver2* punch;
        // This is the radius where the forming ends on the sheet, not half the nominal diameter:
        // the anchorage of 5 reaches 5 + 1.625 = 6.625, so 3.3125.
        double x, y, outer_radius;
    };
    // Dimple 5 / 2 / 45° in 1: 10.0355; anchorage 5 in 1: 5 + 2·0.8125;
    // countersink 5 / 2.5 / 90°: 6.6569.
    const Case cases[] = {{dimple, 25.0, 25.0, 10.0355 / 2.0},
                          {anchorage, 75.0, 25.0, 3.3125},
                          {countersink, 50.0, 75.0, 6.6569 / 2.0}};
    for (const Case& c : cases) {
        std::array<SPAposition, punch_feature_ver2::display_capacity> extent{};
        // Two points come back, and the second is the high corner, so its x less the centre's is
        // the radius.
        ASSERT_EQ(c.punch->get_Extent(extent.data()), 2);
        EXPECT_NEAR(extent[1].x() - c.x, c.outer_radius, 1e-4) << c.punch->get_FeatureName();
        ENTITY_LIST edges;
        ASSERT_TRUE(api_get_edges(c.punch->get_OutlineFlat()->get_Body1D(), edges).ok());
        SPAposition centre, start;
        // The radius is measured a second time on the outline itself: the start point lies on the
        // circle, so its distance from the centre is the radius. The tolerance of 1e-4 matches the
        // four decimals of the listed diameters.
        ASSERT_TRUE(api_qvl_get_circle_edge(static_cast<EDGE*>(edges[0]), centre, start).ok());
        EXPECT_TRUE(is_equal(centre, SPAposition(c.x, c.y, 0.0))) << c.punch->get_FeatureName();
        EXPECT_NEAR(distance_to_point(centre, start), c.outer_radius, 1e-4) << c.punch->get_FeatureName();
        EXPECT_EQ(c.punch->get_FormedBodies().size(), 1u) << c.punch->get_FeatureName();
    }
    EXPECT_NEAR(united_sheet_area(part), 10000.0, 1e-6);
    EXPECT_EQ(forms.builds, 3);
}

struct StretchedCase {
    const char* what;
    std::function<punch_feature_ver2*(smpart*)> make;
    double outline_area;
    // Each call builds a new body that belongs to the caller, who deletes it after measuring.
    std::function<BODY*()> form;  // the tool's form, centred and unturned
};

// The fixture supplies the plate and the installed neighbours, the second base supplies GetParam,
// so a parameterised test has both.
class StretchedFormed : public FormedPunchFeatureTest, public ::testing::WithParamInterface<StretchedCase> {};

double outline_area(punch_feature_ver2* punch)
{
    double area = 0.0;
    double accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(punch->get_OutlineFlat()->get_Body2D(), 1e-9, area, accuracy).ok());
    return area;
}

// At (50, 50), unturned and centred: the outline's region is the kind's
// shape and the formed body the tool's form moved to the punch.
TEST_P(StretchedFormed, TheOutlineIsTheShapeAndTheFormedBodyTheToolsFormAtThePunch)
{
    const StretchedCase& c = GetParam();
    punch_feature_ver2* punch = c.make(part);
    ASSERT_NE(punch, nullptr);
    place(punch, 50.0, 50.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NEAR(outline_area(punch), c.outline_area, 1e-6) << c.what;
    EXPECT_NEAR(united_sheet_area(part), 10000.0, 1e-6) << c.what;
    ASSERT_EQ(punch->get_FormedBodies().size(), 1u) << c.what;
    BODY* form = c.form();
    ASSERT_NE(form, nullptr);
    // The box is read before the body is deleted in the next step; only the numbers are needed
    // from there on.
    const Box f = box_of(form);
    api_delent(form);
    expect_box(box_of(punch->get_FormedBodies()[0]),
               {f.lo + SPAvector(50.0, 50.0, 0.0), f.hi + SPAvector(50.0, 50.0, 0.0)}, c.what);
    // The reference form is built by calling the form function directly, past the counted builder,
    // so the single build is the punch's own.
    EXPECT_EQ(forms.builds, 1);
}

punch_feature_ver2* make_dimple_obround(smpart* part, bool ends)
{
    punch_feature_dimple_obround* made = nullptr;
    EXPECT_TRUE(api_qvl_create_punch_feature_dimple_obround(part, &made).ok());
    // The flag is set in both cases rather than left to the default, so the ends are what the
    // caller asked for.
    bool taken = false;
    made->set_BooleanParameter(id_of(punch::create_ends_id), ends, taken, 0);
    return made;
}

BODY* form_of(std::function<void(BODY*&)> build)
{
    // The body starts as null and stays so if the build function delivers none, which the caller's
    // null check then catches.
    BODY* body = nullptr;
    build(body);
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StretchedFormed,
    ::testing::Values(
        // Straight sides 15 and half circles of radius 2.5.
        StretchedCase{"obround dimple 20 x 5 with ends",
                      [](smpart* p) { return make_dimple_obround(p, true); }, 75.0 + 6.25 * std::numbers::pi,
                      [] {
                          return form_of([](BODY*& b) {
                              // With round ends the form function takes the straight length: 20 -
                              // 5 = 15, as each half circle adds 2.5.
                              punch::forms::build_dimple_obround_form(15.0, 5.0, 1.0, 1.0, true, true, b);
                          });
                      }},
        StretchedCase{"obround dimple 20 x 5 without ends",
                      [](smpart* p) { return make_dimple_obround(p, false); }, 100.0,
                      [] {
                          return form_of([](BODY*& b) {
                              // Without ends the full length of 20 is straight, so it is passed as
                              // it is, and the outline is the rectangle 20 · 5 = 100.
                              punch::forms::build_dimple_obround_form(20.0, 5.0, 1.0, 1.0, false, true, b);
                          });
                      }},
        // (X - 2Y) Y + pi Y^2 / 2: the +Y edge 10 long and two quarter
        // circles of radius 5.
        StretchedCase{"closed louver 20 x 5",
                      [](smpart* p) -> punch_feature_ver2* {
                          punch_feature_louver_1* made = nullptr;
                          // No size is set, so the expected area and form hold only while the kind
                          // starts at 20 × 5 with a depth of 2. The same goes for the open louver
                          // below with its 6° ends.
                          EXPECT_TRUE(api_qvl_create_punch_feature_louver_1(p, &made).ok());
                          return made;
                      },
                      50.0 + 12.5 * std::numbers::pi,
                      [] {
                          return form_of([](BODY*& b) { punch::forms::build_louver_1_form(20.0, 5.0, 2.0, 1.0, true, b); });
                      }},
        // The trapezoid of the full +Y edge 20 and the -Y edge 20 - 2·5 tan 6°.
        StretchedCase{"open louver 20 x 5, 6°",
                      [](smpart* p) -> punch_feature_ver2* {
                          punch_feature_louver_2* made = nullptr;
                          EXPECT_TRUE(api_qvl_create_punch_feature_louver_2(p, &made).ok());
                          return made;
                      },
                      (20.0 - 5.0 * std::tan(6.0 * std::numbers::pi / 180.0)) * 5.0,
                      [] {
                          // The mean of the edges 20 and 18.949 is 19.4745, and times 5 it gives
                          // the outline area of about 97.372.
                          return form_of(
                              [](BODY*& b) { punch::forms::build_louver_2_form(20.0, 5.0, 6.0, 2.0, 1.0, true, b); });
                      }}),
    [](const ::testing::TestParamInfo<StretchedCase>& info) { return std::to_string(info.index); });

// Switching the obround dimple's ends off makes its outline the rectangle
// and its formed body the open channel of the full length; on again, the
// obround comes back.
TEST_F(FormedPunchFeatureTest, SwitchingTheObroundDimplesEndsRemakesItsOutline)
{
    punch_feature_ver2* dimple = make_dimple_obround(part, true);
    place(dimple, 50.0, 50.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // This is about 94.63, far enough from the rectangle's 100 for the tolerance of 1e-6 to tell
    // the two outlines apart.
    const double rounded = 75.0 + 6.25 * std::numbers::pi;
    EXPECT_NEAR(outline_area(dimple), rounded, 1e-6);
    bool flag = false;
    dimple->set_BooleanParameter(id_of(punch::create_ends_id), false, flag, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NEAR(outline_area(dimple), 100.0, 1e-6);
    ASSERT_EQ(dimple->get_FormedBodies().size(), 1u);
    const Box open = box_of(dimple->get_FormedBodies()[0]);
    // The open channel must fill the whole length of 20 about x = 50, so 40 to 60.
    EXPECT_NEAR(open.lo.x(), 40.0, 1e-6);
    EXPECT_NEAR(open.hi.x(), 60.0, 1e-6);
    dimple->set_BooleanParameter(id_of(punch::create_ends_id), true, flag, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NEAR(outline_area(dimple), rounded, 1e-6);
    EXPECT_NEAR(united_sheet_area(part), 10000.0, 1e-6);
}

// A feature's tool carries the values that choose its formed body, and a
// tool's values given to a feature of its kind come back unchanged.
TEST_F(FormedPunchFeatureTest, AToolOfAFormedFeatureCarriesItsValuesBothWays)
{
    punch_feature_countersink* from = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &from).ok());
    double taken = 0.0;
    // The top is raised before the bottom because the bottom can't exceed it: with the top still
    // at 5, a bottom of 10 would be held at 5.
    from->set_DoubleParameter(id_of(punch::countersink_top_id), 20.0, taken, 0);
    from->set_DoubleParameter(id_of(punch::countersink_bottom_id), 10.0, taken, 0);
    const std::unique_ptr<punch::punch_tool> tool = punch::make_tool_of_feature(*from);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->kind(), punch::PunchToolKind::countersink);
    EXPECT_EQ(tool->value(punch::member::diameter_top), 20.0);
    EXPECT_EQ(tool->value(punch::member::diameter_bottom), 10.0);
    // The angle was never set here, so the tool must also pick up values the feature merely
    // started with.
    EXPECT_EQ(tool->value(punch::member::countersink_angle), 90.0);
    // A default countersink (5 / 2.5) takes 20 / 10 although its first
    // limit holds the top at the old bottom and the bottom at the old top.
    punch_feature_countersink* to = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &to).ok());
    ASSERT_TRUE(punch::apply_tool_to_feature(*tool, to));
    EXPECT_EQ(to->get_DiameterTop(), 20.0);
    EXPECT_EQ(to->get_DiameterBottom(), 10.0);
    // The match is checked in the other direction too: after taking the tool's values, the feature
    // must count as one made with that tool.
    EXPECT_TRUE(punch::tool_matches_feature(*tool, to));

    punch_feature_dimple_obround* dimple = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_obround(part, &dimple).ok());
    bool flag = false;
    dimple->set_BooleanParameter(id_of(punch::create_ends_id), false, flag, 0);
    const std::unique_ptr<punch::punch_tool> oval = punch::make_tool_of_feature(*dimple);
    ASSERT_TRUE(oval);
    // A tool holds its values as numbers only, so the ends switched off appear as 0.0 in the last
    // place.
    EXPECT_EQ(oval->values(), (punch::PunchToolValues{20.0, 5.0, 1.0, 0.0}));
}

struct Clamp {
    const char* what;
    int id;
    double value;
    // This is the value expected back from the setter, equal to the offered one when no limit
    // applies.
    double taken;
};

TEST_F(FormedPunchFeatureTest, ParametersAreLimitedAsEachKindSays)
{
    punch_feature_louver_2* l = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_louver_2(part, &l).ok());
    // The thickness is raised for the depth case below: the open louver's depth can't go under the
    // sheet's thickness, so 1 becomes 3.
    part->set_Thickness(3.0);
    // The rows build on each other, which is why X and Y are put back before the next limit is
    // tried. X must exceed 2 · 5 · tan 6° by 0.0001, giving 1.05114; Y stops at 19.9999 / (2 tan
    // 6°) = 95.143; the angle stops at atan(9.9999 / 5) = 63.4347°. A full turn of 360 becomes 0.
    const Clamp louver_cases[] = {
        {"size X 1 with Y 5, 6°", 21, 1.0, 1.0511423526567647},
        {"size X back to 20", 21, 20.0, 20.0},
        {"size Y 200 with X 20, 6°", 22, 200.0, 95.14316882400313},
        {"size Y back to 5", 22, 5.0, 5.0},
        {"angle 80", 89, 80.0, 63.43471963797049},
        {"angle -90", 89, -90.0, -85.0},
        {"depth 1 in a sheet 3 thick", 88, 1.0, 3.0},
        {"rotation 360", 23, 360.0, 0.0},
    };
    for (const Clamp& c : louver_cases) {
        double taken = 0.0;
        // A value out of range isn't refused: the setter still returns true and reports the
        // limited value, and the getter must then give that same value.
        EXPECT_TRUE(l->set_DoubleParameter(id_of(c.id), c.value, taken, 0));
        EXPECT_NEAR(taken, c.taken, 1e-12) << c.what;
        EXPECT_NEAR(l->get_DoubleParameter(id_of(c.id)), c.taken, 1e-12) << c.what;
    }
    punch_feature_dimple_circular* d = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_circular(part, &d).ok());
    // The hole is held between 0 and the diameter of 5. The diameter itself goes down to 0.0001
    // even though the hole stands at 5 from the row before.
    const Clamp dimple_cases[] = {
        {"angle 0", 90, 0.0, 0.005},   {"angle 120", 90, 120.0, 90.0}, {"hole -1", 91, -1.0, 0.0},
        {"hole 8 with D 5", 91, 8.0, 5.0}, {"diameter 0", 20, 0.0, 0.0001},
    };
    for (const Clamp& c : dimple_cases) {
        double taken = 0.0;
        EXPECT_TRUE(d->set_DoubleParameter(id_of(c.id), c.value, taken, 0));
        EXPECT_NEAR(taken, c.taken, 1e-12) << c.what;
    }
    punch_feature_dimple_obround* o = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_obround(part, &o).ok());
    punch_feature_louver_1* c = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_louver_1(part, &c).ok());
    struct KindClamp {
        punch_feature_ver2* punch;
        Clamp clamp;
    };
    // The obround needs X at least 0.0001 above Y: 5.0001 against 5, and Y at most 19.9999 against
    // 20. The closed louver has two corner arcs of radius Y, so X must exceed 2Y: 10.0001 against
    // 5, and Y stops at 20 / 2 - 0.0001 = 9.9999. Each X is put back to 20 before Y is tried.
    const KindClamp stretched_cases[] = {
        {o, {"obround X 3 with Y 5", 21, 3.0, 5.0001}},  {o, {"obround X back to 20", 21, 20.0, 20.0}},
        {o, {"obround Y 30 with X 20", 22, 30.0, 19.9999}}, {o, {"obround Y 0", 22, 0.0, 0.0001}},
        {c, {"closed louver X 8 with Y 5", 21, 8.0, 10.0001}}, {c, {"closed louver X back to 20", 21, 20.0, 20.0}},
        {c, {"closed louver Y 12 with X 20", 22, 12.0, 9.9999}}, {c, {"closed louver depth 0", 88, 0.0, 0.0001}},
    };
    for (const KindClamp& k : stretched_cases) {
        double taken = 0.0;
        EXPECT_TRUE(k.punch->set_DoubleParameter(id_of(k.clamp.id), k.clamp.value, taken, 0));
        EXPECT_NEAR(taken, k.clamp.taken, 1e-12) << k.clamp.what;
    }
    punch_feature_countersink* s = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &s).ok());
    // Top and bottom limit each other at equality, with no margin: the top stops at the bottom's
    // 2.5 and, once back at 5, the bottom stops there. The angle stays just short of a flat 180.
    const Clamp countersink_cases[] = {
        {"top 2 with bottom 2.5", 93, 2.0, 2.5},
        {"top back to 5", 93, 5.0, 5.0},
        {"bottom 6 with top 5", 94, 6.0, 5.0},
        {"angle 200", 77, 200.0, 179.9999},
    };
    for (const Clamp& c : countersink_cases) {
        double taken = 0.0;
        EXPECT_TRUE(s->set_DoubleParameter(id_of(c.id), c.value, taken, 0));
        EXPECT_NEAR(taken, c.taken, 1e-12) << c.what;
    }
}

}  // namespace
