// What the fillet and chamfer corners give their preview objects: the arc
// and the cut in the flat's coordinates and on both faces of the sheet, the
// Designer start values written only when they change, and the chamfer's
// context menu of a picked chamfer edge.

#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/corner_display_seam.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "corner_test_support.h"
#include "flange_bend_test_support.h"
#include "model/framework/context_menu.h"
#include "model/neighbours/tool_manager_interface.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/application_globals.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/settings_profile.h"

#include <cmath>
#include <map>

namespace {

// Counts what the corners ask of their preview objects.
class RecordingCornerObjects : public CornerDisplayObjects {
public:
    bool create(ENTITY* corner) override
    {
        ++created[corner];
        return true;
    }
    bool set_shown(ENTITY* corner, bool on) override
    {
        shown[corner] = on;
        return true;
    }
    bool show_again(ENTITY* corner) override
    {
        ++shown_again[corner];
        return true;
    }
    std::map<const ENTITY*, int> created;
    std::map<const ENTITY*, bool> shown;
    std::map<const ENTITY*, int> shown_again;
};

// A tool manager whose last pick found the given edge; nothing else.
class PickedEdgeToolManager final : public IQVLToolManager, public services::ApplicationAccessors {
public:
    PickedEdgeToolManager() : installed_(this) {}
    IQVLToolManager* active_tool_manager() override { return this; }
    EDGE* get_PickedEdge() const override { return picked_edge; }

    void set_Document(CPlakenorDoc*) override {}
    CPlakenorDoc* get_Document() const override { return nullptr; }
    int get_ActiveToolKind() const override { return 0; }
    int ActivateTool(int, bool) override { return 0; }
    bool IsToolActive(int) const override { return false; }
    int ExitTool() override { return 0; }
    int ActivateNextTool() override { return 0; }
    bool OnCommand(int) override { return false; }
    bool OnKeyDown(int) override { return false; }
    void SetText(bool, const std::string&) override {}
    bool SuspendWidgets(bool) override { return false; }
    bool SuspendPicking(bool) override { return false; }
    int get_ButtonState() const override { return 0; }
    void set_ButtonState(int) override {}
    unsigned get_Flags() const override { return 0; }
    void set_Flags(unsigned) override {}
    ENTITY* get_PickedEntity(int) const override { return nullptr; }
    flat_object* set_PickedEntity(ENTITY*) override { return nullptr; }
    FACE* get_PickedBendFace() const override { return nullptr; }
    feature* get_PickedFeature() const override { return nullptr; }
    flat_object* get_PickedFlatObject() const override { return nullptr; }
    EntityDisplayObject* get_PickedDisplayObject() const override { return nullptr; }
    flat_object* get_LastClickedFlatObject() const override { return nullptr; }
    vm_qvl_single_pick* get_SinglePick() override { return nullptr; }
    IQVLPunchTool* get_PunchTool() const override { return nullptr; }

    EDGE* picked_edge = nullptr;

private:
    ScopedNeighbour<services::ApplicationAccessors> installed_;
};

void expect_point(const SPAposition& got, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(got.x(), x, 1e-9) << what;
    EXPECT_NEAR(got.y(), y, 1e-9) << what;
    EXPECT_NEAR(got.z(), z, 1e-9) << what;
}

class CornerPreviewTest : public corner_test::CornerPartTest {
protected:
    RecordingCornerObjects objects;
    ScopedNeighbour<CornerDisplayObjects> installed{&objects};
};

// A fillet of 8 at the corner (0, 0) of a 100 x 50 plate: the quarter arc
// about (8, 8) from the edge running into the corner (x = 0) to the one
// leaving it (y = 0), the model arcs on the sheet's faces z = 0 and z = 2;
// a new radius is previewed before the part is rebuilt.
TEST_F(CornerPreviewTest, AFilletCornerPreviewsItsArcOnBothFacesOfTheSheet)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 8.0, &fillet).ok());
    ATTRIB_FILLETDATA* corner = fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0, 0));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(objects.created[corner], 1);
    regenerate();
    EXPECT_TRUE(corner->get_FlatPreview().empty()) << "nothing is sampled while hidden";

    fillet->set_ShowDisplayObjects(true);
    EXPECT_TRUE(objects.shown[corner]);
    const auto flat = corner->get_FlatPreview();
    const auto model = corner->get_ModelPreview();
    const auto offset = corner->get_ModelPreviewOffset();
    ASSERT_EQ(flat.size(), 24u);
    ASSERT_EQ(offset.size(), 24u);
    expect_point(flat.front(), 0.0, 8.0, 0.0, "first tangent point");
    expect_point(flat.back(), 8.0, 0.0, 0.0, "second tangent point");
    for (std::size_t i = 0; i < flat.size(); ++i) {
        EXPECT_NEAR(distance_to_point(flat[i], SPAposition(8, 8, 0)), 8.0, 1e-9) << i;
        EXPECT_LE(flat[i].x(), 8.0 + 1e-9);
        // The plate's face lies at z = 2 in the model, its other face at 0.
        expect_point(model[i], flat[i].x(), flat[i].y(), corner_test::thickness, "model face");
        expect_point(offset[i], flat[i].x(), flat[i].y(), 0.0, "other face");
    }
    // A quarter turn, bulging towards the corner.
    EXPECT_NEAR(distance_to_point(flat[0], flat[23]), 8.0 * std::sqrt(2.0), 1e-9);
    EXPECT_LT(flat[12].x() + flat[12].y(), 16.0 - 8.0 * std::sqrt(2.0) + 0.2);

    double taken = 0.0;
    ASSERT_TRUE(fillet->set_DoubleParameter(fillet_feature::radius_id, 12.0, taken, 0));
    fillet->update_display();
    expect_point(corner->get_FlatPreview().front(), 0.0, 12.0, 0.0, "first tangent point of 12");
    expect_point(corner->get_FlatPreview().back(), 12.0, 0.0, 0.0, "second tangent point of 12");

    fillet->set_ShowDisplayObjects(false);
    EXPECT_FALSE(objects.shown[corner]);
    fillet->remove_Corners();
    EXPECT_FALSE(objects.shown[corner]);
}

// The radius a preview shows becomes the Designer's start value, written
// to the settings only when it differs from the stored one.
TEST_F(CornerPreviewTest, APreviewWritesTheDesignerRadiusOnlyWhenItChanged)
{
    services::ScopedTestProfile profile;
    COptionsHolder::Create();
    services::SettingsProfile& settings = services::SettingsProfile::current();
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 8.0, &fillet).ok());
    ASSERT_NE(fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 100, 50)), nullptr);
    COptionsHolder::GetDesigner().m_dblFilletRadius = 8.0;
    settings.set_double(COptionsDesigner::section, "m_dblFilletRadius", 3.0);
    regenerate();
    fillet->update_display();
    const double unchanged = settings.get_double(COptionsDesigner::section, "m_dblFilletRadius", 0.0);

    double taken = 0.0;
    fillet->set_DoubleParameter(fillet_feature::radius_id, 6.0, taken, 0);
    fillet->update_display();
    const double changed = settings.get_double(COptionsDesigner::section, "m_dblFilletRadius", 0.0);
    const double designer = COptionsHolder::GetDesigner().m_dblFilletRadius;

    // A chamfer's four values, likewise.
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 4.0, 7.0, &chamfer).ok());
    ASSERT_NE(chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0, 0)), nullptr);
    regenerate();
    chamfer->update_display();
    const COptionsDesigner& d = COptionsHolder::GetDesigner();
    const double d1 = d.m_dblChamferDistance1;
    const double d2 = d.m_dblChamferDistance2;
    const double angle = d.m_dblChamferAngleDegrees;
    const double stored_d2 = settings.get_double(COptionsDesigner::section, "m_dblChamferDistance2", 0.0);
    COptionsHolder::Destroy();

    EXPECT_DOUBLE_EQ(unchanged, 3.0);
    EXPECT_DOUBLE_EQ(changed, 6.0);
    EXPECT_DOUBLE_EQ(designer, 6.0);
    EXPECT_DOUBLE_EQ(d1, 4.0);
    EXPECT_DOUBLE_EQ(d2, 7.0);
    EXPECT_DOUBLE_EQ(stored_d2, 7.0);
    // Distance 1 along the edge into the corner (x = 0), 2 along y = 0:
    // the angle at the end of distance 1 is atan(7 / 4).
    EXPECT_NEAR(angle, std::atan2(7.0, 4.0) * 180.0 / std::numbers::pi, 1e-9);
}

// A chamfer of 10 and 20 at the corner (0, 0): the cut from 10 up the edge
// running into the corner to 20 along the one leaving it, on both faces;
// flipped, the distances change edges.
TEST_F(CornerPreviewTest, AChamferCornerPreviewsItsCutOnBothFacesOfTheSheet)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 10.0, 20.0, &chamfer).ok());
    ATTRIB_CHAMFERDATA* corner = chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0, 0));
    ASSERT_NE(corner, nullptr);
    regenerate();
    EXPECT_FALSE(corner->has_Preview());
    chamfer->set_ShowDisplayObjects(true);
    ASSERT_TRUE(corner->has_Preview());
    EXPECT_TRUE(objects.shown[corner]);
    expect_point(corner->get_CutStart(), 0.0, 10.0, 0.0, "cut start");
    expect_point(corner->get_CutEnd(), 20.0, 0.0, 0.0, "cut end");
    const auto faces = corner->get_FaceCorners();
    // The plate's face lies at z = 2 in the model, its other face at 0.
    expect_point(faces[0], 0.0, 10.0, corner_test::thickness, "first face, start");
    expect_point(faces[1], 20.0, 0.0, corner_test::thickness, "first face, end");
    expect_point(faces[2], 0.0, 10.0, 0.0, "second face, start");
    expect_point(faces[3], 20.0, 0.0, 0.0, "second face, end");

    corner->set_Flip(true);
    regenerate();
    chamfer->update_display();
    expect_point(corner->get_CutStart(), 10.0, 0.0, 0.0, "flipped cut start");
    expect_point(corner->get_CutEnd(), 0.0, 20.0, 0.0, "flipped cut end");
}

// A right click on a chamfer edge offers "Flip chamfer", which flips that
// corner; "Show All" reaches every corner; another pick offers nothing.
TEST_F(CornerPreviewTest, TheChamferMenuFlipsThePickedCornerAndShowsAllCorners)
{
    PickedEdgeToolManager tools;
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 10.0, 20.0, &chamfer).ok());
    ATTRIB_CHAMFERDATA* first = chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0, 0));
    ATTRIB_CHAMFERDATA* second = chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 100, 50));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    regenerate();

    EXPECT_TRUE(chamfer->get_MenuItems().empty()) << "nothing picked";
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(plate->get_FlatObject()->get_Body2D(), edges).ok());
    for (ENTITY* e : edges)
        if (const chamfer_attribute* mark = find_chamfer_attribute(e);
            mark != nullptr && mark->get_ChamferData() == second)
            tools.picked_edge = static_cast<EDGE*>(e);
    ASSERT_NE(tools.picked_edge, nullptr);

    const std::vector<FeatureMenuItem> items = chamfer->get_MenuItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].command, ATTRIB_CHAMFERDATA::cmd_flip_chamfer);
    EXPECT_FALSE(items[0].checked);
    context_menu menu;
    EXPECT_TRUE(chamfer->append_context_menu(nullptr, &menu, 0));
    EXPECT_TRUE(menu.contains(ATTRIB_CHAMFERDATA::cmd_flip_chamfer));

    EXPECT_TRUE(chamfer->on_context_menu_command(nullptr, ATTRIB_CHAMFERDATA::cmd_flip_chamfer));
    EXPECT_TRUE(second->get_Flip());
    EXPECT_FALSE(first->get_Flip());

    EXPECT_TRUE(chamfer->on_context_menu_command(nullptr, services::ids::ID_SHOW_ALL));
    EXPECT_EQ(objects.shown_again[first], 1);
    EXPECT_EQ(objects.shown_again[second], 1);
}

}  // namespace
