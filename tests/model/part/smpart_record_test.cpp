/*
 * Saves a model with one fully set part as text, rewrites the text to the layout of older model
 * versions, reads it back and checks which of the part's values survive. Values a version did not
 * store must come back as defaults, so the part is first given settings that differ from them. A
 * second test damages a link inside the part's record and expects the whole read to fail. Both
 * tests go through the same path: make_part, save_text, an edit of the text, then restore_text.
 */
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

namespace {

// Returns the part and hands the new root back through the reference. The last creation argument
// is the material, not the name; the part's name is assigned by the creation itself, which is why
// the round trip expects "SMpart 1". The flags are all set to true because an unread flag comes
// back false, so a lost one shows.
smpart* make_part(smpart_manager*& root)
{
    EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    smpart* part = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.5, "Alu").ok());
    part->set_Comment("bent twice");
    part->set_CreationTime(1234567890123LL);
    part->set_UseDefaultMaterials(false);
    part->set_ModelColor(0x00112233);
    part->set_PatternColor(0x00445566);
    part->set_PatternSpecularColor(0x00778899);
    part->set_Transparency(40);
    part->set_TextureFileName("wood.png");
    part->set_Gap(5.0);
    part->set_Angle(30.0);
    part->set_AddThicknessToGap(true);
    part->set_FlipGap(true);
    part->set_FlipAngle(true);
    part->set_ExtraFlag(true);
    part->set_Transf(translate_transf(SPAvector(1, 2, 3)));
    part->set_AppliedTransf(rotate_transf(0.5, SPAvector(0, 0, 1)));
    return part;
}

TEST(SMPartRecord, RoundTripsByVersion)
{
    struct Case {
        int version;
        bool has_values_102;
        bool has_gap_angle;
        bool has_flags_126;
        bool extra_flag;
        std::string material;
    };
    // Each row is a version that stores one more group of values than the row above: first the
    // comment, time and colours, then gap and angle, then three flags, then the extra flag, and
    // last the material name.
    const Case cases[] = {
        {101, false, false, false, false, ""}, {113, true, false, false, false, ""},
        {125, true, true, false, false, ""},   {154, true, true, true, false, ""},
        {157, true, true, true, true, ""},     {159, true, true, true, true, "Alu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        smpart_manager* root = nullptr;
        make_part(root);
        // The root's record and the part's record both have to be cut down to the version under
        // test, so the edits are passed together. Reading then uses the same version number as the
        // edited text.
        const std::string text =
            model_test::as_model_version(model_test::save_text(root), c.version,
                                         {model_test::root_edit(c.version), model_test::smpart_edit(c.version)});
        ENTITY_LIST all;
        const outcome result = model_test::restore_text(text, c.version, all);
        ASSERT_TRUE(result.ok()) << result.message();
        auto* back_root = model_test::first_of<smpart_manager>(all);
        smpart* p = back_root->get_SMPart();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->get_SMPartManager(), back_root);
        EXPECT_EQ(p->get_Thickness(), 2.0);
        EXPECT_EQ(p->get_InnerRadius(), 3.5);
        EXPECT_EQ(p->get_SMPartName(), "SMpart 1");
        EXPECT_TRUE(is_equal(p->get_Transf(), translate_transf(SPAvector(1, 2, 3))));
        EXPECT_TRUE(is_equal(p->get_AppliedTransf(), rotate_transf(0.5, SPAvector(0, 0, 1))));
        EXPECT_EQ(p->get_Comment(), c.has_values_102 ? "bent twice" : "");
        if (c.has_values_102) {
            EXPECT_EQ(p->get_CreationTime(), 1234567890123LL);
            EXPECT_FALSE(p->get_UseDefaultMaterials());
            EXPECT_EQ(p->get_ModelColor(), 0x00112233u);
            EXPECT_EQ(p->get_PatternColor(), 0x00445566u);
            EXPECT_EQ(p->get_PatternSpecularColor(), 0x00778899u);
            EXPECT_EQ(p->get_Transparency(), 40);
            EXPECT_EQ(p->get_TextureFileName(), "wood.png");
        } else {
            EXPECT_TRUE(p->get_UseDefaultMaterials());
            EXPECT_EQ(p->get_ModelColor(), 16121855u);  // the option default
            EXPECT_EQ(p->get_Transparency(), 75);
        }
        // Version 113 is the case that separates this group from the earlier one: the comment and
        // colours are read, yet the gap of 5 and the angle of 30 come back as 0.
        EXPECT_EQ(p->get_Gap(), c.has_gap_angle ? 5.0 : 0.0);
        EXPECT_EQ(p->get_Angle(), c.has_gap_angle ? 30.0 : 0.0);
        EXPECT_EQ(p->get_AddThicknessToGap(), c.has_flags_126);
        EXPECT_EQ(p->get_FlipGap(), c.has_flags_126);
        EXPECT_EQ(p->get_FlipAngle(), c.has_flags_126);
        EXPECT_EQ(p->get_ExtraFlag(), c.extra_flag);
        EXPECT_EQ(p->get_MaterialName(), c.material);
    }
}

TEST(SMPartRecord, PartOfAnotherKindInALinkFailsTheOpen)
{
    smpart_manager* root = nullptr;
    make_part(root);
    std::string text = model_test::save_text(root);
    auto lines = model_test::lines_of(text);
    for (std::string& line : lines) {
        auto tokens = model_test::record_tokens(line);
        // The size test must come first because the edit writes to index 7. The hyphen in the
        // prefix keeps a longer type name such as "smpart_manager" from matching.
        if (tokens.size() > 7 && tokens[1].rfind("smpart-", 0) == 0) {
            tokens[7] = "$2";  // the next-part link made to point at the history manager
            line.clear();
            // Puts the record together again with one space between tokens; the space after the
            // last token is dropped.
            for (const auto& t : tokens)
                line += t + " ";
            line.pop_back();
        }
    }
    ENTITY_LIST all;
    const outcome result = model_test::restore_text(model_test::join_lines(lines), 159, all);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find("line 5"), std::string::npos) << result.message();  // the part's record
    // A failed read hands out no entities, not even those whose records came before the bad one.
    EXPECT_EQ(all.iteration_count(), 0);
}

}  // namespace
