/*
 * Checks what check_part_materials does to material names: one in the table stays, an empty one
 * takes the current material, and an unknown one is reported and ends the scan. Model builds a
 * root with one part per listed name, in that order, and keeps the part pointers so that a test
 * can read the names back. The table is passed in as the predicate in_table.
 */
#include "shell/document/materials_check.h"

#include <gtest/gtest.h>

#include <set>

#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"

namespace {

struct Model {
    smpart_manager* root = nullptr;
    std::vector<smpart*> parts;
    explicit Model(std::initializer_list<const char*> materials)
    {
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        for (const char* material : materials) {
            smpart* part = nullptr;
            EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, material).ok());
            parts.push_back(part);
        }
    }
    ~Model() { root->lose(); }
};

const std::set<std::string> table = {"Steel", "Aluminium", "Copper"};
bool in_table(const std::string& name) { return table.contains(name); }

// Two parts of different materials from the table keep them; they do not
// all take the last part's.
TEST(MaterialsCheck, EachPartKeepsItsOwnMaterial)
{
    Model model({"Steel", "Aluminium"});
    // The current material is Copper, which neither part has, so a part wrongly given it would
    // fail the name checks below.
    const MaterialsCheck check = check_part_materials(model.root, in_table, "Copper");
    EXPECT_FALSE(check.changed);
    EXPECT_FALSE(check.missing);
    EXPECT_EQ(model.parts[0]->get_MaterialName(), "Steel");
    EXPECT_EQ(model.parts[1]->get_MaterialName(), "Aluminium");
}

TEST(MaterialsCheck, EmptyGetsTheCurrentAndMissingIsNamed)
{
    Model model({"", "Steel", "Unobtainium", ""});
    const MaterialsCheck check = check_part_materials(model.root, in_table, "Copper");
    EXPECT_TRUE(check.changed);
    EXPECT_EQ(check.missing, "Unobtainium");
    EXPECT_EQ(model.parts[0]->get_MaterialName(), "Copper");
    EXPECT_EQ(model.parts[1]->get_MaterialName(), "Steel");
    EXPECT_EQ(model.parts[3]->get_MaterialName(), "");  // the scan ended at the missing one
}

}  // namespace
