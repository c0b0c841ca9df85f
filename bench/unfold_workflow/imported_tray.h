#pragma once

// The two trays of testdata/trays, made by another CAD program, opened as
// the program opens a STEP file: the layers started once for the whole run
// with a settings profile of their own (a constant K-factor of 100, no
// import log), the file translated by the translator program into SAT and
// read back through session::open_part, its model root the active one. The
// unfold starts from the tray's bottom face (the lowest face looking down).

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "session/active_root.h"
#include "session/open_part.h"
#include "session/start_layers.h"

namespace imported_tray {

namespace fs = std::filesystem;

// The layers started for the whole run, with a profile of their own in a
// folder that goes when the run ends.
class Layers {
public:
    static bool started()
    {
        static Layers layers;
        return layers.ok_;
    }

private:
    Layers()
    {
        fs::create_directories(folder_);
        const fs::path ini = folder_ / "profile.ini";
        {
            std::ofstream out(ini);
            out << "[Setup]\nUnitsTypeFirstRun=0\n\n"
                   "[OptionsCompensation]\nm_intCompensationMethod=2\nm_intConstantKFactor=100\n\n"
                   "[Open And SaveAs Settings]\nWriteImportLogFile=0\n";
        }
        session::StartOptions options;
        options.settings_profile = ini;
        options.translator_program = KORVANE_TRANSLATOR_PROGRAM;
        ok_ = session::start_layers(options).ok();
    }
    ~Layers()
    {
        session::stop_layers();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_ = fs::temp_directory_path() / ("korvane_tray_bench_" + std::to_string(::getpid()));
    bool ok_ = false;
};

// A tray file opened as the program opens it, with its model root made the
// active one; closed again when it goes.
class OpenedTray {
public:
    explicit OpenedTray(const fs::path& file)
    {
        if (!Layers::started()) {
            failure_ = "the layers did not start";
            return;
        }
        const services::Result open = session::open_part(file, opened_);
        if (!open.ok() || opened_.bodies.size() != 1) {
            failure_ = "the tray did not open: " + open.message();
            return;
        }
        active_ = std::make_unique<session::ActiveModelRoot>(opened_.root);
        bottom_ = bottom_face(opened_.bodies.front());
        if (bottom_ == nullptr)
            failure_ = "the tray has no bottom face";
    }
    ~OpenedTray()
    {
        active_.reset();
        session::close_part(opened_);
    }
    OpenedTray(const OpenedTray&) = delete;
    OpenedTray& operator=(const OpenedTray&) = delete;

    const std::string& failure() const { return failure_; }
    FACE* bottom() const { return bottom_; }
    smpart_manager* root() const { return opened_.root; }

private:
    // The plane face whose normal looks down (-z) and that lies lowest.
    static FACE* bottom_face(BODY* body)
    {
        ENTITY_LIST faces;
        if (!api_get_faces(body, faces).ok())
            return nullptr;
        FACE* lowest = nullptr;
        double lowest_z = HUGE_VAL;
        for (ENTITY* e : faces) {
            auto* face = static_cast<FACE*>(e);
            double area = 0.0;
            SPAposition point;
            SPAunit_vector normal;
            if (!planar_face_properties(face, area, point, normal) || normal.z() > -1.0 + 1e-9)
                continue;
            if (point.z() < lowest_z) {
                lowest_z = point.z();
                lowest = face;
            }
        }
        return lowest;
    }

    session::OpenedPart opened_;
    std::unique_ptr<session::ActiveModelRoot> active_;
    FACE* bottom_ = nullptr;
    std::string failure_;
};

// 0: the plain tray, 1: the one with round corner reliefs.
inline fs::path tray_file(int which)
{
    return fs::path(KORVANE_TRAYS_FOLDER) / (which == 0 ? "tray_plain.step" : "tray_round_reliefs.step");
}

}  // namespace imported_tray
