// The snap points and bend lines the unfold sheet collects from the face
// record being worked on, with their real positions: the tube's closed face
// (its rulings round the outer radius 12 from z = 0 to z = 50) and the bent
// plate's manual walk (the last leg's bend on the edge it shares with the
// bend). Then the pick tool over the tube: hovering a snap point names it,
// a press on it makes it the closed unfold's start point.

#include "unfold_sheet_run_support.h"

#include <cmath>
#include <numbers>
#include <string>

#include "dialogs/unfold/unfold_manual_page.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/view/view.h"
#include "shown_bodies.h"
#include "tools/tool_manager.h"
#include "tools/unfold_pick_tool.h"
#include "unfold_workflow/ge_unfold_face.h"

namespace {

using unfold_workflow::snap_on_face;

constexpr double tol = 1e-9;

// The tube's rulings: 24 round the outer radius, 15 degrees apart from the
// y axis, each from the rim at z = 0 to the rim at z = 50.
SPAposition rim_point(int ruling, double z)
{
    const double a = std::numbers::pi / 2.0 + ruling * std::numbers::pi / 12.0;
    return {12.0 * std::cos(a), 12.0 * std::sin(a), z};
}

void expect_at(const GePoint4& point, const SPAposition& expected, const std::string& what)
{
    EXPECT_NEAR(point.x, expected.x(), tol) << what;
    EXPECT_NEAR(point.y, expected.y(), tol) << what;
    EXPECT_NEAR(point.z, expected.z(), tol) << what;
}

class TubeSnapPoints : public UnfoldSheetOnModel {
protected:
    TubeSnapPoints() : UnfoldSheetOnModel("tube.krv")
    {
        sheet_.m_settings.m_nClosedCurOsnapMode = 21;  // End, Qua, On Face
        sheet_.m_settings.m_nClosedNbOsnapPointsQua = 4;
        sheet_.m_settings.m_nClosedNbOsnapPointsOnFace = 24;
        sheet_.m_settings.m_blnClosedShowBendLines = true;
    }
    ~TubeSnapPoints() override
    {
        if (body_ != nullptr)
            api_delent(body_);
    }
    bool pick_tube() { return sheet_.OnFacePicked(make_tube(body_, false)); }

    BODY* body_ = nullptr;
};

TEST_F(TubeSnapPoints, TheClosedFaceOffersTheEndsOfItsRulingsAndDrawsTheRulings)
{
    ASSERT_TRUE(pick_tube()) << sheet_.GetMessageText();
    ASSERT_EQ(sheet_.ActivePageIndex(), 2);
    // The rims' end and quadrant points fall on ruling ends and are not
    // offered twice: only the 48 ruling ends are left.
    ASSERT_EQ(sheet_.m_snapPoints.GetSize(), 48);
    ASSERT_EQ(sheet_.m_snapKinds.size(), 48u);
    ASSERT_EQ(sheet_.m_bendLineStarts.GetSize(), 24);
    ASSERT_EQ(sheet_.m_bendLineEnds.GetSize(), 24);
    for (int i = 0; i < 24; ++i) {
        const std::string ruling = "ruling " + std::to_string(i);
        expect_at(sheet_.m_snapPoints[2 * i], rim_point(i, 0.0), ruling);
        expect_at(sheet_.m_snapPoints[2 * i + 1], rim_point(i, 50.0), ruling);
        EXPECT_EQ(sheet_.m_snapKinds[static_cast<std::size_t>(2 * i)], snap_on_face) << ruling;
        expect_at(sheet_.m_bendLineStarts[i], rim_point(i, 0.0), ruling);
        expect_at(sheet_.m_bendLineEnds[i], rim_point(i, 50.0), ruling);
    }
    EXPECT_TRUE(sheet_.m_settings.m_blnClosedShowBendLines);
}

TEST_F(TubeSnapPoints, NewSnapSettingsAndTheSelectPageChangeWhatIsCollected)
{
    ASSERT_TRUE(pick_tube()) << sheet_.GetMessageText();
    sheet_.m_settings.m_nClosedNbOsnapPointsOnFace = 12;
    sheet_.ApplyClosedSettings();
    EXPECT_EQ(sheet_.m_snapPoints.GetSize(), 24);
    ASSERT_EQ(sheet_.m_bendLineStarts.GetSize(), 12);
    // Every second ruling of the 24 stands where a ruling of the 12 does.
    expect_at(sheet_.m_bendLineStarts[1], rim_point(2, 0.0), "ruling 1 of 12");
    sheet_.ShowPage(0);
    EXPECT_EQ(sheet_.m_snapPoints.GetSize(), 0);
    EXPECT_TRUE(sheet_.m_snapKinds.empty());
    EXPECT_EQ(sheet_.m_bendLineStarts.GetSize(), 0);
    EXPECT_EQ(sheet_.m_bendLineEnds.GetSize(), 0);
}

TEST_F(TubeSnapPoints, WithoutARecordNothingIsCollected)
{
    EXPECT_FALSE(sheet_.CollectFaceMarks(false));
    EXPECT_EQ(sheet_.m_snapPoints.GetSize(), 0);
    ASSERT_TRUE(pick_tube()) << sheet_.GetMessageText();
    EXPECT_TRUE(sheet_.CollectFaceMarks(false));
    EXPECT_FALSE(sheet_.CollectFaceMarks(true));
    EXPECT_EQ(sheet_.m_snapPoints.GetSize(), 0);
}

class PlateWalkSnapPoints : public UnfoldSheetRun {
protected:
    PlateWalkSnapPoints() : tool_([this]() -> UnfoldSheetForTool* { return &sheet_; })
    {
        sheet_.m_settings.m_blnManualAddFilter = true;
        tool_.Activate();
    }
    ~PlateWalkSnapPoints() override
    {
        tool_.Deactivate();
        sheet_.AttachPickTool(nullptr);
    }

    CUnfoldPickTool tool_;
};

TEST_F(PlateWalkSnapPoints, TheLastLegOffersTheEndsOfItsBendAndDrawsNoBendLine)
{
    sheet_.ShowPage(3);
    auto& manual = static_cast<dialogs::CUnfoldManualPage&>(sheet_.Page(3));
    if (!manual.AddMode())
        child<QPushButton>(manual, "add").click();
    const std::vector<FACE*> walk = faces_at(plate_.body, plate_.left_skin_probes);
    // The first leg has no face before it: no bend, nothing to snap to.
    ASSERT_TRUE(tool_.PickEntity(walk[0])) << sheet_.GetMessageText();
    EXPECT_EQ(sheet_.m_snapPoints.GetSize(), 0);
    ASSERT_TRUE(tool_.PickEntity(walk[1])) << sheet_.GetMessageText();
    ASSERT_TRUE(tool_.PickEntity(walk[2])) << sheet_.GetMessageText();
    // The second leg meets the bend (inner radius 3 about x = 50, z = 4)
    // along x = 53, z = 4, across the width 40.
    ASSERT_EQ(sheet_.m_snapPoints.GetSize(), 2);
    expect_at(sheet_.m_snapPoints[0], {53, 0, 4}, "bend start");
    expect_at(sheet_.m_snapPoints[1], {53, 40, 4}, "bend end");
    EXPECT_EQ(sheet_.m_snapKinds, (std::vector<int>{snap_on_face, snap_on_face}));
    // A flat face's bend is drawn through the face before it, not here.
    EXPECT_EQ(sheet_.m_bendLineStarts.GetSize(), 0);
    // Snap points are offered to the tool on the Closed page only.
    EXPECT_TRUE(sheet_.GetShownSnapPoints().empty());
    // Cutting the walk back to the first leg takes the bend's points away.
    child<QPushButton>(manual, "remove").click();
    ASSERT_TRUE(tool_.PickEntity(walk[1]));
    EXPECT_EQ(sheet_.m_snapPoints.GetSize(), 0);
}

// The tube seen from above at 10 pixels per unit, the rims apart by 3
// pixels per unit of height; the point size is 10 pixels, so a snap point
// is under the cursor within 5 pixels.
struct TopView : ToolView, ToolTipControl {
    int type = display_model;
    std::string tip;
    int redraws = 0;
    int display_type() override { return type; }
    void SetText(const std::string& text) override { tip = text; }
    std::string GetText() const override { return tip; }
    void redraw() override { ++redraws; }
    // Whole pixels, so that the distances below are exact.
    static bool project(const vm_vec3& p, double& x, double& y)
    {
        x = std::round(300.0 + 10.0 * p.x);
        y = std::round(300.0 - 10.0 * p.y + 3.0 * p.z);
        return true;
    }
    static ToolPoint at(const SPAposition& p, int dx = 0)
    {
        double x = 0.0, y = 0.0;
        project({p.x(), p.y(), p.z()}, x, y);
        return {static_cast<int>(x) + dx, static_cast<int>(y)};
    }
};

class SnapPointPick : public TubeSnapPoints {
protected:
    SnapPointPick()
    {
        COptionsHolder::GetGeneral().m_intPointSizeSlider = 10;
        auto tool = std::make_unique<CUnfoldPickTool>([this]() -> UnfoldSheetForTool* { return &sheet_; });
        tool_ = tool.get();
        tool_->SetViewProjection(&TopView::project);
        manager_.add_tool(tool_unfold_pick, std::move(tool));
        manager_.set_View(&view_);
        manager_.set_ToolTip(&view_);
        manager_.ActivateTool(tool_unfold_pick);
        EXPECT_TRUE(pick_tube()) << sheet_.GetMessageText();
    }
    ~SnapPointPick() override
    {
        manager_.ActivateTool(tool_none);
        sheet_.AttachPickTool(nullptr);
    }
    bool mouse(int kind, ToolPoint p, bool left = false) { return manager_.ProcessMouseEvent(kind, {p, left, false}); }

    vm_qvl_tool_manager manager_;
    CUnfoldPickTool* tool_ = nullptr;
    TopView view_;
};

TEST_F(SnapPointPick, HoveringWithinHalfThePointSizeNamesTheSnapPoint)
{
    ASSERT_EQ(sheet_.GetShownSnapPoints().size(), 48u);
    const SPAposition target = rim_point(3, 50.0);
    struct Case {
        int dx;
        bool hovered;
    };
    for (const Case& c : {Case{0, true}, Case{4, true}, Case{-4, true}, Case{5, false}, Case{-7, false}}) {
        view_.tip.clear();
        mouse(0, TopView::at(target, c.dx));
        ASSERT_EQ(tool_->HoveredSnapPoint() != nullptr, c.hovered) << c.dx;
        EXPECT_EQ(view_.tip, c.hovered ? "On Face" : "") << c.dx;
        if (c.hovered) {
            const vm_vec3& p = tool_->HoveredSnapPoint()->position;
            EXPECT_NEAR(p.x, target.x(), tol);
            EXPECT_NEAR(p.y, target.y(), tol);
            EXPECT_NEAR(p.z, target.z(), tol);
        }
    }
}

TEST_F(SnapPointPick, APressOnAHoveredSnapPointMakesItTheStartPoint)
{
    const SPAposition target = rim_point(5, 0.0);
    mouse(0, TopView::at(target));
    ASSERT_NE(tool_->HoveredSnapPoint(), nullptr);
    const int redraws = view_.redraws;
    EXPECT_TRUE(mouse(1, TopView::at(target), true));
    const SPAposition start = sheet_.Service().GetClosedStartPoint();
    EXPECT_NEAR(start.x(), target.x(), tol);
    EXPECT_NEAR(start.y(), target.y(), tol);
    EXPECT_NEAR(start.z(), target.z(), tol);
    const GePoint4 connection = sheet_.Service().GetClosedFace()->GetConnectionPoint();
    expect_at(connection, target, "the record's connection point");
    EXPECT_GT(view_.redraws, redraws);
    // The press is the tool's to its release: no drag, no face pick.
    EXPECT_TRUE(mouse(0, TopView::at(target, 30), true));
    EXPECT_TRUE(mouse(2, TopView::at(target, 30), true));
    EXPECT_EQ(sheet_.ActivePageIndex(), 2);
    EXPECT_FALSE(tool_->OnLeftButtonUp({0, 0}));
    // The unfold starts from the chosen point.
    sheet_.Page(2).OnUnfold();
    EXPECT_EQ(host_.built.size(), 1u) << sheet_.GetMessageText();
}

TEST_F(SnapPointPick, NoSnapPointIsTakenInAFlatWindowOrWhileTheSheetIsHidden)
{
    const SPAposition before = sheet_.Service().GetClosedStartPoint();
    const SPAposition target = rim_point(7, 50.0);
    mouse(0, TopView::at(target));
    ASSERT_NE(tool_->HoveredSnapPoint(), nullptr);
    view_.type = display_flat_pattern;
    EXPECT_FALSE(tool_->OnLeftButtonDown(TopView::at(target)));
    view_.type = display_model;
    sheet_.hide();
    EXPECT_FALSE(tool_->OnLeftButtonDown(TopView::at(target)));
    std::string tip;
    EXPECT_FALSE(tool_->GetPrompt(TopView::at(target), tip));
    EXPECT_EQ(tool_->HoveredSnapPoint(), nullptr);
    const SPAposition after = sheet_.Service().GetClosedStartPoint();
    EXPECT_NEAR(after.x(), before.x(), tol);
    EXPECT_NEAR(after.y(), before.y(), tol);
    EXPECT_NEAR(after.z(), before.z(), tol);
}

// The tool's picture, recorded: points and lines with the material each
// was drawn in.
class ToolPicture : public SnapPointPick {
protected:
    struct Drawn {
        std::vector<vm_vec3> points, lines;
    };
    // What the picture draws in the material.
    Drawn drawn_in(IVMMaterialProps* material)
    {
        InterfacePtr<vm_view> view = vm_make<vm_view>();
        vm_draw_recorder recorder(view->camera(), 100, 100);
        tool_->Drawing()->Draw(&recorder, &recorder, &recorder, nullptr, nullptr);
        Drawn drawn;
        for (const vm_recorded_primitive& p : recorder.primitives()) {
            if (p.look.material != material)
                continue;
            std::vector<vm_vec3>& to = p.kind == vm_primitive_kind::points ? drawn.points : drawn.lines;
            to.insert(to.end(), p.points.begin(), p.points.end());
        }
        return drawn;
    }
    static IVMMaterialProps* widgets() { return ShownBodies::vm(ShownBodies::unfolder().GetWidgetsMaterial()); }
    static IVMMaterialProps* highlight() { return ShownBodies::vm(ShownBodies::unfolder().GetHighlightMaterial()); }
    static void expect_line(const std::vector<vm_vec3>& ends, int ruling)
    {
        ASSERT_EQ(ends.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const SPAposition expected = rim_point(ruling, i == 0 ? 0.0 : 50.0);
            EXPECT_NEAR(ends[static_cast<std::size_t>(i)].x, expected.x(), 1e-6) << "ruling " << ruling;
            EXPECT_NEAR(ends[static_cast<std::size_t>(i)].y, expected.y(), 1e-6) << "ruling " << ruling;
            EXPECT_NEAR(ends[static_cast<std::size_t>(i)].z, expected.z(), 1e-6) << "ruling " << ruling;
        }
    }

    ShownBodies shown_;
};

TEST_F(ToolPicture, SnapPointsAndRulingsInTheWidgetColourTheStartLineInTheHighlight)
{
    ASSERT_NE(widgets(), nullptr);
    ASSERT_NE(highlight(), nullptr);
    // The cut starts on the seam, which is ruling 0 (on the +y side): that
    // ruling is drawn as the start line, the 23 others as bend lines.
    Drawn plain = drawn_in(widgets());
    EXPECT_EQ(plain.points.size(), 48u);
    EXPECT_EQ(plain.lines.size(), 46u);
    expect_line(drawn_in(highlight()).lines, 0);

    // The hovered point turns to the highlight; a press on it moves the
    // start line to its ruling.
    mouse(0, TopView::at(rim_point(5, 0.0)));
    Drawn lit = drawn_in(highlight());
    ASSERT_EQ(lit.points.size(), 1u);
    EXPECT_NEAR(lit.points[0].x, rim_point(5, 0.0).x(), tol);
    EXPECT_EQ(drawn_in(widgets()).points.size(), 47u);
    ASSERT_TRUE(mouse(1, TopView::at(rim_point(5, 0.0)), true));
    mouse(2, TopView::at(rim_point(5, 0.0)), true);
    expect_line(drawn_in(highlight()).lines, 5);
    EXPECT_EQ(drawn_in(widgets()).lines.size(), 46u);

    // Hidden, the sheet has nothing to show.
    sheet_.hide();
    EXPECT_TRUE(drawn_in(widgets()).points.empty());
    EXPECT_TRUE(drawn_in(highlight()).lines.empty());
}

TEST_F(ToolPicture, TheContextMenuOffersSnapSettingsWhileSnapPointsAreShown)
{
    std::vector<ContextMenuItem> items;
    ASSERT_TRUE(tool_->AddContextMenuItems({0, 0}, items));
    // Both skins are there: no side to flip.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Snap Settings");
    EXPECT_EQ(items[0].command, 32857);
    sheet_.ShowPage(0);
    items.clear();
    EXPECT_FALSE(tool_->AddContextMenuItems({0, 0}, items));
    EXPECT_TRUE(items.empty());
}

}  // namespace
