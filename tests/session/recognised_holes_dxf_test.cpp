// An imported bent part with round holes and a slot, unfolded and exported
// as DXF: every hole the drawing recognises is numbered at its centre and
// listed in the punch table like a punch, "Ø8" and "Obr 30x10".

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "exchange/export/sat_export.h"
#include "export/dxf/dxf_export_driver.h"
#include "export/dxf/dxf_settings_holder.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "session/active_root.h"
#include "session/open_part.h"
#include "session/start_layers.h"
#include "session/translator_location.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/unfold_service.h"

namespace {

std::filesystem::path holes_folder()
{
    return std::filesystem::temp_directory_path() / ("korvane_recognised_holes_" + std::to_string(::getpid()));
}

std::vector<std::string> crlf_lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

struct WrittenText {
    std::string text;
    double x = 0.0, y = 0.0;
};

std::vector<WrittenText> texts_of(const std::string& dxf)
{
    const std::vector<std::string> l = crlf_lines(dxf);
    std::vector<WrittenText> out;
    for (std::size_t i = 0; i + 1 < l.size(); ++i) {
        if (l[i] != "TEXT")
            continue;
        WrittenText t;
        for (std::size_t k = i + 1; k + 1 < l.size() && l[k] != "  0"; k += 2) {
            if (l[k] == "  1")
                t.text = l[k + 1];
            else if (l[k] == " 10")
                t.x = std::stod(l[k + 1]);
            else if (l[k] == " 20")
                t.y = std::stod(l[k + 1]);
        }
        out.push_back(t);
    }
    return out;
}

int count_of(const std::vector<WrittenText>& texts, const std::string& text)
{
    int n = 0;
    for (const WrittenText& t : texts)
        n += t.text == text;
    return n;
}

TEST(RecognisedHolesDxf, EachHoleOfAnImportedPartIsNumberedAndListed)
{
    std::filesystem::create_directories(holes_folder());
    std::ofstream(holes_folder() / "Batch.ini")
        << "[Setup]\nUnitsTypeFirstRun=0\n\n[Open And SaveAs Settings]\nWriteImportLogFile=0\n";
    session::StartOptions start;
    start.settings_profile = holes_folder() / "Batch.ini";
    ASSERT_TRUE(session::start_layers(start).ok());

    // A U channel 60 wide: two Ø8 holes in its base and between them a
    // slot 10 wide whose round ends' centres lie 30 apart, across the
    // width (40 long overall). A slot is listed, as an obround punch is, by
    // the distance of its ends' centres and its width.
    SheetPartShape shape;
    shape.width = 60.0;
    shape.legs = {25.0, 60.0, 25.0};
    shape.bend_angles = {std::numbers::pi / 2, std::numbers::pi / 2};
    shape.holes = {{1, 12.0, 30.0, 4.0}, {1, 48.0, 30.0, 4.0}, {1, 30.0, 30.0, 5.0, 30.0}};
    const SheetPart made = make_sheet_part(shape);
    ASSERT_NE(made.body, nullptr);
    ENTITY_LIST list;
    list.add(made.body);
    const std::filesystem::path step = holes_folder() / "channel.step";
    exchange::TranslatorExport how;
    how.program = session::translator_program();
    const outcome step_written = exchange::api_qvl_export_with_translator(list, step, how);
    api_delent(made.body);
    ASSERT_TRUE(step_written.ok()) << step_written.message();

    session::OpenedPart opened;
    ASSERT_TRUE(session::open_part(step, opened).ok());
    ASSERT_EQ(opened.bodies.size(), 1u);
    {
        const session::ActiveModelRoot active(opened.root);
        unfold_workflow::UnfoldService unfold;
        unfold.SetModelRoot(opened.root);
        const unfold_workflow::FaceAnalysis analysis =
            unfold.PickFace(face_at(opened.bodies.front(), made.right_skin_probes.at(2)));
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        const unfold_workflow::UnfoldBuildResult built = unfold.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();

        export_dxf::PartsPatternSource source({built.part});
        export_dxf::DxfSettingsHolder holder;
        holder.LoadSettings(false);
        const std::filesystem::path dxf = holes_folder() / "channel.dxf";
        holder.m_strOutputFileName = dxf.string();
        const services::Result written = export_dxf::ExportDxf(holder, source, false);
        ASSERT_TRUE(written.ok()) << written.message();
        std::ifstream in(dxf, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::vector<WrittenText> texts = texts_of(bytes.str());

        EXPECT_EQ(count_of(texts, "\xD8" "8"), 2) << "a row per round hole, the sign as byte 0xD8";
        EXPECT_EQ(count_of(texts, "Obr 30x10"), 1);
        // Numbers 1 to 3 each at a hole and in a row; the slot comes last.
        for (const char* n : {"1", "2", "3"})
            EXPECT_EQ(count_of(texts, n), 2) << n;
        EXPECT_EQ(count_of(texts, "4"), 0);
        // The slot's number sits midway between the round holes' numbers.
        std::vector<WrittenText> numbers;
        for (const WrittenText& t : texts)
            if (t.text == "1" || t.text == "2" || t.text == "3")
                numbers.push_back(t);
        ASSERT_EQ(numbers.size(), 6u);
        EXPECT_NEAR(numbers[2].x, (numbers[0].x + numbers[1].x) / 2, 1e-6);
        EXPECT_NEAR(numbers[2].y, (numbers[0].y + numbers[1].y) / 2, 1e-6);
        EXPECT_NEAR(std::hypot(numbers[1].x - numbers[0].x, numbers[1].y - numbers[0].y), 36.0, 1e-6);
    }
    session::close_part(opened);
    session::stop_layers();
    std::error_code ignored;
    std::filesystem::remove_all(holes_folder(), ignored);
}

}  // namespace
