// A shown coordinate system's arrows and ball in a document's windows: drawn
// by its model windows (never its flat-pattern windows), not while the
// system is undone, and never among the document's imported bodies, so
// neither saved beside the model nor exported with it (offscreen).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "../../model/objects/objects_test_support.h"
#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_create_operations.h"
#include "display/system_display_object_maker.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/vm/display/display_list.h"
#include "shell/output/view_export_source.h"
#include "shell/view/view_displayed_objects.h"
#include "shell/view/view_document_display.h"
#include "shell/view/view_seams.h"
#include "sketch/snap_point_kinds.h"
#include "view_window_fixture.h"

namespace {

using namespace dimensions;

class ViewSystemBodies : public shell_view_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(api_qvl_create_smpart(document->root(), &part, 2.0, 1.0, "Part").ok());
        objects_test::add_flat(new objects_test::plate_feature(part, "Plate"), true, 0, 0, 40, 30);
        regenerate_part(part);
        ASSERT_TRUE(api_run([&] {
                        ASSERT_TRUE(api_qvl_create_coordinate_system3d(part, &system).ok());
                        part->set_PartCoordinateSystem3D(system);
                        const auto place = [this](ParameterId id, const SPAposition& p) {
                            system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
                        };
                        place(system_origin, {10, 20, 0});
                        place(system_major_start, {10, 20, 0});
                        place(system_major_end, {11, 20, 0});
                        place(system_minor_start, {10, 20, 0});
                        place(system_minor_end, {10, 21, 0});
                        system->set_Size(10.0);
                    }).ok());
        view->AddViewedPart(part);
    }

    // How many of the window's objects draw a body of the system.
    int system_objects_in(CPlakenorView& window)
    {
        int count = 0;
        vm_display_list& host = window.vis_view().host();
        for (std::size_t i = 0; i < host.get_Count(); ++i)
            count += document->display().system_objects().HasDisplayObject(host.get_DisplayObject(i).get()) ? 1 : 0;
        return count;
    }

    display::SystemDisplayObjectMaker maker;
    ScopedNeighbour<SystemDisplayObjects> installed{&maker};
    shell::DocumentListsOfWindows lists;
    ScopedNeighbour<display::DocumentLists> documents{&lists};
    smpart* part = nullptr;
    coordinate_system3d* system = nullptr;
};

TEST_F(ViewSystemBodies, TheModelWindowsDrawAShownSystemAndTheFlatPatternWindowsDoNot)
{
    auto* flat = new CPlakenorView(document, shell::view_flat_pattern);
    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(true); }).ok());
    // Filed in the document of the part the system places.
    EXPECT_EQ(document->display().system_objects().get_Count(), 4u);
    EXPECT_EQ(system_objects_in(*view), 4);
    EXPECT_EQ(system_objects_in(*flat), 0);
    auto* second = new CPlakenorView(document, shell::view_model);
    EXPECT_EQ(system_objects_in(*second), 4) << "a window opened later draws it too";

    // Undone, the system keeps its bodies for the redo but is not drawn.
    system->detach();
    document->display().update_views();
    EXPECT_EQ(system_objects_in(*view), 0);
    system->attach(nullptr, 0);
    document->display().update_views();
    EXPECT_EQ(system_objects_in(*view), 4);

    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(false); }).ok());
    EXPECT_EQ(document->display().system_objects().get_Count(), 0u);
    EXPECT_EQ(system_objects_in(*view), 0);
    EXPECT_EQ(system_objects_in(*second), 0);
    delete second;
    delete flat;
}

TEST_F(ViewSystemBodies, AShownSystemsBodiesAreNeitherImportedBodiesNorExported)
{
    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(true); }).ok());
    ASSERT_NE(system->get_XAxisBody(), nullptr);
    EXPECT_TRUE(document->imported_bodies().empty());
    EXPECT_TRUE(document->GetImportedModelBodies().empty());
    EXPECT_TRUE(shell::ViewExportSource(*view).shown_imported_entities().empty());

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvane_system_bodies_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "System.krv";
    ASSERT_TRUE(document->OnSaveDocument(path));
    CPlakenorDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    // The reopened system still has its arrows: they came back as its own,
    // not as bodies imported beside the model.
    EXPECT_TRUE(opened.imported_bodies().empty());
    smpart* reopened = opened.root()->get_FirstSMPart();
    ASSERT_NE(reopened, nullptr);
    auto* reopened_system = dynamic_cast<coordinate_system3d*>(reopened->get_PartCoordinateSystem3D());
    ASSERT_NE(reopened_system, nullptr);
    EXPECT_TRUE(reopened_system->get_ShowSystem());
    EXPECT_NE(reopened_system->get_XAxisBody(), nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
