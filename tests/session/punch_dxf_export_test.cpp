// A plate with a pattern of round punches and two rectangular punches
// exported as DXF, by the export the Export DXF dialog calls and by the
// dialog itself: every punch drawn, numbered and listed once, read back by
// ezdxf and byte by byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>

#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "export/dxf/dxf_export_driver.h"
#include "export_session_fixture.h"
#include "features/pattern_create_operations.h"
#include "features/rectangular_array_feature.h"
#include "flange_bend_test_support.h"
#include "punch_collection_support.h"
#include "qt_test_application.h"

#include <QPushButton>
#include <QTimer>

namespace {

using namespace punch_collection_test;

class PunchDxfExport : public ExportSessionTest {
protected:
    PunchDxfExport() : ExportSessionTest("punch_dxf_export", "Punched") {}

    // A 100 x 60 plate: Ø8 punches in 3 columns 25 apart and 2 rows 20
    // apart from (20, 15), and 10 x 6 rectangles at (88, 20) and (88, 45).
    void make_punched_plate()
    {
        flat_feature* plate = flange_test::make_plate(part, 100.0, 60.0);
        punch_feature_circular* round = round_punch(part, plate, 8.0, 20.0, 15.0);
        ENTITY_LIST sources;
        sources.add(round);
        rectangular_array_feature* grid = nullptr;
        ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 25.0, 20.0, 0.0, 90.0, false,
                                                             false, &grid)
                        .ok());
        rectangular_punch(part, plate, 10.0, 6.0, 0.0, 88.0, 20.0);
        rectangular_punch(part, plate, 10.0, 6.0, 0.0, 88.0, 45.0);
    }

    std::string export_dxf(bool cutting_punches_kept)
    {
        export_dxf::PartsPatternSource source({part});
        export_dxf::DxfSettingsHolder holder;
        holder.LoadSettings(false);
        holder.registry_only.m_blnPunchSaveNegativePunchFeatures = cutting_punches_kept;
        const std::filesystem::path dxf = folder / "punched.dxf";
        holder.m_strOutputFileName = dxf.string();
        const services::Result written = export_dxf::ExportDxf(holder, source, false);
        EXPECT_TRUE(written.ok()) << written.message();
        return dxf.string();
    }
};

// ezdxf's reading of the file (ezdxf_summary.py); status 3: no ezdxf.
int ezdxf_summary(const std::string& file, std::string& out)
{
    const std::string command = "'" KORVANE_PYTHON3 "' '" KORVANE_EZDXF_SUMMARY "' '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 3;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    const int status = pclose(pipe);
    if (!WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 127 ? 3 : WEXITSTATUS(status);
}

std::map<std::string, int> text_counts(const std::string& summary)
{
    std::map<std::string, int> counts;
    std::size_t at = 0;
    while ((at = summary.find("text=", at)) != std::string::npos) {
        const std::size_t end = summary.find('\n', at);
        ++counts[summary.substr(at + 5, end - at - 5)];
        at = end;
    }
    return counts;
}

// Each punch's number twice (at the punch and in its table row), one row per
// punch, "Ø" as one Windows-1252 byte; false when ezdxf is missing.
bool expect_every_punch_numbered_and_listed_once(const std::string& file, const std::string& road)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(bytes.find("\r\n\xD8" "8\r\n"), std::string::npos) << road << ": the diameter sign as one byte";
    EXPECT_EQ(bytes.find("\xC3\x98"), std::string::npos) << road << ": no UTF-8 in the file";

    std::string summary;
    const int status = ezdxf_summary(file, summary);
    if (status == 3)
        return false;
    EXPECT_EQ(status, 0) << summary;
    EXPECT_NE(summary.find("audit_errors=0"), std::string::npos) << summary;
    const std::map<std::string, int> texts = text_counts(summary);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(texts.count(std::to_string(n)) ? texts.at(std::to_string(n)) : 0, 2) << "number " << n << ", " << road;
    EXPECT_EQ(texts.count("9"), 0u) << road;
    EXPECT_EQ(texts.count("\xC3\x98" "8") ? texts.at("\xC3\x98" "8") : 0, 6) << "one table row per round punch, " << road;
    EXPECT_EQ(texts.count("Rec 10x6") ? texts.at("Rec 10x6") : 0, 2) << road;
    EXPECT_NE(summary.find("count.CIRCLE@KV_CONTOUR=6"), std::string::npos) << road << "\n" << summary;
    return true;
}

TEST_F(PunchDxfExport, EveryPunchIsDrawnNumberedAndListedOnceWhetherCollectedOrRecognised)
{
    make_punched_plate();
    for (bool kept : {true, false})
        if (!expect_every_punch_numbered_and_listed_once(export_dxf(kept), kept ? "collected" : "recognised"))
            GTEST_SKIP() << "python3 with ezdxf (Debian package python3-ezdxf) is missing";
}

// The user's road: the dialog opened on the part, "Export..." clicked, a file
// name given in the file chooser.
TEST_F(PunchDxfExport, TheExportDxfDialogWritesEveryPunchNumberedAndListedOnce)
{
    ensure_test_application();
    make_punched_plate();
    const std::filesystem::path file = folder / "through the dialog.dxf";
    dialogs::CDialogExportDXF dialog;
    dialog.AddParts(std::vector<smpart*>{part});
    dialog.SetFrameTitle("Punched");
    std::vector<std::string> proposals;
    dialog.set_file_chooser([&](QWidget*, const std::string& proposal) -> std::optional<std::string> {
        proposals.push_back(proposal);
        return file.string();
    });
    dialog.LoadSettings(false);
    QTimer::singleShot(0, &dialog, [&dialog] {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Export...")
                button->click();
    });
    ASSERT_EQ(dialog.Run(false), QDialog::Accepted);
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0], "Punched.dxf");
    ASSERT_TRUE(std::filesystem::exists(file));
    if (!expect_every_punch_numbered_and_listed_once(file.string(), "the dialog"))
        GTEST_SKIP() << "python3 with ezdxf (Debian package python3-ezdxf) is missing";
}

}  // namespace
