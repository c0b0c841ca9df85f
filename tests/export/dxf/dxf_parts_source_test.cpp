// A document's parts exported: each part's united flat body is drawn.

#include "export/dxf/dxf_export_driver.h"
#include "compensation/bend_deduction.h"
#include "export/dxf/dxf_bend_lines.h"
#include "model/objects/bend_line.h"
#include "model/operations/create_operations.h"
#include "export/dxf/dxf_settings_holder.h"
#include "dxf_test_text.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace export_dxf;
using dxf_test::lines_of;
using dxf_test::read_bytes;

// The total length of the LINE entities on the layer, read from the group
// code / value pairs of the file.
double line_length_on_layer(const std::string& text, const std::string& layer)
{
    // Sections are not told apart, so a LINE inside a block would count as well. Lengths are
    // measured in x and y only.
    const std::vector<std::string> lines = lines_of(text);
    double total = 0.0;
    std::string type;
    std::string entity_layer;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // An entity is complete only when the next "  0" arrives, so its length is added then, before
    // the type is replaced.
    auto finish = [&] {
        if (type == "LINE" && entity_layer == layer)
            total += std::hypot(x2 - x1, y2 - y1);
    };
    // The step of two keeps codes and values apart; a last line without a partner is ignored.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& code = lines[i];
        const std::string& value = lines[i + 1];
        if (code == "  0") {
            finish();
            type = value;
            // Cleared so that an entity without a layer group does not inherit the previous one's.
            // The coordinates are not cleared, as a LINE brings all four itself.
            entity_layer.clear();
        } else if (code == "  8") {
            entity_layer = value;
        } else if (code == " 10") {
            x1 = std::stod(value);
        } else if (code == " 20") {
            y1 = std::stod(value);
        } else if (code == " 11") {
            x2 = std::stod(value);
        } else if (code == " 21") {
            y2 = std::stod(value);
        }
    }
    // The last entity has no following "  0" to close it.
    finish();
    return total;
}

TEST(DxfPartsSource, APartsUnitedFlatBodyWithItsHoleIsDrawn)
{
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    auto* plates = new objects_test::plate_feature(part, "Plates");
    objects_test::add_flat(plates, true, 0, 0, 40, 20);
    auto* holes = new objects_test::plate_feature(part, "Holes");
    // The false makes this flat a cut-out: a 2 by 2 hole inside the 40 by 20 plate.
    objects_test::add_flat(holes, false, 10, 5, 12, 7);
    regenerate_part(part);

    PartsPatternSource source({part});
    DxfSettingsHolder holder;
    // Load first, then set the file name and any options, so that loading cannot replace what the
    // test chose.
    holder.LoadSettings(false);
    const std::filesystem::path file = folders.user_folder() / "part.dxf";
    holder.m_strOutputFileName = file.string();
    ASSERT_TRUE(ExportDxf(holder, source, false).ok())
        << (messages->message_boxes().empty() ? std::string() : messages->message_boxes().back().text);
    // The outline gives 2 * (40 + 20) = 120 and the hole 2 * (2 + 2) = 8. A missing hole or an
    // edge drawn twice would change the sum.
    EXPECT_NEAR(line_length_on_layer(read_bytes(file), "KV_CONTOUR"), 120.0 + 8.0, 1e-6) << "the outline and the hole";
}

TEST(DxfPartsSource, APartWithoutAFlatPatternIsNamedAndNothingIsWritten)
{
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    smpart* part = nullptr;
    // The part has no root and no features, so there is no flat body to draw.
    ASSERT_TRUE(api_qvl_create_smpart(nullptr, &part, 2.0, 1.0, "").ok());
    PartsPatternSource source({part});
    DxfSettingsHolder holder;
    holder.LoadSettings(false);
    const std::filesystem::path file = folders.user_folder() / "empty.dxf";
    holder.m_strOutputFileName = file.string();
    EXPECT_TRUE(ExportDxf(holder, source, false).failed());
    // The failure must come before the output file is created; an empty file left behind would
    // fail here.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A plate of a new part in a model root, regenerated; its bend lines are
// added by the tests.
struct BentPlate {
    smpart* part = nullptr;
    objects_test::plate_feature* plates = nullptr;
    flat_object* flat = nullptr;
};

BentPlate make_bent_plate(smpart_manager* root)
{
    BentPlate made;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function returning one.
    EXPECT_TRUE(api_qvl_create_smpart(root, &made.part, 2.0, 1.0, "Bracket").ok());
    made.part->set_Name("Bracket");
    made.plates = new objects_test::plate_feature(made.part, "Plates");
    made.flat = objects_test::add_flat(made.plates, true, 0, 0, 100, 60);
    // Regenerated before any bend line exists; the tests add theirs to the returned flat
    // afterwards.
    regenerate_part(made.part);
    return made;
}

// Adds an upward 90 degree bend across the plate's full width at height y. The constructor is
// given the flat and no further call attaches the line. Each new line is listed ahead of the older
// ones, so the order of calls decides which bend is the first.
bend_line* add_up_bend(flat_object* flat, double y)
{
    auto* line = new bend_line(flat);
    line->set_EndPositions(SPAposition(0, y, 0), SPAposition(100, y, 0));
    // The model takes the angle in radians, while the drawing's texts show degrees: this one is
    // written as 90.
    line->set_Angle(M_PI / 2);
    line->set_Direction(true);
    line->set_InnerRadius(1.0);
    line->set_KFactor(1.0);
    return line;
}

// The tools the user chose for a bend reach its text in the drawing, with
// the wanted radius; the bend without stored tools names none.
TEST(DxfPartsSource, TheBendsStoredToolsAreWrittenBesideIt)
{
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    const BentPlate plate = make_bent_plate(root);
    bend_line* tooled = add_up_bend(plate.flat, 40);
    auto* info = new bendinfo(nullptr);
    info->set_HasTools(1);
    info->set_DieName("V16 R2");
    info->set_PunchName("P30");
    // The wanted radius takes the place of the inner radius of 1 in the <R> token, hence R2.5 in
    // the expected text.
    info->set_WantedRadius(2.5);
    tooled->set_AttBendInfo(info);
    // Listed head first: this one is the first bend, whose tools are the
    // pattern's common ones (none).
    add_up_bend(plate.flat, 20);

    PartsPatternSource source({plate.part});
    DxfSettingsHolder holder;
    holder.LoadSettings(false);
    // The brackets make an empty die or punch visible in the text as [].
    holder.settings.m_strBendUpText = "<A> [<D>] [<P>] R<R>";
    const std::filesystem::path file = folders.user_folder() / "tooled.dxf";
    holder.m_strOutputFileName = file.string();
    ASSERT_TRUE(ExportDxf(holder, source, false).ok())
        << (messages->message_boxes().empty() ? std::string() : messages->message_boxes().back().text);
    const std::vector<std::string> lines = lines_of(read_bytes(file));
    // Compares whole lines, so a text with anything before or after the wanted words does not
    // count.
    auto has_line = [&](const std::string& wanted) {
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    };
    // The tools are written because they differ from the common ones, which come from the first
    // bend and are empty.
    EXPECT_TRUE(has_line("90 [V16 R2] [P30] R2.5"));
    EXPECT_TRUE(has_line("90 [] [] R1"));
}

// Reference features stand for copies of bends: a drawing without them
// would be wrong, so the part is refused with the reason, as every export
// does, and no file is written.
TEST(DxfPartsSource, APartWithAReferenceFeatureWithoutBendLinesIsRefused)
{
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    const BentPlate plate = make_bent_plate(root);
    add_up_bend(plate.flat, 20);
    class PlatesAreReferences : public FeatureKindsNeighbour {
    public:
        // Only the question whether a feature is a reference is answered here. The bend lines are
        // left to the base class, and that is what makes them unavailable.
        bool is_reference_feature(const ENTITY* f) override { return f == plates; }
        const ENTITY* plates = nullptr;
    } kinds;
    kinds.plates = plate.plates;
    // It is given the address of kinds, so kinds must be declared first and thereby outlive it.
    ScopedNeighbour<FeatureKindsNeighbour> installed(&kinds);

    PartsPatternSource source({plate.part});
    DxfSettingsHolder holder;
    holder.LoadSettings(false);
    const std::filesystem::path file = folders.user_folder() / "refused.dxf";
    holder.m_strOutputFileName = file.string();
    const services::Result result = ExportDxf(holder, source, false);
    ASSERT_TRUE(result.failed());
    // The message has to name both the part and the feature, so the names given in make_bent_plate
    // are part of the expected text.
    EXPECT_EQ(result.message(), "The part \"Bracket\" cannot be exported as DXF: the bend lines of the reference "
                                "feature \"Plates\" are not available.");
    // The reason is shown once and in the same words as the result; a second box from an outer
    // layer would fail here.
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, result.message());
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A pattern's copy of a bend has no 2D body of its own, so its zone's
// borders come from its bend line: a copy of a 90 degree bend of radius 1
// and K-factor 1 on a part 2 thick has a zone pi wide, drawn as two radius
// lines 100 long beside its bend line. The part's own flats give none.
TEST(DxfPartsSource, ThePatternCopiesBendZonesGiveRadiusLines)
{
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    const BentPlate plate = make_bent_plate(root);
    auto* copies = new objects_test::plate_feature(plate.part, "Copies");
    // The copy lies at x 200 to 300, clear of the original plate at 0 to 100, so the two do not
    // merge into one outline.
    flat_object* copied_flat = objects_test::add_flat(copies, true, 200, 0, 300, 60);
    regenerate_part(plate.part);
    bend_line* copied_bend = add_up_bend(copied_flat, 30);
    // The helper places every bend at x 0 to 100; this one has to be moved onto the copied flat.
    copied_bend->set_EndPositions(SPAposition(200, 30, 0), SPAposition(300, 30, 0));
    class CopiesAreReferences : public FeatureKindsNeighbour {
    public:
        bool is_reference_feature(const ENTITY* f) override { return f == copies; }
        // Hands over the copy's bend line and returns true to say that the lines are available,
        // the opposite of the refused case above.
        bool get_ReferenceBendLines(const ENTITY*, ENTITY_LIST& lines) override
        {
            lines.add(line);
            return true;
        }
        const ENTITY* copies = nullptr;
        bend_line* line = nullptr;
    } kinds;
    kinds.copies = copies;
    kinds.line = copied_bend;
    ScopedNeighbour<FeatureKindsNeighbour> installed(&kinds);

    PartsPatternSource source({plate.part});
    DxfSettingsHolder holder;
    holder.LoadSettings(false);
    holder.settings.m_blnIncludeRadiusLines = true;
    const std::filesystem::path file = folders.user_folder() / "copies.dxf";
    holder.m_strOutputFileName = file.string();
    ASSERT_TRUE(ExportDxf(holder, source, false).ok())
        << (messages->message_boxes().empty() ? std::string() : messages->message_boxes().back().text);
    // Two borders of 100 make 200. The width follows from the neutral radius 1 + 1 * 2 / 2 = 2
    // times pi / 2, which is pi; the sum checks the borders' number and length, not their
    // distance.
    EXPECT_NEAR(line_length_on_layer(read_bytes(file), holder.settings.m_strRadiusLayer), 200.0, 1e-6);
}

// Parts of different thickness exported together: every bend line's
// deduction is its own part's, not the last part's.
TEST(DxfPartsSource, EachBendLineTakesItsOwnPartsThickness)
{
    // No test folders are needed, as the bend line table is built directly and no file is written.
    services::ScopedTestProfile profile;
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    std::vector<smpart*> parts;
    for (const double thickness : {1.0, 2.0}) {
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, thickness, 1.0, "").ok());
        auto* plates = new objects_test::plate_feature(part, "Plates");
        flat_object* flat = objects_test::add_flat(plates, true, 0, 0, 40, 20);
        regenerate_part(part);
        bend_line* line = nullptr;
        ASSERT_TRUE(api_qvl_create_bend_line(flat, &line).ok());
        // The thickness also places the line, at x = 10 for the first part and x = 20 for the
        // second, so both lie within their 40 wide plates.
        line->set_EndPositions(SPAposition(thickness * 10, 0, 0), SPAposition(thickness * 10, 20, 0));
        line->set_Angle(std::numbers::pi / 2);
        line->set_InnerRadius(1.0);
        line->set_KFactor(1.0);
        parts.push_back(part);
    }
    double last_thickness = 0;
    std::vector<BendLineSource> sources;
    std::string why;
    ASSERT_TRUE(collect_bend_line_sources(parts, last_thickness, sources, why)) << why;
    // The value handed back is the last part's thickness. It is passed on to the table below, yet
    // must not be applied to the first part's line.
    EXPECT_DOUBLE_EQ(last_thickness, 2.0);
    const BendLineTable table = CollectBendLineTable(true, sources, last_thickness, false);
    ASSERT_EQ(table.lines.size(), 2u);
    // The arguments are radius, thickness, angle in degrees and K-factor; only the thickness
    // differs between the two lines.
    EXPECT_NEAR(table.lines[0].deduction, compensation::bend_deduction(1, 1, 90, 1), 1e-12);
    EXPECT_NEAR(table.lines[1].deduction, compensation::bend_deduction(1, 2, 90, 1), 1e-12);
    // Worked by hand: twice radius plus thickness, less the arc at the neutral radius. Thickness 1
    // gives 4 - 1.5 * pi / 2, about 1.644; thickness 2 gives 6 - 2 * pi / 2, about 2.858. With the
    // last thickness used for both, the first line would show 2.858 too.
    EXPECT_NEAR(table.lines[0].deduction, 4 - 1.5 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(table.lines[1].deduction, 6 - std::numbers::pi, 1e-12);
    EXPECT_NEAR(table.m_dblCommonDeduction, table.lines[0].deduction, 1e-12)
        << "the first line's values stay the common ones";
}

}  // namespace
