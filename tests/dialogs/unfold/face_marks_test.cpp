// The face colours of the unfold sheet on the kernel-made bent plate, read
// from the faces' display objects: the automatic analysis' order and
// opposite faces, the manual walk's walked, current and next faces, the
// faces a build unfolded, and the direction arrow. Each colour goes again
// when the sheet says so, and none reaches the model, its history or a
// saved file.

#include "unfold_sheet_run_support.h"

#include <algorithm>
#include <string>

#include "dialogs/unfold/unfold_manual_page.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/sat/sat_file.h"
#include "saved_model_text.h"
#include "shown_bodies.h"
#include "tools/unfold_pick_tool.h"
#include "unfold_workflow/manual_unfold_set.h"

namespace {

using dialogs::CUnfoldManualPage;

class FaceMarks : public UnfoldSheetRun {
protected:
    FaceMarks() : tool_([this]() -> UnfoldSheetForTool* { return &sheet_; })
    {
        shown_.show(plate_.body);
        host_with_arrow_.root = root_;
        host_with_arrow_.title = "bracket.krv";
        sheet_.SetHost(&host_with_arrow_);
        sheet_.m_settings.m_blnManualAddFilter = true;
        tool_.Activate();
        ENTITY_LIST faces;
        api_get_faces(plate_.body, faces);
        for (ENTITY* f : faces)
            faces_.push_back(static_cast<FACE*>(f));
        walk_ = faces_at(plate_.body, plate_.left_skin_probes);
        other_skin_ = faces_at(plate_.body, plate_.right_skin_probes);
    }
    ~FaceMarks() override
    {
        tool_.Deactivate();
        sheet_.AttachPickTool(nullptr);
    }
    // The faces of the plate that wear any material.
    std::vector<FACE*> coloured() const
    {
        std::vector<FACE*> found;
        for (FACE* f : faces_)
            if (!ShownBodies::materials_of(f).empty())
                found.push_back(f);
        return found;
    }
    CUnfoldManualPage& manual() { return static_cast<CUnfoldManualPage&>(sheet_.Page(3)); }
    void walk_faces(int count)
    {
        sheet_.ShowPage(3);
        if (!manual().AddMode())
            child<QPushButton>(manual(), "add").click();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(tool_.PickEntity(walk_[static_cast<std::size_t>(i)])) << sheet_.GetMessageText();
    }
    // What a save of the model and the plate writes.
    std::string saved_text() const
    {
        ENTITY_LIST list;
        list.add(root_);
        list.add(plate_.body);
        return saved_model_text(list);
    }

    ShownBodies shown_;
    ArrowShowingHost<RecordingHost> host_with_arrow_;
    CUnfoldPickTool tool_;
    std::vector<FACE*> faces_;
    std::vector<FACE*> walk_;
    std::vector<FACE*> other_skin_;
};

TEST_F(FaceMarks, TheAutomaticAnalysisColoursItsOrderAndTheOtherSkinUntilTheSelectPage)
{
    ASSERT_NE(ShownBodies::vm(ShownBodies::unfolder().GetAutRefMaterial()), nullptr);
    ASSERT_TRUE(coloured().empty());
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    ASSERT_EQ(sheet_.ActivePageIndex(), 1);
    IVMMaterialProps* reference = ShownBodies::vm(ShownBodies::unfolder().GetAutRefMaterial());
    IVMMaterialProps* opposite = ShownBodies::vm(ShownBodies::unfolder().GetAutOppMaterial());
    // Every piece of the picked skin is in the order, every piece of the
    // other skin its opposite face; each wears exactly one colour.
    for (FACE* f : walk_) {
        EXPECT_EQ(ShownBodies::materials_of(f), std::vector<IVMMaterialProps*>{reference});
    }
    for (FACE* f : other_skin_)
        EXPECT_EQ(ShownBodies::materials_of(f), std::vector<IVMMaterialProps*>{opposite});
    EXPECT_EQ(coloured().size(), walk_.size() + other_skin_.size());

    sheet_.ShowPage(0);
    EXPECT_TRUE(coloured().empty());
}

TEST_F(FaceMarks, TheManualWalkColoursWalkedCurrentAndNextFacesAndTheToolsEndTakesThemOff)
{
    walk_faces(2);
    IVMMaterialProps* walked = ShownBodies::vm(ShownBodies::unfolder().GetManSelMaterial());
    IVMMaterialProps* current = ShownBodies::vm(ShownBodies::unfolder().GetManCurMaterial());
    IVMMaterialProps* next = ShownBodies::vm(ShownBodies::unfolder().GetManCanMaterial());
    ASSERT_NE(walked, nullptr);
    EXPECT_EQ(ShownBodies::top_of(walk_[0]), walked);
    EXPECT_EQ(ShownBodies::top_of(walk_[1]), current);
    EXPECT_EQ(ShownBodies::top_of(walk_[2]), next);
    // One colour per face, however many times the walk changed.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ShownBodies::materials_of(walk_[static_cast<std::size_t>(i)]).size(), 1u) << i;

    // Cutting the walk back moves the current colour with it.
    child<QPushButton>(manual(), "remove").click();
    ASSERT_TRUE(tool_.PickEntity(walk_[1]));
    EXPECT_EQ(ShownBodies::top_of(walk_[0]), current);
    EXPECT_EQ(ShownBodies::top_of(walk_[1]), next);
    EXPECT_EQ(ShownBodies::top_of(walk_[2]), nullptr);

    tool_.Deactivate();
    EXPECT_TRUE(coloured().empty());
}

TEST_F(FaceMarks, TheArrowWearsThePlusDirectionColourOnceWhicheverWayItPoints)
{
    walk_faces(2);
    ASSERT_NE(sheet_.ArrowBody(), nullptr);
    InterfacePtr<IVMDisplayObject> arrow = GetTopDOFromEntity(sheet_.ArrowBody());
    ASSERT_TRUE(arrow);
    IVMMaterialProps* plus = ShownBodies::vm(ShownBodies::unfolder().GetDirPlusMaterial());
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(arrow->get_MaterialProps().size(), 1u);
    EXPECT_EQ(arrow->get_TopMaterialProps().get(), plus);
    sheet_.FlipDirection();
    sheet_.FlipDirection();
    EXPECT_EQ(arrow->get_MaterialProps().size(), 1u);
    EXPECT_EQ(arrow->get_TopMaterialProps().get(), plus);
}

TEST_F(FaceMarks, ABuildColoursTheUnfoldedFacesUntilTheToolEnds)
{
    COptionsHolder::GetUnfolder().m_blnSetMaterialToUnfoldedFaces = true;
    walk_faces(3);
    child<QPushButton>(manual(), "unfold").click();
    ASSERT_EQ(host_with_arrow_.built.size(), 1u) << sheet_.GetMessageText();
    ASSERT_EQ(sheet_.ActivePageIndex(), 0);
    IVMMaterialProps* unfolded = ShownBodies::vm(ShownBodies::unfolder().GetManUnfoldedMaterial());
    ASSERT_NE(unfolded, nullptr);
    // The walk's colours are gone; the unfolded faces wear theirs alone.
    ASSERT_EQ(sheet_.m_builtFaces.size(), walk_.size());
    for (FACE* f : walk_)
        EXPECT_EQ(ShownBodies::materials_of(f), std::vector<IVMMaterialProps*>{unfolded});
    EXPECT_EQ(coloured().size(), walk_.size());
    EXPECT_EQ(sheet_.m_builtFaceMarked, std::vector<unsigned char>(walk_.size(), 1));

    tool_.Deactivate();
    EXPECT_TRUE(coloured().empty());
    EXPECT_TRUE(sheet_.m_builtFaces.empty());
    EXPECT_TRUE(sheet_.m_builtFaceMarked.empty());
}

TEST_F(FaceMarks, WithoutTheUnfoldedColourTheFacesKeepTheirLookAndTheListsStillEmpty)
{
    COptionsHolder::GetUnfolder().m_blnSetMaterialToUnfoldedFaces = false;
    walk_faces(3);
    child<QPushButton>(manual(), "unfold").click();
    ASSERT_EQ(host_with_arrow_.built.size(), 1u) << sheet_.GetMessageText();
    EXPECT_TRUE(coloured().empty());
    EXPECT_EQ(sheet_.m_builtFaceMarked, std::vector<unsigned char>(walk_.size(), 0));
    sheet_.RestoreUnfoldFaces();
    EXPECT_TRUE(sheet_.m_builtFaces.empty());
}

TEST_F(FaceMarks, ColoursAreNeitherSavedNorRecordedInTheHistory)
{
    const std::string before = saved_text();
    event_qvl* history_end = last_event();
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    ASSERT_FALSE(coloured().empty());
    EXPECT_EQ(saved_text(), before);
    sheet_.ShowPage(0);
    walk_faces(2);
    ASSERT_FALSE(coloured().empty());
    EXPECT_EQ(saved_text(), before);
    EXPECT_EQ(last_event(), history_end);
    tool_.Deactivate();
    EXPECT_EQ(saved_text(), before);
    EXPECT_EQ(last_event(), history_end);
}

}  // namespace
