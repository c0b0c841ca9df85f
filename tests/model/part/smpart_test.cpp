/*
 * Exercises a part through its public calls: placement, parameters, menu commands, feature list,
 * bend calculations, saving and copying. The fixture builds a root with one part of thickness 2
 * and inner radius 1, and replaces the dialog, regeneration and feature-kind services by test
 * objects, so that a command can be answered and its effects counted. Undo is checked through the
 * root's history manager. The compensation and copy tests use no fixture; they build their own
 * models, and must put the shared options holder or whole-model flag back when done.
 */
#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/history/change_value_events.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_info_attribs.h"
#include "model/operations/create_operations.h"
#include "model/part/part_properties_edit.h"
#include "model/part/smpart.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"
#include "compensation/materials_holder.h"
#include "options/options_holder.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

namespace ids = services::ids;

// Neighbours that answer the dialogs, classify features by name and count
// regenerations.
struct test_dialogs : DialogsNeighbour {
    // The answer the next dialog gives. The default is a cancelled dialog, so a test that needs a
    // value has to set both fields before it sends the command.
    double dialog_value = 0.0;
    bool dialog_ok = false;
    bool ask_value(const std::string&, double& value) override
    {
        // On cancel the caller's value is left as it was and the return value tells it not to use
        // the value.
        if (dialog_ok)
            value = dialog_value;
        return dialog_ok;
    }
};

struct test_regeneration : RegenerationNeighbour {
    int regenerations = 0;
    bool regenerate_part(smpart*) override
    {
        ++regenerations;
        return true;
    }
};

// Decides the kind from the start of the feature's name, so the tests pick the kind by naming:
// "Punch 2" counts as a punch, "Fillet 1" as a fillet, and "Flat 1" as neither.
struct test_feature_kinds : FeatureKindsNeighbour {
    static bool named(const ENTITY* e, const char* prefix)
    {
        // The kind check has to come before the cast, since the argument may be any entity; rfind
        // with position 0 is a starts-with test.
        return is_feature(e) && static_cast<const feature*>(e)->get_FeatureName().rfind(prefix, 0) == 0;
    }
    bool is_punch_feature_kind(const ENTITY* e) override { return named(e, "Punch"); }
    bool is_fillet_feature(const ENTITY* e) override { return named(e, "Fillet"); }
};

// The scopes are declared after the objects they point to. Members are destroyed in reverse order,
// so each scope ends while its object still exists; moving a scope above its object would break
// that.
struct test_neighbours {
    test_dialogs dialogs;
    test_regeneration regeneration;
    test_feature_kinds kinds;
    ScopedNeighbour<DialogsNeighbour> dialogs_scope{&dialogs};
    ScopedNeighbour<RegenerationNeighbour> regeneration_scope{&regeneration};
    ScopedNeighbour<FeatureKindsNeighbour> kinds_scope{&kinds};
};

// Builds the model in a fixed order: the root, then the object that makes it active, then the
// part. Each test starts with a fresh part that uses the default materials and has no features.
class SMPartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    }

    // Reads the states by walking the feature list from its head, so the positions in the result
    // are the order in the part, not the order of creation as such.
    std::vector<bool> suppressed() const
    {
        std::vector<bool> states;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            states.push_back(f->get_Suppressed() != 0);
        return states;
    }

    // Declared first and therefore destroyed last, so messages are still recorded while the model
    // and the neighbours are being taken down.
    services::ScopedMessageRecorder messages;
    test_neighbours neighbours;
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// In the first row the shift is thickness 2 plus gap 5 along the rotated z, which is (0, -1, 0),
// giving (0, -7, 0). In the second the flipped gap shifts by -5 along the same direction, giving
// (0, 5, 0): the thickness is left out although its flag is set.
TEST_F(SMPartTest, PartTransformRotatesThenShiftsAlongTheRotatedZ)
{
    struct Case {
        double angle, gap;
        bool add_thickness, flip_gap, flip_angle;
        SPAposition origin_goes_to;
    };
    // Rotation by +90 degrees about x takes z to -y.
    const Case cases[] = {
        {90, 5, true, false, false, {0, -7, 0}},  // thickness 2 + gap 5
        {90, 5, true, true, false, {0, 5, 0}},    // flipped gap alone, negated
        {90, 5, false, false, false, {0, -5, 0}},
        {90, 5, false, false, true, {0, 5, 0}},  // flipped angle takes z to +y
        {0, 0, false, false, false, {0, 0, 0}},
    };
    // The rows share one part, so all five settings are written each time; a setting left out
    // would carry over from the row before.
    for (const Case& c : cases) {
        part->set_Angle(c.angle);
        part->set_Gap(c.gap);
        part->set_AddThicknessToGap(c.add_thickness);
        part->set_FlipGap(c.flip_gap);
        part->set_FlipAngle(c.flip_angle);
        const SPAposition moved = SPAposition(0, 0, 0) * part->get_PartTransf();
        EXPECT_TRUE(is_equal(moved, c.origin_goes_to, 1e-9))
            << c.angle << " " << c.gap << ": " << moved.x() << " " << moved.y() << " " << moved.z();
    }
    // The applied transform comes after the placement.
    part->set_Angle(0);
    // With no rotation the gap moves the origin to (0, 0, 1), and the applied shift of 10 along x
    // then gives (10, 0, 1).
    part->set_Gap(1);
    part->set_AddThicknessToGap(false);
    part->set_FlipGap(false);
    part->set_AppliedTransf(translate_transf(SPAvector(10, 0, 0)));
    EXPECT_TRUE(is_equal(SPAposition(0, 0, 0) * part->get_PartTransf(), SPAposition(10, 0, 1), 1e-9));
}

TEST_F(SMPartTest, ThicknessCommandRecordsOnlyAChange)
{
    // Confirming the dialog with the thickness the part already has still counts as a handled
    // command, hence true, but it must leave neither an undo event nor a regeneration behind.
    neighbours.dialogs.dialog_ok = true;
    neighbours.dialogs.dialog_value = 2.0;  // unchanged
    EXPECT_TRUE(part->on_context_menu_command(nullptr, ids::ID_THICKNESS));
    EXPECT_EQ(root->get_HistoryManager()->get_LastAddedUndoEvent(), nullptr);
    EXPECT_EQ(neighbours.regeneration.regenerations, 0);

    neighbours.dialogs.dialog_value = 3.0;
    EXPECT_TRUE(part->on_context_menu_command(nullptr, ids::ID_THICKNESS));
    EXPECT_EQ(part->get_Thickness(), 3.0);
    EXPECT_EQ(neighbours.regeneration.regenerations, 1);
    // The type is checked before the undo, so the restored thickness of 2 is known to come from a
    // recorded change of a double value.
    auto* event = root->get_HistoryManager()->get_LastAddedUndoEvent();
    ASSERT_TRUE(is_change_double_event(event));
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(part->get_Thickness(), 2.0);
}

TEST_F(SMPartTest, OnlyTheThicknessIdSetsTheThickness)
{
    double taken = -1;
    EXPECT_TRUE(part->set_DoubleParameter(PARAMETER_THICKNESS, 4.0, taken, 0));
    EXPECT_EQ(taken, 4.0);
    EXPECT_EQ(part->get_Thickness(), 4.0);
    // An id the part does not accept is reported by the return value, and the thickness set just
    // above stays at 4.
    EXPECT_FALSE(part->set_DoubleParameter(17, 9.0, taken, 0));
    EXPECT_EQ(part->get_Thickness(), 4.0);
    EXPECT_TRUE(part->set_StringParameter(PARAMETER_NAME, "Bracket"));
    EXPECT_EQ(part->get_SMPartName(), "Bracket");
}

// A thickness not above 0 or an inner radius below 0 is refused at creation
// with the value named (a part of 0 thickness comes only from the unfold's
// own faces-only road); a thickness not above 0 is refused wherever the user
// types it: through the parameter, the Thickness command (with a message)
// and Part Properties; the part stays as it was.
TEST_F(SMPartTest, AThicknessOrRadiusThatMakesNoSheetIsRefusedNamingIt)
{
    // One refused creation per row, with the text its message must contain. Not-a-number and
    // infinity have rows of their own because each gets its own wording, and because a plain "not
    // above 0" comparison would let infinity through.
    struct Case {
        double thickness;
        double radius;
        const char* refusal;
    };
    const Case cases[] = {
        {0.0, 1.0, "The part's thickness 0 is not above 0."},
        {-2.0, 1.0, "The part's thickness -2 is not above 0."},
        {std::nan(""), 1.0, "The part's thickness nan is not a number."},
        {HUGE_VAL, 1.0, "The part's thickness inf is not a finite number."},
        {2.0, -0.5, "The part's inner radius -0.5 is below 0."},
        {2.0, std::nan(""), "The part's inner radius nan is not a number."},
    };
    // The saved text stands for the state of the whole model. Comparing it after each refusal also
    // catches a half-made part left linked to the root, which checking the part alone would miss.
    const std::string before = model_test::save_text_undated(root);
    for (const Case& c : cases) {
        // Starts as a valid pointer on purpose: the null check after the call then proves that a
        // refused creation clears the caller's pointer and does not just leave it alone.
        smpart* made = part;
        const outcome refused = api_qvl_create_smpart(root, &made, c.thickness, c.radius, "");
        EXPECT_FALSE(refused.ok()) << c.refusal;
        EXPECT_NE(refused.message().find(c.refusal), std::string::npos) << refused.message();
        EXPECT_EQ(made, nullptr);
        EXPECT_TRUE(model_test::save_text_undated(root) == before) << c.refusal;
    }
    smpart* faces_only = part;
    const outcome bad_radius = api_qvl_create_faces_only_smpart(root, &faces_only, -1.0, "");
    EXPECT_NE(bad_radius.message().find("The part's inner radius -1 is below 0."), std::string::npos) << bad_radius.message();
    EXPECT_EQ(faces_only, nullptr);
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
    smpart* zero_radius = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &zero_radius, 2.0, 0.0, "").ok()) << "a sharp bend is a bend";
    zero_radius->lose();

    double taken = 0.0;
    // Each bad value goes through three entrances in turn: the parameter, the menu command and the
    // properties. One check of the thickness at the end of the pass covers all three.
    for (const double bad : {0.0, -1.0, std::nan("")}) {
        EXPECT_FALSE(part->set_DoubleParameter(PARAMETER_THICKNESS, bad, taken, 0)) << bad;
        neighbours.dialogs.dialog_ok = true;
        neighbours.dialogs.dialog_value = bad;
        // Drops the message of the previous value, so that the count of 1 below belongs to this
        // command. The command itself returns true although the value is refused.
        messages->clear();
        EXPECT_TRUE(part->on_context_menu_command(nullptr, ids::ID_THICKNESS));
        ASSERT_EQ(messages->message_box_count(), 1u) << bad;
        EXPECT_EQ(messages->message_boxes()[0].text, "The part's thickness " + services::ddx_double_to_text(bad) +
                                                         (std::isnan(bad) ? " is not a number." : " is not above 0."));
        // Starts from the part's current values and changes one, so a refusal can be due to the
        // thickness alone.
        PartPropertyValues values = part_property_values(*part);
        values.thickness = bad;
        apply_part_property_values(*part, values);
        EXPECT_EQ(part->get_Thickness(), 2.0) << bad;
    }
    EXPECT_FALSE(part->set_DoubleParameter(PARAMETER_PART_INNER_RADIUS, -1.0, taken, 0));
    EXPECT_EQ(part->get_InnerRadius(), 1.0);
    // Covers all the calls above at once: a refused value must not start a regeneration either.
    EXPECT_EQ(neighbours.regeneration.regenerations, 0);
}

// A saved part without a sheet (the unfold's faces-only part, and any file
// that stores a thickness of 0) opens as it was saved: the thickness is
// read as it stands, not refused.
TEST_F(SMPartTest, ASavedPartOfNoThicknessOpensAsItWasSaved)
{
    // This creation takes no thickness argument, just the radius and the material; the thickness
    // it stores is 0.
    smpart* faces = nullptr;
    ASSERT_TRUE(api_qvl_create_faces_only_smpart(root, &faces, 1.5, "Copper").ok());
    EXPECT_EQ(faces->get_Thickness(), 0.0);
    EXPECT_EQ(faces->get_InnerRadius(), 1.5);
    const std::string text = model_test::save_text(root);
    ENTITY_LIST all;
    const outcome read = model_test::restore_text(text, get_current_model_version(), all);
    ASSERT_TRUE(read.ok()) << read.message();
    int found = 0;
    // The saved root also holds the fixture's part of thickness 2, so the restored part is picked
    // by name. The count makes sure that the checks inside the branch ran, and ran once.
    for (ENTITY* e : all)
        if (auto* restored = dynamic_cast<smpart*>(e);
            restored != nullptr && restored->get_SMPartName() == faces->get_SMPartName()) {
            ++found;
            EXPECT_EQ(restored->get_Thickness(), 0.0);
            EXPECT_EQ(restored->get_InnerRadius(), 1.5);
            EXPECT_EQ(restored->get_MaterialName(), "Copper");
        }
    EXPECT_EQ(found, 1);
}

// Undo has to take back a whole command as one group: ID_SUPPRESS_ALL_HOLES changes two features,
// and a single undo must release both. The result vectors follow the order of the names in the
// list, so the punches are at positions 1 and 3 and the fillets at 2 and 4.
TEST_F(SMPartTest, BulkSuppressCommandsAreUndoable)
{
    for (const char* name : {"Flat 1", "Punch 1", "Fillet 1", "Punch 2", "Fillet 2"})
        new feature(part, name);
    struct Case {
        int command;
        std::vector<bool> after;
    };
    const Case cases[] = {
        {ids::ID_SUPPRESS_ALL_HOLES, {false, true, false, true, false}},
        {ids::ID_SUPPRESS_ALL_FILLETS, {false, false, true, false, true}},
    };
    history_manager* history = root->get_HistoryManager();
    for (const Case& c : cases) {
        ASSERT_TRUE(part->on_context_menu_command(nullptr, c.command));
        EXPECT_EQ(suppressed(), c.after);
        ASSERT_TRUE(history->undo_last_group());
        EXPECT_EQ(suppressed(), std::vector<bool>(5, false));
    }

    // Builds a mixed state, {true, true, false, true, false}, from one feature set directly and
    // two set by the command. Undoing the unsuppress must bring back exactly this mixture, which
    // shows that the earlier state of each feature is remembered.
    part->get_FirstFeature()->set_Suppressed(true);
    ASSERT_TRUE(part->on_context_menu_command(nullptr, ids::ID_SUPPRESS_ALL_HOLES));
    ASSERT_TRUE(part->on_context_menu_command(nullptr, ids::ID_UNSUPPRESS_ALL_FEATURES));
    EXPECT_EQ(suppressed(), std::vector<bool>(5, false));
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(suppressed(), (std::vector<bool>{true, true, false, true, false}));
}

TEST_F(SMPartTest, DefaultMaterialsRegenerateOnlyOnAChange)
{
    // A new part already uses the default materials, so this first call changes nothing and must
    // not regenerate.
    part->set_UseDefaultMaterials(true);
    EXPECT_EQ(neighbours.regeneration.regenerations, 0);
    part->set_UseDefaultMaterials(false);
    EXPECT_EQ(neighbours.regeneration.regenerations, 1);
}

// get_FirstFeature is the head of the list and get_Feature its tail. The list goes from A, B to A,
// C, B after the insert, to A, C after the removal, and to B, A, C once B is put back with no
// predecessor.
TEST_F(SMPartTest, FeatureListOperations)
{
    auto* a = new feature(part, "A");
    auto* b = new feature(part, "B");
    // Made without a part, so it belongs to no list until insert_Feature links it and sets its
    // part.
    auto* c = new feature(nullptr, "C");
    EXPECT_EQ(part->get_FirstFeature(), a);
    EXPECT_EQ(part->get_Feature(), b);
    part->insert_Feature(c, a);
    EXPECT_EQ(a->get_NextFeature(), c);
    EXPECT_EQ(c->get_NextFeature(), b);
    EXPECT_EQ(c->get_SMPart(), part);
    // B is the tail, so removing it has to move the tail back to C as well as clear B's own link
    // to its predecessor.
    part->remove_Feature(b);
    EXPECT_EQ(part->get_Feature(), c);
    EXPECT_EQ(b->get_PreviousFeature(), nullptr);
    EXPECT_EQ(b->get_SMPart(), part);  // the part stays for a later attach
    part->remove_Feature(b);           // removing a non-member changes nothing
    EXPECT_EQ(part->get_Feature(), c);
    // A null predecessor means the front of the list, not the end.
    part->insert_Feature(b, nullptr);
    EXPECT_EQ(part->get_FirstFeature(), b);
    EXPECT_EQ(b->get_NextFeature(), a);
}

TEST_F(SMPartTest, ErasingAPartTakesItsFeaturesAndLeavesTheModel)
{
    new feature(part, "A");
    new feature(part, "B");
    smpart* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &other, 1.0, 1.0, "").ok());
    // The erased part is the first of two, so the root has to move its head to the other part,
    // whose link backwards must become null.
    part->erase();
    EXPECT_EQ(root->get_FirstSMPart(), other);
    EXPECT_EQ(root->get_SMPart(), other);
    EXPECT_EQ(other->get_PreviousSMPart(), nullptr);
}

TEST_F(SMPartTest, DetachedPartComesBackWhereItWas)
{
    smpart* second = nullptr;
    smpart* third = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &second, 1.0, 1.0, "").ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &third, 1.0, 1.0, "").ok());
    // Takes out the middle one of three, so both neighbours have to be joined to each other.
    root->detach_SMPart(second);
    EXPECT_EQ(part->get_NextSMPart(), third);
    // Naming the former predecessor is enough to put the part back: its link to the third part is
    // restored as well.
    second->attach(part, 1);
    EXPECT_EQ(part->get_NextSMPart(), second);
    EXPECT_EQ(second->get_NextSMPart(), third);
}

}  // namespace

namespace {

// The part asks the Compensation options in force at each call. DIN 6935
// depends on r / t, so the K-factor shows the radius and thickness asked
// with; "projected outside" depends on the angle as well.
TEST(SMPartCompensation, KFactorUsesTheInnerRadiusForNoRadius)
{
    // The part is made without a root and before any options are loaded, so the first K-factor
    // request fails and has to give a reason.
    services::ScopedTestProfile profile;
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(nullptr, &part, 1.5, 4.0, "Copper").ok());
    double k = 0;
    std::string why_not;
    EXPECT_FALSE(part->get_KFactor(90, 2.0, k, &why_not)) << "not available without compensation";
    EXPECT_EQ(why_not, "no Compensation options are loaded");

    COptionsHolder::Create();
    COptionsCompensation& options = COptionsHolder::GetCompensation();
    options.m_intCompensationMethod = compensation_din_6935;
    // Zero, negative and tiny radii count as no radius given. The part's own radius 4 over
    // thickness 1.5 then gives a K-factor of about 0.863, against 0.712 for the radius of 2 used
    // below.
    for (double radius : {0.0, -1.0, 1e-9}) {
        ASSERT_TRUE(part->get_KFactor(90, radius, k));
        EXPECT_NEAR(k, 0.65 + 0.5 * std::log10(4.0 / 1.5), 1e-15) << "the part's inner radius 4";
    }
    ASSERT_TRUE(part->get_KFactor(45, 2.0, k));
    EXPECT_NEAR(k, 0.65 + 0.5 * std::log10(2.0 / 1.5), 1e-15);
    EXPECT_NEAR(k, 0.712469, 1e-6);
    options.m_intCompensationMethod = compensation_projected_outside;
    ASSERT_TRUE(part->get_KFactor(45, 2.0, k));
    // The caller passes 45 degrees, while the formula takes pi/4. The second comparison uses pi/2,
    // so it would fail if the angle were ignored.
    EXPECT_NEAR(k, options::projected_outside_k_factor(1.5, 2.0, 0.7853981633974483), 1e-15);
    EXPECT_NE(k, options::projected_outside_k_factor(1.5, 2.0, 1.5707963267948966)) << "the angle in radians";
    options.m_intCompensationMethod = compensation_according_to_material;
    EXPECT_FALSE(part->get_KFactor(45, 2.0, k, &why_not)) << "no current material: Mild Steel is not taken unasked";
    EXPECT_NE(why_not.find("no material is loaded"), std::string::npos) << why_not;

    // The radius comes from the part's tooling, and this part has none yet, so the call must leave
    // the value of 4 alone.
    part->update_InnerRadius();
    EXPECT_EQ(part->get_InnerRadius(), 4.0) << "no tooling: the radius stays";
    bendinfo_designer* tooling = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo_designer(part, &tooling).ok());
    tooling->set_DieWidth(12.0);
    tooling->set_DieRadius(1.0);
    tooling->set_DieAngle(1.5707963267948966);
    tooling->set_PunchRadius(0.8);
    EXPECT_EQ(part->find_BendinfoDesigner(), tooling);
    part->update_InnerRadius();
    EXPECT_EQ(part->get_InnerRadius(), 4.0) << "the material rule without a current material gives no radius";

    // The press-brake control's rule needs no material: 0.16187... times the
    // effective die width, here with the included angle pi - pi/2.
    services::SettingsProfile::current().set_string("Edit Bend", "m_strRadiusCalculationMethod", "CYBELEC");
    // Works out to 12 + 0.828 - 1.414 = 11.414, and times 0.16188 to a radius of about 1.8477.
    // That is above the punch radius of 0.8, so the punch does not limit the result here.
    const double effective_width = 12.0 + 2.0 * std::tan(std::numbers::pi / 8) - 2.0 * std::sin(std::numbers::pi / 4);
    part->update_InnerRadius();
    EXPECT_NEAR(part->get_InnerRadius(), 0.16187778227438285 * effective_width, 1e-12);
    EXPECT_NEAR(part->get_InnerRadius(), 1.847708, 1e-6);
    // Now the punch radius exceeds the calculated 1.8477, so it is the value that the part takes.
    tooling->set_PunchRadius(2.5);
    part->update_InnerRadius();
    EXPECT_EQ(part->get_InnerRadius(), 2.5) << "never below the punch radius";
    // The options holder is shared by the tests, and others expect to find it empty.
    COptionsHolder::Destroy();
}

}  // namespace

namespace {

// A root with one part of two features, the first in the root's group.
struct copy_model {
    // The source model for the copy tests. Feature A has links of each sort a copy must deal with:
    // its part, its next feature and its group. B is in no group.
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    feature* a = nullptr;
    feature* b = nullptr;
    copy_model()
    {
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.5, 1.0, "Steel").ok());
        a = new feature(part, "A");
        b = new feature(part, "B");
        root->get_GroupManager()->add_Feature(a);
    }
};

// Copies `what` with the whole-model flag as given; `made` is how many
// entities the copy created.
ENTITY* copy_with_flag(ENTITY* what, bool whole_model, int& made)
{
    ENTITY_LIST from, copies;
    from.add(what);
    // The flag is global and has to be set before the copy starts. It is cleared again afterwards
    // so that later copies and reads do not inherit it.
    set_whole_model_io(whole_model);
    api_bb_begin();
    copy_entity_list(from, copies);
    // Read while the bulletin board is still open, because the number belongs to the operation in
    // progress.
    made = bb_current_counts().created;
    api_bb_end(outcome());
    set_whole_model_io(false);
    return copies[0];
}

// The links are one-sided here: the copy points to the original part, neighbours and group, but
// none of them knows the copy. Walking the part's feature list will therefore not reach it.
TEST(ModelCopy, WithTheFlagClearACopiedFeatureKeepsItsSourcesLinks)
{
    copy_model m;
    int made = 0;
    auto* copy = dynamic_cast<feature*>(copy_with_flag(m.a, false, made));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, m.a);
    EXPECT_EQ(made, 1) << "only the feature asked for is copied";
    EXPECT_EQ(copy->get_FeatureName(), "A");
    EXPECT_EQ(copy->get_SMPart(), m.part);
    EXPECT_EQ(copy->get_GroupOwner(), m.root->get_GroupManager());
    EXPECT_EQ(copy->get_NextFeature(), m.a->get_NextFeature());
    EXPECT_EQ(copy->get_PreviousFeature(), m.a->get_PreviousFeature());
    // The source's neighbours still lead to the source.
    EXPECT_EQ(m.part->get_FirstFeature(), m.a);
    EXPECT_TRUE(m.root->get_GroupManager()->is_Member(m.a));
    EXPECT_FALSE(m.root->get_GroupManager()->is_Member(copy));
}

TEST(ModelCopy, WithTheFlagSetCopiedLinksLeadToTheCopies)
{
    copy_model m;
    int made = 0;
    auto* copy = dynamic_cast<feature*>(copy_with_flag(m.a, true, made));
    ASSERT_NE(copy, nullptr);
    // The copy follows the links outward from the one feature asked for, so a request for A brings
    // its whole model along.
    EXPECT_GT(made, 5) << "the part, its features, the root and its managers follow";
    smpart* part = copy->get_SMPart();
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, m.part);
    EXPECT_EQ(part->get_Thickness(), 2.5);
    EXPECT_EQ(part->get_MaterialName(), "Steel");
    EXPECT_EQ(part->get_FirstFeature(), copy);
    // Checked in both directions, since a link left pointing into the source model would mix the
    // two lists.
    feature* next = copy->get_NextFeature();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, m.b);
    EXPECT_EQ(next->get_FeatureName(), "B");
    EXPECT_EQ(next->get_PreviousFeature(), copy);
    EXPECT_NE(copy->get_GroupOwner(), m.root->get_GroupManager());
    ASSERT_NE(copy->get_GroupOwner(), nullptr);
    // Membership must have moved with the copy: the new group manager knows the copied feature,
    // and the original one does not.
    EXPECT_TRUE(copy->get_GroupOwner()->is_Member(copy));
    EXPECT_FALSE(m.root->get_GroupManager()->is_Member(copy));

    ENTITY_LIST from, copies;
    from.add(m.part);
    EXPECT_FALSE(api_deep_copy_entity_list(from, copies).ok()) << "model entities are not deep-copyable";
}

TEST(ModelCopy, AModelFileReadWithTheFlagClearStillGetsItsLinks)
{
    copy_model m;
    const std::string text = model_test::save_text(m.root);
    // The text is restored here through the kernel call directly, so the model version of the file
    // has to be set by hand before reading.
    set_file_model_version(get_current_model_version());
    ENTITY_LIST top;
    sat_restore_report report;
    ASSERT_TRUE(api_restore_entity_list_from_text(text, top, &report).ok());
    // Searches the report's list of all restored entities. The source model is still alive, so the
    // check against m.root proves that a new root was read.
    auto* root = model_test::first_of<smpart_manager>(report.all);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root, m.root);
    smpart* part = root->get_FirstSMPart();
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->get_FirstFeature(), nullptr);
    EXPECT_EQ(part->get_FirstFeature()->get_FeatureName(), "A");
    // Links read from a file must lead to the entities restored with them, whatever the flag says;
    // it governs copying, as the two tests above show.
    EXPECT_EQ(part->get_FirstFeature()->get_SMPart(), part);
    EXPECT_EQ(part->get_FirstFeature()->get_GroupOwner(), root->get_GroupManager());
}

}  // namespace
