/*
 * Checks how a bend's K-factor is computed for each compensation method and how the stored method
 * is loaded, corrected, saved and applied. Table files, the current material and the active
 * document are reached through NeighbourSlot, so the tests install small fakes there and set their
 * fields to steer the answers. A slot is shared by the whole process and holds a pointer to a
 * local fake, so it is set back to nullptr before that fake goes out of scope. The tests without a
 * fake cover the fallback for a service that is absent.
 */
#include <cmath>
#include <numbers>

#include "options_test_support.h"

namespace {

// Starts out unreadable, so a test must set readable to get a factor. The file name, thickness and
// radius are ignored, so k comes back for whatever is asked.
struct FakeKFactorTables : options::KFactorTableService {
    bool readable = false;
    double k = 0.42;
    bool can_read(const std::string&) override { return readable; }
    std::optional<double> k_factor(const std::string&, double, double) override
    {
        return readable ? std::optional<double>(k) : std::nullopt;
    }
};

struct FakeMaterials : options::MaterialsService {
    // Empty means that the service is there but has no current material.
    std::optional<options::CurrentMaterial> material;
    std::optional<options::CurrentMaterial> current_material() override { return material; }
};

TEST(KFactorFormulas, EachMethodGivesItsFigure)
{
    // The t, r and a columns are thickness, inner radius and bend angle in radians, in the order
    // of the call below.
    struct Case {
        const char* name;
        int method;
        double t, r, a;
        double expected;
    };
    // The factor scales half the thickness: the bend's arc is a * (r + k * t / 2). Projected
    // outside sets that arc equal to 2 * (r + t) * tan(a / 2); with t = r = 1 at a right angle
    // this is 4, so k = 16 / pi - 2. Projected inside uses 2 * r * tan(a / 2); with t = 2 and r =
    // 1 this is 2, so k = 4 / pi - 1. DIN is 0.65 + 0.5 * log10(r / t) up to a ratio of 5, then 1.
    // Zero thickness gives 1 rather than a division by zero.
    const Case cases[] = {
        {"none", 0, 2.0, 3.0, std::numbers::pi / 2, 1.0},
        {"DIN r/t = 1", 1, 2.0, 2.0, std::numbers::pi / 2, 0.65},
        {"DIN r/t = 0.5", 1, 1.0, 0.5, std::numbers::pi / 2, 0.49948500216800937},
        {"DIN r/t = 5", 1, 1.0, 5.0, std::numbers::pi / 2, 0.65 + 0.5 * 0.6989700043360189},
        {"DIN r/t above 5", 1, 1.0, 6.0, std::numbers::pi / 2, 1.0},
        {"DIN no thickness", 1, 0.0, 1.0, std::numbers::pi / 2, 1.0},
        {"DIN sharp bend", 1, 1.0, 0.0, std::numbers::pi / 2, 0.0},
        {"constant", 2, 1.0, 1.0, std::numbers::pi / 2, 0.75},
        {"outside right angle", 4, 1.0, 1.0, std::numbers::pi / 2, 16.0 / std::numbers::pi - 2.0},
        {"outside 60 degrees", 4, 1.0, 2.0, std::numbers::pi / 3, 2.615946745061505},
        {"outside flat", 4, 1.0, 2.0, 0.0, 1.0},
        {"inside 60 degrees", 5, 1.0, 2.0, std::numbers::pi / 3, 0.4106311633743367},
        {"inside right angle", 5, 2.0, 1.0, std::numbers::pi / 2, 4.0 / std::numbers::pi - 1.0},
        {"inside no thickness", 5, 0.0, 2.0, std::numbers::pi / 3, 1.0},
        {"material default KC", 6, 1.0, 16.0, std::numbers::pi / 2, 2.0 - 0.082078},
        {"material no thickness", 6, 0.0, 16.0, std::numbers::pi / 2, 1.0},
        {"file without a table reader", 3, 2.0, 2.0, std::numbers::pi / 2, 0.65},
        {"unknown method", 9, 1.0, 6.0, std::numbers::pi / 2, 1.0},
    };
    // No service is installed, so method 3 falls back to the DIN figure and method 6 to its
    // built-in coefficient.
    for (const auto& c : cases)
        EXPECT_NEAR(options::compensation_k_factor(c.method, c.t, c.r, c.a, 75, "Standard.kkf"), c.expected, 1e-9)
            << c.name;
}

TEST(KFactorFormulas, TableAndMaterialComeFromTheirServices)
{
    FakeKFactorTables tables;
    tables.readable = true;
    FakeMaterials materials;
    materials.material = options::CurrentMaterial{"Steel", 0.1};
    NeighbourSlot<options::KFactorTableService>::install(&tables);
    NeighbourSlot<options::MaterialsService>::install(&materials);
    EXPECT_DOUBLE_EQ(options::compensation_k_factor(3, 1.0, 1.0, std::numbers::pi / 2, 75, "x.kkf"), 0.42);
    // With r / t = 16 the figure is 2 plus the material's coefficient, here 0.1, where the
    // built-in one gave 2 - 0.082078.
    EXPECT_NEAR(options::compensation_k_factor(6, 1.0, 16.0, std::numbers::pi / 2, 75, ""), 2.1, 1e-12);
    NeighbourSlot<options::KFactorTableService>::install(nullptr);
    NeighbourSlot<options::MaterialsService>::install(nullptr);
}

TEST_F(OptionsTest, CompensationLoadsDefaultsAndCorrectsTheMethod)
{
    auto& compensation = COptionsHolder::GetCompensation();
    // Before the first load both fields hold -1; loading sets the applied method along with the
    // chosen one, so a fresh load does not count as a change.
    EXPECT_EQ(compensation.m_intCompensationMethod, -1);
    EXPECT_EQ(compensation.m_intAppliedMethod, -1);
    compensation.LoadSettings(true);
    EXPECT_EQ(compensation.m_intCompensationMethod, 3);
    EXPECT_EQ(compensation.m_intConstantKFactor, 75);
    EXPECT_EQ(compensation.GetMethodName(), "K-factor File");
    EXPECT_EQ(compensation.m_intAppliedMethod, 3);

    // One value above the known methods and one below them; LoadSettings(false) reads the profile
    // and turns both into method 1.
    for (int stored_method : {7, -1}) {
        profile().set_int("OptionsCompensation", "m_intCompensationMethod", stored_method);
        compensation.LoadSettings(false);
        EXPECT_EQ(compensation.m_intCompensationMethod, 1) << stored_method;
        EXPECT_EQ(compensation.GetMethodName(), "DIN 6935");
    }
}

TEST_F(OptionsTest, MethodCaptionNamesTheCurrentMaterial)
{
    EXPECT_EQ(COptionsCompensation::MethodCaption(6), "Acc. to material");
    FakeMaterials materials;
    NeighbourSlot<options::MaterialsService>::install(&materials);
    // A material with an empty name must leave the caption bare, without empty brackets.
    materials.material = options::CurrentMaterial{"", 0.08};
    EXPECT_EQ(COptionsCompensation::MethodCaption(6), "Acc. to material");
    materials.material = options::CurrentMaterial{"AlMg3", 0.08};
    EXPECT_EQ(COptionsCompensation::MethodCaption(6), "Acc. to material (AlMg3)");
    EXPECT_EQ(COptionsCompensation::MethodCaption(4), "Projected outside");
    EXPECT_EQ(COptionsCompensation::MethodCaption(7), "");
    NeighbourSlot<options::MaterialsService>::install(nullptr);
}

TEST_F(OptionsTest, UnreadableKFactorFileFallsBackInMemoryAndProfileAlike)
{
    FakeKFactorTables tables;
    NeighbourSlot<options::KFactorTableService>::install(&tables);
    auto& compensation = COptionsHolder::GetCompensation();
    // The default is method 3, and the fake starts unreadable, so this save has to replace it with
    // 1 before writing.
    compensation.LoadSettings(true);
    compensation.SaveSettings();
    EXPECT_EQ(compensation.m_intCompensationMethod, 1);
    EXPECT_EQ(compensation.GetMethodName(), "DIN 6935");
    EXPECT_EQ(stored("OptionsCompensation", "m_intCompensationMethod"), "1");
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "No K-factor file is specified\nor the file is missing/corrupt.");

    compensation.m_intCompensationMethod = 3;  // told once per run
    compensation.SaveSettings();
    EXPECT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(stored("OptionsCompensation", "m_intCompensationMethod"), "1");

    // The fallback is not sticky: once the file can be read, method 3 is kept and stored again.
    tables.readable = true;
    compensation.m_intCompensationMethod = 3;
    compensation.SaveSettings();
    EXPECT_EQ(stored("OptionsCompensation", "m_intCompensationMethod"), "3");
    NeighbourSlot<options::KFactorTableService>::install(nullptr);

    // Without a table reader nothing is known about the file: it stays 3.
    compensation.SaveSettings();
    EXPECT_EQ(compensation.m_intCompensationMethod, 3);
}

struct FakeDocument : options::ActiveDocumentService {
    int regenerations = 0, repaints = 0;
    // The comma operator counts the call and then returns true, which reports success to the
    // caller.
    bool regenerate_all_parts() override { return ++regenerations, true; }
    bool repaint_active_view() override { return ++repaints, true; }
    void update_view_filters() override {}
};

TEST_F(OptionsTest, AChangedMethodRegeneratesOnce)
{
    FakeDocument document;
    NeighbourSlot<options::ActiveDocumentService>::install(&document);
    auto& compensation = COptionsHolder::GetCompensation();
    compensation.LoadSettings(true);
    // Loading left chosen and applied method both at 3, so there is nothing to do. Method 2 then
    // differs and regenerates, after which 2 counts as applied and the next call answers no.
    EXPECT_EQ(compensation.RegenerateIfMethodChanged(), options::ServiceAnswer::no);
    compensation.m_intCompensationMethod = 2;
    EXPECT_EQ(compensation.RegenerateIfMethodChanged(), options::ServiceAnswer::yes);
    EXPECT_EQ(compensation.RegenerateIfMethodChanged(), options::ServiceAnswer::no);
    EXPECT_EQ(document.regenerations, 1);
    NeighbourSlot<options::ActiveDocumentService>::install(nullptr);
    // The method has to differ again here, since an unchanged one answers no before a document is
    // needed.
    compensation.m_intCompensationMethod = 4;
    EXPECT_EQ(compensation.RegenerateIfMethodChanged(), options::ServiceAnswer::not_available);
}

}  // namespace
