#pragma once
// What the export dialog tests share: a view that shows given parts and
// records its camera, the bent plate they export (100 x 60, thickness 2,
// two holes, one 90 degree bend line across it), and stand-in translators.

#include "dialogs/export_exchange/export_view_source.h"
#include "model/objects/bend_line.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"
#include "unique_temp_folder.h"
#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace export_test {

inline constexpr double thickness = 2.0;
inline constexpr double bend_length = 100.0;
// Plate 100 x 60 with round holes of diameters 10 and 16.
inline constexpr double plate_area = 100.0 * 60.0 - std::numbers::pi * (25.0 + 64.0);
// With the bend line as a cylinder of radius r whose axis lies in the
// pattern's plane: half of it stands above the solid.
inline double bent_plate_volume(double r)
{
    return plate_area * thickness + std::numbers::pi * r * r * bend_length / 2.0;
}

class FakeView : public dialogs::ExportViewSource {
public:
    int type = dialogs::view_flat_pattern;
    std::vector<smpart*> parts;
    smpart_manager* root = nullptr;
    std::string path = "/tmp/plate.krv";
    std::string title = "plate";
    std::string frame = "plate:1";
    SPAunit_vector direction{0, 0, 1};
    SPAunit_vector up{0, 1, 0};
    std::vector<std::pair<SPAunit_vector, SPAunit_vector>> camera_moves;
    int regenerations = 0;

    int display_type() const override { return type; }
    std::vector<smpart*> viewed_parts() const override { return parts; }
    bool is_part_viewed(const smpart* part) const override
    {
        return std::find(parts.begin(), parts.end(), part) != parts.end();
    }
    smpart_manager* model_root() const override { return root; }
    std::string document_path() const override { return path; }
    std::string document_title() const override { return title; }
    std::string frame_title() const override { return frame; }
    void get_view_direction(SPAunit_vector& d, SPAunit_vector& u) const override
    {
        d = direction;
        u = up;
    }
    void set_view_direction(const SPAunit_vector& d, const SPAunit_vector& u, bool) override
    {
        direction = d;
        up = u;
        camera_moves.emplace_back(d, u);
    }
    void regenerate_parts() override { ++regenerations; }
};

// A model root with the bent plate as its one part, active while it lives.
class BentPlateModel {
public:
    BentPlateModel()
    {
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active_ = std::make_unique<model_test::active_root>(root);
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, thickness, 1.0, "").ok());
        auto* plates = new objects_test::plate_feature(part, "Plates");
        flat_object* plate = objects_test::add_flat(plates, true, 0, 0, 100, 60);
        auto* holes = new objects_test::plate_feature(part, "Holes");
        add_round_hole(holes, SPAposition(25, 15, 0), 5.0);
        add_round_hole(holes, SPAposition(70, 45, 0), 8.0);
        auto* bend = new bend_line(plate);
        bend->set_EndPositions(SPAposition(0, 30, 0), SPAposition(bend_length, 30, 0));
        bend->set_Angle(std::numbers::pi / 2);
        bend->set_InnerRadius(1.0);
        bend->set_KFactor(0.5);
        regenerate_part(part);
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;

private:
    static void add_round_hole(objects_test::plate_feature* owner, const SPAposition& centre, double radius)
    {
        flat_object* hole = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_object(owner, 0, false, nullptr, &hole).ok());
        EDGE* circle = nullptr;
        EXPECT_TRUE(api_curve_arc(centre, radius, 0.0, 2.0 * std::numbers::pi, circle).ok());
        const outcome built = hole->build_Body1D({circle});
        EXPECT_TRUE(built.ok()) << built.message();
        owner->objects.push_back(hole);
    }

    std::unique_ptr<model_test::active_root> active_;
};

// The one body of a SAT file and its volume; false when it is not one body.
inline bool one_body_volume(const std::filesystem::path& sat, double& volume)
{
    ENTITY_LIST back;
    if (!api_restore_entity_list(sat.string(), back).ok())
        return false;
    const bool one =
        back.iteration_count() == 1 && is_BODY(back[0]) && api_body_volume(static_cast<BODY*>(back[0]), volume).ok();
    for (ENTITY* e : back)
        api_delent(e);
    return one;
}

// A shell script standing in for the translator; it sees its arguments as
// "$@" and writes them to a file beside itself.
inline std::filesystem::path stand_in_translator(const std::filesystem::path& folder, const std::string& body)
{
    const std::filesystem::path program = folder / "kvx_trans";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (folder / "arguments.txt").string() << "\"\n"
                           << body << "\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

// Every dialog test: an application, a fresh profile, data folders, the
// options and recorded messages.
class ExportDialogTest : public ::testing::Test, private TestApplication {
protected:
    ExportDialogTest() { COptionsHolder::Create(); }
    ~ExportDialogTest() override
    {
        COptionsHolder::Destroy();
        std::filesystem::remove_all(folder_);
    }

    std::vector<std::string> message_texts()
    {
        std::vector<std::string> texts;
        for (const services::RecordedMessage& m : messages_->message_boxes())
            texts.push_back(m.text);
        return texts;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    std::filesystem::path folder_ = unique_temp_folder("export-dialogs");
};

}  // namespace export_test
