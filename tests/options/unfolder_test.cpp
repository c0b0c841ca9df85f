/*
 * Checks the unfolder page of the options: its link to an open unfold sheet, its tolerances and
 * switches, and the look of its materials. The sheet registers by raw pointer and either side may
 * be destroyed first, so both orders are tried. The fakes count calls, which shows whether an
 * update went to the sheet, to the document view or to neither. The material test needs a second
 * Create after the visual factory is installed, because the fixture has already built the page
 * without one.
 */
#include "options_test_support.h"

namespace {

struct FakeUnfoldSheet : CUnfoldDialogSheetLink {
    // The answer of UpdateDirectionArrow: true means the arrow has already redrawn the view, so
    // the page need not repaint the document.
    bool arrow_redrawn = true;
    int arrow_updates = 0, text_updates = 0;
    // The comma operator counts the call first and then returns the flag.
    bool UpdateDirectionArrow() override { return ++arrow_updates, arrow_redrawn; }
    void UpdatePageTexts() override { ++text_updates; }
};

struct CountingDocument : options::ActiveDocumentService {
    int repaints = 0;
    bool regenerate_all_parts() override { return false; }
    bool repaint_active_view() override { return ++repaints, true; }
    void update_view_filters() override {}
};

// The repaint count tells the paths apart: it stays 0 when the sheet redraws, rises to 1 when the
// sheet reports false, and to 2 when no sheet is left. UpdateMaterials(false) leaves it at 2.
TEST_F(OptionsTest, UnfoldSheetRegistrationEndsWithTheSheet)
{
    auto& unfolder = COptionsHolder::GetUnfolder();
    CountingDocument document;
    // The slot holds the address of a local, so it is emptied at the end of the test. The checks
    // in between are EXPECT, which do not return early and so cannot skip that step.
    NeighbourSlot<options::ActiveDocumentService>::install(&document);
    {
        FakeUnfoldSheet sheet;
        unfolder.SetUnfoldSheet(&sheet);
        EXPECT_EQ(unfolder.GetUnfoldSheet(), &sheet);
        unfolder.UpdateMaterials(true);
        EXPECT_EQ(sheet.arrow_updates, 1);
        EXPECT_EQ(sheet.text_updates, 1);
        EXPECT_EQ(document.repaints, 0);  // the arrow redrew the view
        sheet.arrow_redrawn = false;
        unfolder.UpdateMaterials(true);
        EXPECT_EQ(document.repaints, 1);
    }
    EXPECT_EQ(unfolder.GetUnfoldSheet(), nullptr);
    unfolder.UpdateMaterials(true);  // must not reach the destroyed sheet
    EXPECT_EQ(document.repaints, 2);
    unfolder.UpdateMaterials(false);
    EXPECT_EQ(document.repaints, 2);
    NeighbourSlot<options::ActiveDocumentService>::install(nullptr);
}

TEST_F(OptionsTest, ASheetOutlivingTheOptionsIsReleasedToo)
{
    auto sheet = std::make_unique<FakeUnfoldSheet>();
    COptionsHolder::GetUnfolder().SetUnfoldSheet(sheet.get());
    COptionsHolder::Destroy();
    sheet.reset();  // its destructor must not touch the destroyed page
    // The new page must start without a sheet; this also gives the fixture destructor a holder to
    // destroy.
    COptionsHolder::Create();
    EXPECT_EQ(COptionsHolder::GetUnfolder().GetUnfoldSheet(), nullptr);
}

TEST_F(OptionsTest, OnlyTheCylinderCentreToleranceFollowsTheCatiaSetting)
{
    auto& unfolder = COptionsHolder::GetUnfolder();
    unfolder.LoadSettings(true);
    // Read before the name changes, as the value that any name other than the exact "CATIA" must
    // give back.
    const double stored_centre = unfolder.m_dblCylCenterTolerance;
    // The match is exact: lower case and a trailing blank both fall back to the stored tolerance.
    const std::pair<const char*, double> cases[] = {
        {"CATIA", 0.05}, {"catia", stored_centre}, {"CATIA ", stored_centre}, {"DEFAULT", stored_centre}};
    for (const auto& [name, expected] : cases) {
        unfolder.m_strSplineUnfoldSettingsName = name;
        EXPECT_DOUBLE_EQ(unfolder.GetCylCenterTolerance(), expected) << name;
        EXPECT_DOUBLE_EQ(unfolder.GetCylLineTolerance(), 0.00001) << name;
        EXPECT_DOUBLE_EQ(unfolder.GetSplineCurveTol(), 0.05) << name;
    }
    EXPECT_EQ(COptionsUnfolder::get_zero(), 0.0);
}

TEST_F(OptionsTest, UnfolderSwitchGetters)
{
    auto& unfolder = COptionsHolder::GetUnfolder();
    unfolder.LoadSettings(true);
    // Both flags must be set, and any non-zero value counts: 1 with 0 gives false, 1 with 2 gives
    // true.
    unfolder.m_blnSimplifyBendEnds = 1;
    unfolder.m_blnCreateParametricPart = 0;
    EXPECT_FALSE(unfolder.GetSimplifyBendEnds());
    unfolder.m_blnCreateParametricPart = 2;
    EXPECT_TRUE(unfolder.GetSimplifyBendEnds());
    // The getter reduces the stored number to 0 or 1, so 5 reads as 1.
    unfolder.m_blnAutoTile = 5;
    EXPECT_EQ(unfolder.GetAutoTile(), 1);
    EXPECT_TRUE(unfolder.m_lastOpenedFileFormat.empty());
}

TEST_F(OptionsTest, UnfolderMaterialsCarryTheirTagsAndGeneralLook)
{
    ScopedVisualFactory visuals;
    COptionsHolder::Create();  // the page makes its objects when constructed
    // Set on the general page before the unfolder loads, since its materials take these values
    // over: 60 becomes an opacity of 60 / 100 = 0.6, and the sides flag 1 becomes 2 sides.
    COptionsHolder::GetGeneral().m_intTransparency = 60;
    COptionsHolder::GetGeneral().m_blnNumberOfSides = 1;
    auto& unfolder = COptionsHolder::GetUnfolder();
    unfolder.LoadSettings(true);
    // The cast is unchecked and holds because RecordingFactory made the object. A null stays null
    // and is stopped by the ASSERT below.
    auto cur = std::static_pointer_cast<RecordedMaterial>(unfolder.GetManCurMaterial());
    auto unfolded = std::static_pointer_cast<RecordedMaterial>(unfolder.GetManUnfoldedMaterial());
    ASSERT_TRUE(cur && unfolded);
    // Shared pointers compare by address, so this asks for the very same tag object, not an equal
    // one.
    EXPECT_EQ(cur->tag, unfolder.GetArrowDisplayStyle());
    EXPECT_EQ(unfolded->tag, unfolder.GetUnfoldStyle2());
    EXPECT_NE(unfolder.GetArrowDisplayStyle(), unfolder.GetUnfoldStyle2());
    EXPECT_NEAR(cur->base.red, 128 / 255.0, 1e-12);
    EXPECT_DOUBLE_EQ(cur->opacity, 0.6);
    EXPECT_EQ(cur->sides, 2);
    auto widgets = std::static_pointer_cast<RecordedMaterial>(unfolder.GetWidgetsMaterial());
    // 65535 is 255 + 255 * 256, so the middle byte, green, is 255 and scales to 1.0.
    EXPECT_NEAR(widgets->base.green, 1.0, 1e-12);  // 65535: yellow
    auto style = std::static_pointer_cast<RecordedStyle>(unfolder.GetPointLineStyle());
    EXPECT_EQ(style->shade_model, 0);
    EXPECT_EQ(style->point_size, 5);
    EXPECT_EQ(style->line_width, 2);
}

}  // namespace
