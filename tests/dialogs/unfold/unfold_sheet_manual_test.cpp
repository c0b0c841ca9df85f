// The Manual page of the unfold sheet on a kernel-made bent plate: faces
// picked one by one through the unfold pick tool, the direction arrow and
// Flip, Remove>>, a refused face, and the walk unfolded into a new part.

#include "unfold_sheet_run_support.h"

#include <QCheckBox>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dialogs/unfold/unfold_manual_page.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/ops/listing.h"
#include "tools/unfold_pick_tool.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_surface.h"
#include "unfold_workflow/manual_unfold_set.h"

namespace {

using dialogs::CUnfoldManualPage;

bool holds(const std::vector<ENTITY*>& faces, const ENTITY* face)
{
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// Runs the pick tool straight against the sheet, with no tool manager between. walk_ holds the
// faces of one skin in walking order: first leg, bend, second leg. Only neighbours in that list
// adjoin, and the tests for order, refusal and removal rest on this.
class ManualPage : public UnfoldSheetRun {
protected:
    ManualPage() : tool_([this]() -> UnfoldSheetForTool* { return &sheet_; })
    {
        sheet_.m_settings.m_blnManualAddFilter = true;
        tool_.Activate();
        walk_ = faces_at(plate_.body, plate_.left_skin_probes);
    }
    // The sheet belongs to the base fixture and outlives tool_, so the tool is switched off and
    // the sheet's pointer to it cleared here, before tool_ is destroyed.
    ~ManualPage() override
    {
        tool_.Deactivate();
        sheet_.AttachPickTool(nullptr);
    }
    CUnfoldManualPage& manual() { return static_cast<CUnfoldManualPage&>(sheet_.Page(3)); }
    void click(const char* name) { child<QPushButton>(manual(), name).click(); }
    // The user turns to the Manual page and switches Add>> on.
    void open_manual_page()
    {
        sheet_.ShowPage(3);
        if (!manual().AddMode())
            click("add");
    }
    // Dereferences the manual set without a check, so call it only once the Manual page has been
    // opened.
    const unfold_workflow::GeManualUnfold& walk() { return *sheet_.Service().GetManualSet(); }

    std::vector<FACE*> walk_;
    CUnfoldPickTool tool_;
};

TEST_F(ManualPage, FacesPickedOneByOneUnfoldIntoTheDevelopedPart)
{
    open_manual_page();
    ASSERT_EQ(sheet_.ActivePageIndex(), 3);
    EXPECT_TRUE(manual().AddMode());
    // Picked in walking order, each face adjoins the one before it; the newly picked face becomes
    // the active one.
    for (FACE* face : walk_) {
        ASSERT_TRUE(tool_.PickEntity(face)) << sheet_.GetMessageText();
        EXPECT_EQ(walk().GetActiveFace(), face);
    }
    EXPECT_EQ(walk().GetStepCount(), 3);
    EXPECT_EQ(text_of(manual(), "kind"), "Plane Surface");
    EXPECT_NEAR(sheet_.GetThickness(), 2.0, 1e-9);
    EXPECT_EQ(child<QLineEdit>(manual(), "thickness").text().toStdString(),
              COptionsHolder::FormatValue(2.0, false, true));
    for (const char* name : {"remove", "flip", "unfold"})
        EXPECT_TRUE(child<QPushButton>(manual(), name).isEnabled()) << name;
    // The arrow stands on the active face, shown as a body of no part.
    ASSERT_NE(sheet_.ArrowBody(), nullptr);
    EXPECT_EQ(host_.arrow, sheet_.ArrowBody());
    EXPECT_TRUE(host_.arrow_shown);

    click("unfold");
    ASSERT_EQ(host_.built.size(), 1u) << sheet_.GetMessageText();
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
    EXPECT_EQ(sheet_.ArrowBody(), nullptr);
    EXPECT_FALSE(host_.arrow_shown);
    // The flat pattern is as long as the legs and the developed bend.
    SPAbox box;
    for (feature* f = host_.built.front()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        // Objects whose operation is zero are left out of the outline. The cast is unchecked and
        // relies on the built part holding flat_object entities only.
        for (ENTITY* o : objects)
            if (static_cast<flat_object*>(o)->get_Operation())
                box = box | static_cast<flat_object*>(o)->get_OutlineBox();
    }
    const double dx = box.high().x() - box.low().x();
    const double dy = box.high().y() - box.low().y();
    // The legs give 50 + 30 = 80. The bend is a quarter turn measured at half the thickness,
    // radius 3 + 2 / 2 = 4, so it adds 4 * pi / 2, about 6.283, and the length is about 86.283.
    // Taking the larger of dx and dy leaves open which way the pattern lies.
    EXPECT_NEAR(std::max(dx, dy), 80.0 + (3.0 + 2.0 / 2.0) * std::numbers::pi / 2.0, 1e-6);
    EXPECT_NEAR(std::min(dx, dy), 40.0, 1e-6);
}

TEST_F(ManualPage, ThePickToolOffersTheNextFacesAndTheArrow)
{
    open_manual_page();
    ASSERT_TRUE(tool_.PickEntity(walk_[0]));
    const std::vector<ENTITY*>& offered = tool_.GetSelection();
    // Only the bend touches the first leg, so the second leg is not offered yet.
    EXPECT_TRUE(holds(offered, walk_[1]));
    EXPECT_FALSE(holds(offered, walk_[2]));
    ASSERT_NE(sheet_.ArrowBody(), nullptr);
    ENTITY_LIST arrow_faces;
    ASSERT_TRUE(api_get_faces(sheet_.ArrowBody(), arrow_faces).ok());
    for (ENTITY* f : arrow_faces)
        EXPECT_TRUE(holds(offered, f));
    // Remove>> offers the walked faces instead.
    click("remove");
    EXPECT_TRUE(manual().RemoveMode());
    EXPECT_FALSE(manual().AddMode());
    EXPECT_TRUE(holds(tool_.GetSelection(), walk_[0]));
    EXPECT_FALSE(holds(tool_.GetSelection(), walk_[1]));
}

TEST_F(ManualPage, FlipAndAClickOnTheArrowTurnTheDirection)
{
    open_manual_page();
    ASSERT_TRUE(tool_.PickEntity(walk_[0]));
    ASSERT_TRUE(tool_.PickEntity(walk_[1]));
    const int first = sheet_.Service().GetDirection();
    ASSERT_NE(first, 0);
    click("flip");
    EXPECT_NE(sheet_.Service().GetDirection(), first);
    ENTITY_LIST arrow_faces;
    ASSERT_TRUE(api_get_faces(sheet_.ArrowBody(), arrow_faces).ok());
    ASSERT_GT(arrow_faces.count(), 0);
    // The flip and the click on the arrow are two turns, which cancel out and bring back the first
    // direction. The arrow's face is taken as a turn and not as a step, so the count stays at 2.
    EXPECT_TRUE(tool_.PickEntity(arrow_faces[0]));
    EXPECT_EQ(sheet_.Service().GetDirection(), first);
    EXPECT_EQ(walk().GetStepCount(), 2);
}

TEST_F(ManualPage, AFaceApartFromTheWalkIsRefusedWithTheReason)
{
    open_manual_page();
    ASSERT_TRUE(tool_.PickEntity(walk_[0]));
    EXPECT_FALSE(tool_.PickEntity(walk_[2]));
    EXPECT_EQ(manual().Message(), "Error: The face does not adjoin the faces unfolded so far.");
    EXPECT_EQ(walk().GetStepCount(), 1);
}

TEST_F(ManualPage, RemovingFacesCutsTheWalkBackAndTheLastTakesTheArrowAway)
{
    open_manual_page();
    for (FACE* face : walk_)
        ASSERT_TRUE(tool_.PickEntity(face));
    click("remove");
    // Taking out the bend also drops the second leg, which was reached through it, so 3 steps
    // become 1 and not 2.
    ASSERT_TRUE(tool_.PickEntity(walk_[1]));
    EXPECT_EQ(walk().GetStepCount(), 1);
    EXPECT_NE(sheet_.ArrowBody(), nullptr);
    ASSERT_TRUE(tool_.PickEntity(walk_[0]));
    EXPECT_EQ(walk().GetStepCount(), 0);
    EXPECT_EQ(sheet_.ArrowBody(), nullptr);
    EXPECT_FALSE(host_.arrow_shown);
    EXPECT_FALSE(child<QPushButton>(manual(), "unfold").isEnabled());
}

TEST_F(ManualPage, TurningToTheManualPageTakesOverTheAutomaticOrder)
{
    // This pick is made on the Select page, so the automatic unfold handles it and the sheet moves
    // on to page 1. Page 3 then shows 3 steps without a pick of its own, taken over from the
    // automatic run.
    ASSERT_TRUE(tool_.PickEntity(walk_[0])) << sheet_.GetMessageText();
    ASSERT_EQ(sheet_.ActivePageIndex(), 1);
    sheet_.ShowPage(3);
    ASSERT_NE(sheet_.Service().GetManualSet(), nullptr);
    EXPECT_EQ(walk().GetStepCount(), 3);
    EXPECT_NEAR(sheet_.GetThickness(), 2.0, 1e-9);
    click("unfold");
    EXPECT_EQ(host_.built.size(), 1u) << sheet_.GetMessageText();
}

TEST_F(ManualPage, ShowAllConnectionsLetsFlatFacesAdjoin)
{
    open_manual_page();
    ASSERT_TRUE(tool_.PickEntity(walk_[0]));
    std::vector<FACE*> next;
    walk().GetNextFaces(next);
    // With the box off, only the bend counts as a neighbour of the first leg.
    EXPECT_EQ(next.size(), 1u);
    auto& show_all = child<QCheckBox>(manual(), "show_all_connections");
    EXPECT_FALSE(show_all.isChecked());
    show_all.click();
    EXPECT_TRUE(show_all.isChecked());
    walk().GetNextFaces(next);
    // The leg's side faces and the faces of the other skin's edges join in.
    EXPECT_GT(next.size(), 1u);
}

}  // namespace
