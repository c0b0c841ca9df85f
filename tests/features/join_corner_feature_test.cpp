// The join corner feature on a part: two flange bends meeting at a corner
// end the gap apart, a cancelled new join corner leaves nothing behind, the
// feature survives save, reopen and regeneration, and its values and
// record keep to their limits.

#include "corner_test_support.h"
#include "features/join_attribute.h"
#include "features/join_corner_feature.h"
#include "features/join_corner_neighbours.h"
#include "flange_bend_test_support.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/settings_profile.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

using flange_test::reference_at;

constexpr double inner_radius = 1.0;
constexpr double gap = 0.5;

// The Join Corner dialog as a test answers it: the values edited by a
// function, then the answer.
class DialogAnswer : public JoinCornerDialog {
public:
    DialogAnswer(Answer answer, std::function<void(JoinCornerValues&)> change = {})
        : answer_(answer), change_(std::move(change))
    {}
    Answer edit(JoinCornerValues& values, bool /*second_case*/) override
    {
        ++shown;
        if (change_)
            change_(values);
        return answer_;
    }
    int shown = 0;

private:
    Answer answer_;
    std::function<void(JoinCornerValues&)> change_;
};

// A 100 x 60 x 2 plate with a 90 degree flange bend of inner radius 1 over
// the whole of its top edge (run from x = 100 to 0) and one over the whole
// of its left edge (from y = 60 to 0): the two meet at the corner (0, 60),
// the first at its end, the second at its start.
class JoinCornerTest : public corner_test::CornerPartTest {
protected:
    void SetUp() override
    {
        corner_test::CornerPartTest::SetUp();
        COptionsHolder::GetDesigner().m_dblJoinCornerGap = gap;
        plate = flange_test::make_plate(part, 100.0, 60.0);
        top = make_bend(100, 60, 0, 60);
        left = make_bend(0, 60, 0, 0);
    }

    flange_bend_feature* make_bend(double x0, double y0, double x1, double y1)
    {
        flange_bend_feature* bend = nullptr;
        EXPECT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
        bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 10.0, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> corners;
        flat_object* flat = plate->get_FlatObject();
        const outcome made = bend->create_on_edge(flat, nullptr, inner_radius, 90.0, false,
                                                  reference_at(flat, x0, y0), reference_at(flat, x1, y1), corners);
        EXPECT_TRUE(made.ok()) << made.message();
        return bend;
    }

    // As the join corner tool: one undo group for the feature and what its
    // placing changes, then the part regenerated.
    join_corner_feature* join_bends()
    {
        record_delta_state_event();
        join_corner_feature* join = nullptr;
        EXPECT_TRUE(
            api_qvl_create_join_corner_feature(part, top->get_BendObject(), left->get_BendObject(), &join).ok());
        record_create_entity_event(join);
        EXPECT_TRUE(join->place_JoinSnapPoints());
        regenerate();
        return join;
    }

    static void box_of(BODY* body, SPAposition& low, SPAposition& high)
    {
        ENTITY_LIST bodies;
        bodies.add(body);
        ASSERT_TRUE(api_get_entity_box(bodies, low, high).ok());
    }

    // How far each bend zone's far end stays from the other flange's inner
    // face (R out from its edge): along x for the top bend, along y for
    // the left one.
    static void expect_gap_at_corner(flange_bend_feature* top_bend, flange_bend_feature* left_bend, double expected)
    {
        SPAposition top_low, top_high, left_low, left_high;
        box_of(top_bend->get_BendObject()->get_Body3D(), top_low, top_high);
        box_of(left_bend->get_BendObject()->get_Body3D(), left_low, left_high);
        const double top_inner_face_y = 60.0 + inner_radius;
        const double left_inner_face_x = 0.0 - inner_radius;
        EXPECT_NEAR(left_low.x(), left_inner_face_x - corner_test::thickness, 1e-6);
        EXPECT_NEAR(top_high.y(), top_inner_face_y + corner_test::thickness, 1e-6);
        EXPECT_NEAR(top_low.x() - left_inner_face_x, expected, 1e-6);
        EXPECT_NEAR(top_inner_face_y - left_high.y(), expected, 1e-6);
    }

    objects_test::constant_k_factor k_half{50};
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration{&pass};
    flat_feature* plate = nullptr;
    flange_bend_feature* top = nullptr;
    flange_bend_feature* left = nullptr;
};

// 90 degrees, R 1, gap 0.5: both facing reliefs 0.5 - 1 = -0.5, the zones
// reach 0.5 past the corner and end 0.5 short of the other flange; the
// same after save, reopen and regeneration.
TEST_F(JoinCornerTest, TwoFlangeBendsMeetingAtACornerEndTheGapApart)
{
    join_corner_feature* join = join_bends();
    EXPECT_EQ(join->get_FeatureName(), "Join Corner 1");
    EXPECT_TRUE(join->both_FlangeBends());
    EXPECT_DOUBLE_EQ(join->get_Gap(), gap);
    EXPECT_DOUBLE_EQ(top->get_DoubleParameter(flange_placement::relief2_id), -0.5);
    EXPECT_DOUBLE_EQ(left->get_DoubleParameter(flange_placement::relief1_id), -0.5);
    EXPECT_DOUBLE_EQ(top->get_DoubleParameter(flange_placement::relief1_id), 0.0);
    EXPECT_DOUBLE_EQ(left->get_DoubleParameter(flange_placement::relief2_id), 0.0);
    EXPECT_NEAR(top->get_Corners()[2].x(), -0.5, 1e-9);
    EXPECT_NEAR(left->get_Corners()[1].y(), 60.5, 1e-9);
    expect_gap_at_corner(top, left, gap);
    // Settled: another pass changes nothing and asks for no repeat.
    EXPECT_TRUE(join->regenerate_end().is_done());
    // The gap edited: the bends follow in the same regeneration.
    double taken = 0.0;
    join->set_DoubleParameter(join_corner_feature::gap_id, 0.25, taken, 0);
    const RegenerationResult edited = regenerate_part(part);
    EXPECT_FALSE(edited.status.is_error());
    EXPECT_EQ(edited.passes, 2);
    EXPECT_DOUBLE_EQ(left->get_DoubleParameter(flange_placement::relief1_id), -0.75);
    expect_gap_at_corner(top, left, 0.25);
    join->set_DoubleParameter(join_corner_feature::gap_id, gap, taken, 0);
    regenerate();
    expect_gap_at_corner(top, left, gap);

    const outcome opened_check = [&] {
        smpart_manager* reopened = nullptr;
        const outcome opened = api_open_model_text(model_test::save_text(root), reopened);
        if (!opened.ok())
            return opened;
        smpart* read_part = reopened->get_FirstSMPart();
        const RegenerationResult again = regenerate_part(read_part);
        EXPECT_FALSE(again.status.is_error());
        EXPECT_FALSE(again.repeat_bound_hit);
        auto* read_top = static_cast<flange_bend_feature*>(read_part->get_FirstFeature()->get_NextFeature());
        auto* read_left = static_cast<flange_bend_feature*>(read_top->get_NextFeature());
        feature* last = read_left->get_NextFeature();
        EXPECT_TRUE(is_join_corner_feature(last));
        if (!is_join_corner_feature(last))
            return opened;
        auto* read_join = static_cast<join_corner_feature*>(last);
        EXPECT_EQ(read_join->get_FeatureName(), "Join Corner 1");
        EXPECT_EQ(read_join->get_FirstFlat(), read_top->get_BendObject());
        EXPECT_EQ(read_join->get_SecondFlat(), read_left->get_BendObject());
        EXPECT_DOUBLE_EQ(read_join->get_Gap(), gap);
        EXPECT_DOUBLE_EQ(read_top->get_DoubleParameter(flange_placement::relief2_id), -0.5);
        EXPECT_DOUBLE_EQ(read_left->get_DoubleParameter(flange_placement::relief1_id), -0.5);
        expect_gap_at_corner(read_top, read_left, gap);
        EXPECT_TRUE(read_join->regenerate_end().is_done());
        return opened;
    }();
    EXPECT_TRUE(opened_check.ok()) << opened_check.message();
}

// Cancel on the dialog of a new join corner takes back the whole tool
// step: the text is the one of before, the bends' reliefs included.
TEST_F(JoinCornerTest, CancellingANewJoinCornerLeavesTheModelAsBefore)
{
    const std::string before = model_test::save_text_undated(root);
    join_corner_feature* join = join_bends();
    ASSERT_NE(model_test::save_text_undated(root), before);

    // Without the dialog nothing is taken back.
    EXPECT_FALSE(join->edit(0));
    EXPECT_DOUBLE_EQ(top->get_DoubleParameter(flange_placement::relief2_id), -0.5);

    DialogAnswer cancel(JoinCornerDialog::Answer::cancel);
    ScopedNeighbour<JoinCornerDialog> dialog(&cancel);
    EXPECT_TRUE(join->edit(0));
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(part->get_FirstFeature()->get_NextFeature()->get_NextFeature()->get_NextFeature(), nullptr);
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
    EXPECT_DOUBLE_EQ(top->get_DoubleParameter(flange_placement::relief2_id), 0.0);
    expect_gap_at_corner(top, left, inner_radius);
}

// Undo and Redo of a join corner replay it: its dialog does not come up
// again in the middle of their walk.
TEST_F(JoinCornerTest, UndoAndRedoOfAJoinCornerAskNothing)
{
    join_bends();
    const std::string joined = model_test::save_text_undated(root);
    DialogAnswer asked(JoinCornerDialog::Answer::cancel);
    ScopedNeighbour<JoinCornerDialog> dialog(&asked);
    history_manager* history = root->get_HistoryManager();
    ASSERT_TRUE(history->undo_last_group());
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(asked.shown, 0);
    EXPECT_TRUE(model_test::save_text_undated(root) == joined);
}

// OK on a new join corner makes its values the Designer defaults; OK on an
// existing one records what changed as one undo step.
TEST_F(JoinCornerTest, OkMakesNewValuesTheDefaultsAndAnEditIsOneUndoStep)
{
    join_corner_feature* join = join_bends();
    // Each Designer value is written to the profile only when it changed.
    const auto written = [](const char* key) {
        return services::SettingsProfile::current().raw_text("OptionsDesigner", key).has_value();
    };
    DialogAnswer unchanged(JoinCornerDialog::Answer::ok);
    {
        ScopedNeighbour<JoinCornerDialog> dialog(&unchanged);
        EXPECT_TRUE(join->edit(0));
    }
    EXPECT_FALSE(written("m_dblJoinCornerGap"));
    EXPECT_FALSE(written("m_dblJoinCornerAngle"));
    DialogAnswer wider(JoinCornerDialog::Answer::ok, [](JoinCornerValues& v) {
        v.gap = 0.7;
        v.angle = 30.0;
    });
    {
        ScopedNeighbour<JoinCornerDialog> dialog(&wider);
        EXPECT_TRUE(join->edit(0));
    }
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblJoinCornerGap, 0.7);
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblJoinCornerAngle, 30.0);
    EXPECT_TRUE(written("m_dblJoinCornerGap"));
    EXPECT_TRUE(written("m_dblJoinCornerAngle"));
    EXPECT_FALSE(written("m_intJoinCornerMethod"));
    EXPECT_FALSE(written("m_intJoinCornerAngleMethod"));
    EXPECT_NEAR(top->get_DoubleParameter(flange_placement::relief2_id), 0.7 - 1.0, 1e-12);

    const std::string edited_before = model_test::save_text_undated(root);
    history_manager* history = root->get_HistoryManager();
    DialogAnswer narrower(JoinCornerDialog::Answer::ok, [](JoinCornerValues& v) { v.gap = 0.2; });
    {
        ScopedNeighbour<JoinCornerDialog> dialog(&narrower);
        EXPECT_TRUE(join->edit(1));
    }
    EXPECT_DOUBLE_EQ(join->get_Gap(), 0.2);
    EXPECT_NEAR(left->get_DoubleParameter(flange_placement::relief1_id), 0.2 - 1.0, 1e-12);
    expect_gap_at_corner(top, left, 0.2);
    // An existing feature's edit leaves the defaults alone.
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblJoinCornerGap, 0.7);
    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_DOUBLE_EQ(join->get_Gap(), 0.7);
    EXPECT_NEAR(left->get_DoubleParameter(flange_placement::relief1_id), 0.7 - 1.0, 1e-12);
    expect_gap_at_corner(top, left, 0.7);
    EXPECT_TRUE(model_test::save_text_undated(root) == edited_before);
}

// Apply in the dialog shows a gap on the part at once; Cancel on an
// existing join gives the part back as it was at opening, recording nothing.
class PreviewThenCancel : public JoinCornerDialog {
public:
    using JoinCornerDialog::edit;
    Answer edit(JoinCornerValues& values, bool second_case,
                const std::function<void(const JoinCornerValues&)>& preview) override
    {
        JoinCornerValues shown = values;
        shown.gap = 0.3;
        preview(shown);
        gap_while_open = gap_of ? gap_of() : 0.0;
        (void)second_case;
        return Answer::cancel;
    }
    std::function<double()> gap_of;
    double gap_while_open = 0.0;
};

TEST_F(JoinCornerTest, ApplyShowsTheGapAtOnceAndCancelOnAnExistingJoinRestoresIt)
{
    join_corner_feature* join = join_bends();
    const std::string opened = model_test::save_text_undated(root);
    const event_qvl* last = root->get_HistoryManager()->get_LastAddedUndoEvent();
    PreviewThenCancel dialog_answer;
    dialog_answer.gap_of = [&] { return join->get_Gap(); };
    {
        ScopedNeighbour<JoinCornerDialog> dialog(&dialog_answer);
        EXPECT_TRUE(join->edit(1));
    }
    EXPECT_DOUBLE_EQ(dialog_answer.gap_while_open, 0.3);
    EXPECT_DOUBLE_EQ(join->get_Gap(), gap);
    expect_gap_at_corner(top, left, gap);
    EXPECT_EQ(root->get_HistoryManager()->get_LastAddedUndoEvent(), last);
    EXPECT_TRUE(model_test::save_text_undated(root) == opened);
}

// A gap the bends cannot take (their reliefs would cross the other end)
// is repaired by the bends; the join settles on the repaired value
// instead of asking for passes until the bound.
TEST_F(JoinCornerTest, AReliefTheBendsRepairSettlesInsteadOfRepeating)
{
    join_corner_feature* join = join_bends();
    double taken = 0.0;
    join->set_DoubleParameter(join_corner_feature::gap_id, 500.0, taken, 0);
    const RegenerationResult r = regenerate_part(part);
    EXPECT_FALSE(r.repeat_bound_hit);
    EXPECT_LT(r.passes, 5);
    const double relief = left->get_DoubleParameter(flange_placement::relief1_id);
    EXPECT_LT(relief, 100.0);
    EXPECT_GT(relief, 0.0);
    EXPECT_TRUE(join->regenerate_end().is_done());
}

// A bend placed by width alone, or joined at an end its mode does not
// move, cannot be joined.
TEST_F(JoinCornerTest, ABendWhoseModeCannotMoveTheJoinedEndMissesInput)
{
    join_corner_feature* join = join_bends();
    for (const int mode : {flange_placement::width_only, flange_placement::width_and_distance}) {
        int taken = 0;
        left->set_IntegerParameter(53, mode, taken, 0);
        EXPECT_TRUE(join->regenerate_end().has_missing_input()) << mode;
    }
}

class JoinCornerPlainTest : public corner_test::CornerPartTest {};

struct DoubleCase {
    int id;
    double given;
    double stored;
};

class JoinCornerDoubles : public corner_test::CornerPartTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(JoinCornerDoubles, TheGapAndAngleAreClampedAndNaNIsRefused)
{
    join_corner_feature* join = nullptr;
    ASSERT_TRUE(api_qvl_create_join_corner_feature(part, nullptr, nullptr, &join).ok());
    // Without options the Designer's start values: gap 0, angle 45.
    EXPECT_DOUBLE_EQ(join->get_Gap(), 0.0);
    EXPECT_DOUBLE_EQ(join->get_Angle(), 45.0);
    double taken = -7.0;
    EXPECT_TRUE(join->set_DoubleParameter(GetParam().id, GetParam().given, taken, 0));
    EXPECT_DOUBLE_EQ(taken, GetParam().stored);
    EXPECT_DOUBLE_EQ(join->get_DoubleParameter(GetParam().id), GetParam().stored);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(Values, JoinCornerDoubles,
                         ::testing::Values(DoubleCase{80, -1.0, 0.0}, DoubleCase{80, 2.5, 2.5}, DoubleCase{80, nan, 0.0},
                                           DoubleCase{82, 180.0, 179.9999}, DoubleCase{82, 0.0, 0.0001},
                                           DoubleCase{82, 60.0, 60.0}, DoubleCase{82, nan, 45.0},
                                           DoubleCase{17, 3.0, 0.0}, DoubleCase{80, 0.0, 0.0},
                                           DoubleCase{80, HUGE_VAL, 0.0}, DoubleCase{80, -HUGE_VAL, 0.0},
                                           DoubleCase{82, -1.0, 0.0001}, DoubleCase{82, HUGE_VAL, 179.9999}));

TEST_F(JoinCornerPlainTest, JoinMethodsOutsideTheirListsAreTheirDefaults)
{
    join_corner_feature* join = nullptr;
    ASSERT_TRUE(api_qvl_create_join_corner_feature(part, nullptr, nullptr, &join).ok());
    int taken = -1;
    join->set_IntegerParameter(join_corner_feature::corner_method_id, 2, taken, 0);
    EXPECT_EQ(join->get_CornerMethod(), 2);
    join->set_IntegerParameter(join_corner_feature::corner_method_id, 7, taken, 0);
    EXPECT_EQ(join->get_CornerMethod(), 0);
    EXPECT_EQ(taken, 0);
    join->set_IntegerParameter(join_corner_feature::angle_method_id, -2, taken, 0);
    EXPECT_EQ(join->get_AngleMethod(), 0);
    join->set_IntegerParameter(join_corner_feature::adjust_bend_to_sketch_id, 5, taken, 0);
    EXPECT_TRUE(join->get_AdjustBendToSketch());
    EXPECT_EQ(taken, 1);
}

// Without the sketches no flat is a sketched one: placing the snap points
// of two plain flats fails and makes nothing, and their join line is not
// valid.
TEST_F(JoinCornerPlainTest, PlainFlatsCannotBeJoinedWithoutTheSketches)
{
    flat_feature* a = flange_test::make_plate(part, 100.0, 60.0);
    flat_feature* b = flange_test::make_plate(part, 50.0, 50.0);
    join_corner_feature* join = nullptr;
    ASSERT_TRUE(api_qvl_create_join_corner_feature(part, a->get_FlatObject(), b->get_FlatObject(), &join).ok());
    EXPECT_FALSE(join->both_FlangeBends());
    EXPECT_FALSE(join->place_JoinSnapPoints());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(join->get_JoinSnapPoint(i), nullptr);
    EXPECT_FALSE(join->is_JoinValid());
    SPAposition p(3, 4, 0);
    EXPECT_FALSE(join->get_JoinPosition(0, p));
    EXPECT_TRUE(join->regenerate_end().has_missing_input());
}

// The record: an older file (122) has no angle fields and reads Middle and
// 0; a method outside its list reads as 0; a gap that is not a number
// refuses the file.
TEST_F(JoinCornerPlainTest, TheRecordReadsOlderFilesAndChecksItsValues)
{
    join_corner_feature* join = nullptr;
    ASSERT_TRUE(api_qvl_create_join_corner_feature(part, nullptr, nullptr, &join).ok());
    double taken = 0.0;
    join->set_DoubleParameter(join_corner_feature::gap_id, 1.5, taken, 0);
    join->set_DoubleParameter(join_corner_feature::angle_id, 30.0, taken, 0);
    int taken_int = 0;
    join->set_IntegerParameter(join_corner_feature::angle_method_id, join_corner::user_defined, taken_int, 0);
    join->set_IntegerParameter(join_corner_feature::corner_method_id, join_corner::outside_inside, taken_int, 0);
    const std::string text = model_test::save_text(root);
    const auto read_join = [](smpart_manager* read) {
        return static_cast<join_corner_feature*>(read->get_FirstSMPart()->get_FirstFeature());
    };
    smpart_manager* read = nullptr;
    ASSERT_TRUE(api_open_model_text(text, read).ok());
    EXPECT_EQ(read_join(read)->get_CornerMethod(), join_corner::outside_inside);
    EXPECT_DOUBLE_EQ(read_join(read)->get_Gap(), 1.5);
    EXPECT_EQ(read_join(read)->get_AngleMethod(), join_corner::user_defined);
    EXPECT_DOUBLE_EQ(read_join(read)->get_Angle(), 30.0);

    // Record tokens after the feature's (13 on): flats 13, 14; corner
    // method 15; gap 16; angle method 17, angle 18, adjust 19, second case
    // 20 (from 123).
    const model_test::record_edit no_angle_fields{"join_corner_feature-", {17, 18, 19, 20}, {}};
    const std::string old = model_test::as_model_version(
        text, 122,
        {model_test::root_edit(122), model_test::smpart_edit(122), model_test::feature_edit(122), no_angle_fields});
    const outcome opened_old = api_open_model_text(old, read);
    ASSERT_TRUE(opened_old.ok()) << opened_old.message();
    EXPECT_EQ(read_join(read)->get_AngleMethod(), join_corner::middle);
    EXPECT_DOUBLE_EQ(read_join(read)->get_Angle(), 0.0);
    EXPECT_DOUBLE_EQ(read_join(read)->get_Gap(), 1.5);
    EXPECT_EQ(read_join(read)->get_CornerMethod(), join_corner::outside_inside);

    const auto edited = [&](int token, const std::string& value) {
        std::vector<std::string> lines = model_test::lines_of(text);
        for (std::string& line : lines) {
            if (line.find(" join_corner_feature-") == std::string::npos)
                continue;
            std::vector<std::string> tokens = model_test::record_tokens(line);
            tokens[static_cast<std::size_t>(token)] = value;
            line.clear();
            for (const std::string& t : tokens)
                line += (line.empty() ? "" : " ") + t;
        }
        return model_test::join_lines(lines);
    };
    ASSERT_TRUE(api_open_model_text(edited(15, "9"), read).ok());
    EXPECT_EQ(read_join(read)->get_CornerMethod(), 0);
    ASSERT_TRUE(api_open_model_text(edited(17, "-3"), read).ok());
    EXPECT_EQ(read_join(read)->get_AngleMethod(), 0);
    EXPECT_FALSE(api_open_model_text(edited(16, "nan"), read).ok());
    EXPECT_FALSE(api_open_model_text(edited(18, "nan"), read).ok());
}

}  // namespace

namespace {

// The `join` attribute: kept through save and reopen with its vertex
// reference, given to a split owner's new piece, moved to a merge's
// survivor only when that has none.
TEST_F(JoinCornerPlainTest, TheJoinAttributeKeepsItsVertexThroughFilesSplitsAndMerges)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 60.0);
    const VERTEX_REFERENCE corner = reference_at(plate->get_FlatObject(), 100.0, 60.0);
    ASSERT_TRUE(corner.is_set());
    auto* made = new join(plate->get_FlatObject(), corner);
    EXPECT_EQ(find_join(plate->get_FlatObject()), made);
    EXPECT_TRUE(made->get_VertexToJoin().is_equal(corner));

    smpart_manager* read = nullptr;
    ASSERT_TRUE(api_open_model_text(model_test::save_text(root), read).ok());
    auto* read_plate = static_cast<flat_feature*>(read->get_FirstSMPart()->get_FirstFeature());
    const join* read_join = find_join(read_plate->get_FlatObject());
    ASSERT_NE(read_join, nullptr);
    const VERTEX_REFERENCE read_corner = read_join->get_VertexToJoin();
    ASSERT_NE(read_corner.get_Vertex(), nullptr);
    EXPECT_NE(read_corner.get_Vertex(), corner.get_Vertex());
    EXPECT_EQ(read_corner.get_GenerationCount(), corner.get_GenerationCount());
    SPAposition at;
    read_corner.get_Position(at);
    EXPECT_NEAR((at - SPAposition(100, 60, 0)).len(), 0.0, 1e-9);

    EDGE* piece = nullptr;
    EDGE* survivor = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), piece).ok());
    ASSERT_TRUE(api_curve_line(SPAposition(0, 1, 0), SPAposition(1, 1, 0), survivor).ok());
    made->split_owner(piece);
    ASSERT_NE(find_join(piece), nullptr);
    EXPECT_TRUE(find_join(piece)->get_VertexToJoin().is_equal(corner));
    made->merge_owner(survivor, true);
    EXPECT_EQ(find_join(survivor), made);
    // A survivor with one already keeps its own.
    join* other = find_join(piece);
    other->merge_owner(survivor, true);
    EXPECT_EQ(find_join(survivor), made);
    EXPECT_EQ(find_join(piece), other);
    api_delent(piece);
    api_delent(survivor);
}

}  // namespace
