// The Bend Lines Settings dialog over a manual walk whose last face is a
// ruled spline face (the side of an extruded spline arc, straight from
// z = 0 to z = 20): a new number of bend lines re-analyses the face at once,
// and the sheet collects that many lines; Cancel brings the old ones back.

#include "unfold_sheet_run_support.h"

#include <QCheckBox>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/unfold/dialog_bend_lines_settings.h"
#include "dialogs/unfold/unfold_manual_page.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/surface_entity.h"
#include "tools/unfold_pick_tool.h"
#include "unfold_workflow/ge_unfold_face.h"
#include "unfold_workflow/manual_unfold_set.h"

namespace {

using dialogs::CDialogBendLinesSettings;

constexpr double height = 20.0;

// The solid between a spline arc from (0, 0) to (40, 0) bulging to y = 8
// and the straight line back, extruded along z by the height.
BODY* extruded_arc()
{
    const SPAposition arc[] = {{0, 0, 0}, {10, 6, 0}, {20, 8, 0}, {30, 6, 0}, {40, 0, 0}};
    EDGE* edges[2] = {nullptr, nullptr};
    BODY* wire = nullptr;
    if (!api_curve_spline(5, arc, nullptr, nullptr, edges[0]).ok() ||
        !api_curve_line(SPAposition(40, 0, 0), SPAposition(0, 0, 0), edges[1]).ok() ||
        !api_make_ewire(2, edges, wire).ok())
        return nullptr;
    sweep_options options;
    options.set_solid(true);
    BODY* solid = nullptr;
    return api_sweep_with_options(wire, SPAvector(0, 0, height), &options, solid).ok() ? solid : nullptr;
}

FACE* spline_face_of(BODY* body)
{
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    for (ENTITY* e : faces)
        if (is_SPLINE(static_cast<FACE*>(e)->geometry()))
            return static_cast<FACE*>(e);
    return nullptr;
}

class BendLinesOnTheWalk : public UnfoldSheetOnModel {
protected:
    BendLinesOnTheWalk() : UnfoldSheetOnModel("arc.krv"), tool_([this]() -> UnfoldSheetForTool* { return &sheet_; })
    {
        sheet_.m_settings.m_blnManualAddFilter = false;
        sheet_.m_settings.m_blnManualShowBendLines = true;
        tool_.Activate();
        body_ = extruded_arc();
    }
    ~BendLinesOnTheWalk() override
    {
        tool_.Deactivate();
        sheet_.AttachPickTool(nullptr);
        if (body_ != nullptr)
            api_delent(body_);
    }
    // Starts the walk on the spline face; answers its record.
    unfold_workflow::GeUnfoldFace* walk_onto_spline()
    {
        FACE* face = spline_face_of(body_);
        EXPECT_NE(face, nullptr);
        sheet_.ShowPage(3);
        auto& manual = static_cast<dialogs::CUnfoldManualPage&>(sheet_.Page(3));
        if (!manual.AddMode())
            child<QPushButton>(manual, "add").click();
        EXPECT_TRUE(tool_.PickEntity(face)) << sheet_.GetMessageText();
        const unfold_workflow::GeManualUnfold* set = sheet_.Service().GetManualSet();
        return set != nullptr ? set->GetLastFaceRecord() : nullptr;
    }
    // Every collected line is a generator of the extrusion: vertical, from
    // the bottom to the top.
    void expect_generators() const
    {
        ASSERT_EQ(sheet_.m_bendLineEnds.GetSize(), sheet_.m_bendLineStarts.GetSize());
        for (int i = 0; i < sheet_.m_bendLineStarts.GetSize(); ++i) {
            const GePoint4& a = sheet_.m_bendLineStarts[i];
            const GePoint4& b = sheet_.m_bendLineEnds[i];
            EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 0.0, 1e-6) << i;
            EXPECT_NEAR(std::fabs(a.z - b.z), height, 1e-6) << i;
        }
    }
    static int record_lines(const unfold_workflow::GeUnfoldFace& record)
    {
        GePointArray starts, ends;
        std::vector<double> angles;
        std::vector<unsigned char> flips;
        record.GetBendLines(starts, ends, angles, flips);
        return starts.GetSize();
    }

    CUnfoldPickTool tool_;
    BODY* body_ = nullptr;
};

// An open strip of n divisions has n + 1 rulings; its two end rulings bend
// to nothing and are not drawn.
TEST_F(BendLinesOnTheWalk, ANewNumberReanalysesTheLastFaceAndTheSheetDrawsItsLines)
{
    ASSERT_NE(body_, nullptr);
    unfold_workflow::GeUnfoldFace* record = walk_onto_spline();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetKind(), "SPLINE");
    const int opened = record_lines(*record);
    ASSERT_GT(opened, 2);
    ASSERT_EQ(sheet_.m_bendLineStarts.GetSize(), opened - 2);

    CDialogBendLinesSettings dialog(sheet_);
    const int divisions = opened == 9 ? 12 : 8;
    child<QLineEdit>(dialog, "number").setText(QString::number(divisions));
    EXPECT_EQ(record_lines(*record), divisions + 1);
    EXPECT_EQ(sheet_.m_bendLineStarts.GetSize(), divisions - 1);
    expect_generators();

    child<QPushButton>(dialog, "cancel").click();
    EXPECT_EQ(record_lines(*record), opened);
    EXPECT_EQ(sheet_.m_bendLineStarts.GetSize(), opened - 2);
    expect_generators();
}

// Hiding the bend lines reaches the record, so that collecting its marks
// again keeps them hidden.
TEST_F(BendLinesOnTheWalk, HidingTheBendLinesReachesTheRecord)
{
    ASSERT_NE(body_, nullptr);
    unfold_workflow::GeUnfoldFace* record = walk_onto_spline();
    ASSERT_NE(record, nullptr);
    record->SetShowBendLines(true);
    sheet_.CollectFaceMarks(false);
    ASSERT_TRUE(sheet_.m_settings.m_blnManualShowBendLines);
    CDialogBendLinesSettings dialog(sheet_);
    child<QCheckBox>(dialog, "show_bend_lines").click();
    EXPECT_FALSE(record->GetShowBendLines());
    sheet_.CollectFaceMarks(false);
    EXPECT_FALSE(sheet_.m_settings.m_blnManualShowBendLines);
}

}  // namespace

namespace {

// The dialog opens with the last record's own number and tolerance, not the
// sheet's settings, and Cancel gives the record those back.
TEST_F(BendLinesOnTheWalk, TheDialogOpensWithTheLastRecordsValues)
{
    ASSERT_NE(body_, nullptr);
    unfold_workflow::GeUnfoldFace* record = walk_onto_spline();
    ASSERT_NE(record, nullptr);
    const int sheet_number = sheet_.m_settings.m_nManualNbOfBendLines;
    const int own = sheet_number == 10 ? 11 : 10;
    record->SetBendLineCount(own, false);
    record->SetTolerance(0.25, false);
    record->SetShowBendLines(true);
    sheet_.CollectFaceMarks(false);
    CDialogBendLinesSettings dialog(sheet_);
    EXPECT_EQ(child<QLineEdit>(dialog, "number").text().toStdString(), std::to_string(own));
    EXPECT_EQ(child<QLineEdit>(dialog, "tolerance").text().toStdString(), "0.25");
    // A spline face's number and tolerance can both be set.
    EXPECT_TRUE(child<QLineEdit>(dialog, "number").isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, "tolerance").isEnabled());
    child<QLineEdit>(dialog, "number").setText("6");
    child<QPushButton>(dialog, "cancel").click();
    EXPECT_EQ(record->GetBendLineCount(), own);
    EXPECT_DOUBLE_EQ(record->GetTolerance(), 0.25);
    EXPECT_EQ(sheet_.m_settings.m_nManualNbOfBendLines, sheet_number);
}

}  // namespace

namespace {

// A flat last face has no bend lines to set: the number and tolerance are
// off while the bend lines show; showing them again turns all six on.
TEST_F(BendLinesOnTheWalk, AFlatLastFaceOffersNeitherNumberNorTolerance)
{
    ASSERT_NE(body_, nullptr);
    FACE* flat = face_at(body_, SPAposition(20, 0, height / 2));
    ASSERT_NE(flat, nullptr);
    sheet_.ShowPage(3);
    auto& manual = static_cast<dialogs::CUnfoldManualPage&>(sheet_.Page(3));
    if (!manual.AddMode())
        child<QPushButton>(manual, "add").click();
    ASSERT_TRUE(tool_.PickEntity(flat)) << sheet_.GetMessageText();
    unfold_workflow::GeUnfoldFace* record = sheet_.Service().GetManualSet()->GetLastFaceRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetKind(), "PLANE");
    record->SetShowBendLines(true);
    sheet_.CollectFaceMarks(false);
    CDialogBendLinesSettings dialog(sheet_);
    EXPECT_FALSE(child<QLineEdit>(dialog, "number").isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, "tolerance").isEnabled());
    child<QCheckBox>(dialog, "show_bend_lines").click();
    child<QCheckBox>(dialog, "show_bend_lines").click();
    EXPECT_TRUE(child<QLineEdit>(dialog, "number").isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, "tolerance").isEnabled());
}

}  // namespace
