// A model holding a record of every kind the program writes (a part with its
// plate and bend, fillet and chamfer corners, punches of every shape and
// formed kind, a pattern, a sketch plane, reference dimensions and pipes of
// every builder; a second part with a join corner, a duplicate and a
// dimension system) is saved by the document, reopened by another process and
// saved again there: the two files are the same apart from the time of
// writing. A read that normalised a stored direction again, or a regeneration
// that moved a number, would change a digit here.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "features/chamfer_feature.h"
#include "features/duplicate_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "features/flat_feature.h"
#include "features/flange_bend_feature.h"
#include "features/join_corner_feature.h"
#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/mitred_pipe_builders.h"
#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"
#include "pipes/rectangular_transition_builders.h"
#include "pipes/round_pipe_builders.h"
#include "pipes/transition_builders.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/neighbour_slot.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_anchorage.h"
#include "punch/punch_feature_ball_imprint.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_dimple_circular.h"
#include "punch/punch_feature_dimple_obround.h"
#include "punch/punch_feature_louver_1.h"
#include "punch/punch_feature_louver_2.h"
#include "punch/punch_feature_obround.h"
#include "punch/punch_feature_polygon.h"
#include "punch/punch_feature_rectangular.h"
#include "objects_test_support.h"
#include "punch_collection_support.h"
#include "qt_test_application.h"
#include "session/active_root.h"
#include "session/start_layers.h"
#include "shell/document/document.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "text_differences.h"
#include "tools/dimension_system_tool.h"
#include "tools/flange_creation.h"
#include "unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;
using punch_collection_test::place;

// The environment variables by which the first process tells the second which model to open and
// where to save it. Both tests use these constants, so the names cannot drift apart.
constexpr const char* reopen_model_variable = "KORVANE_EVERY_RECORD_MODEL";
constexpr const char* resave_variable = "KORVANE_EVERY_RECORD_RESAVED";

// Binary mode keeps line endings as they are on disk, so the comparison sees the bytes written. A
// file that cannot be opened reads as an empty string.
std::string whole_file_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file without its header's second line, which holds the time of writing.
std::string without_save_time(std::string text)
{
    // For "a\nbcd\ne" the second line starts at 2 and its newline is at 5, so four characters go
    // and "a\ne" is left. The newline goes with the line. A text without any newline is returned
    // unchanged: npos + 1 wraps to 0 and nothing is erased.
    const std::size_t second_line = text.find('\n') + 1;
    text.erase(second_line, text.find('\n', second_line) + 1 - second_line);
    return text;
}

// The document's part of the pipes: their bodies become its top-level bodies,
// as in the program's model view.
class PipesIntoDocument final : public pipes::PipeDocumentNeighbour {
public:
    // Keeps a reference only, so the document has to outlive this object.
    explicit PipesIntoDocument(CPlakenorDoc& document) : document_(document) {}
    // The test opens no view, so the answer is fixed to the model view's type.
    int active_view_display_type() override { return pipes::model_view_display_type; }
    bool add_to_active_part(ENTITY* entity) override
    {
        // A pipe is reported as taken but not stored here, since only bodies go into the
        // document's list. Anything that is neither a pipe nor a body is refused with false.
        if (pipes::is_pipe(entity))
            return true;
        auto* body = dynamic_cast<BODY*>(entity);
        if (body == nullptr)
            return false;
        document_.AddTopLevelBody(body);
        return true;
    }
    std::vector<ENTITY*> active_part_entities() override
    {
        // The caller gets its own vector, converted from BODY* to ENTITY*, so adding or removing
        // bodies while walking it does not disturb the walk.
        const std::vector<BODY*>& bodies = document_.imported_bodies();
        return {bodies.begin(), bodies.end()};
    }
    // Entities that are not bodies are ignored, which matches the adding side: it never put them
    // into the list.
    void remove_from_active_part(ENTITY* entity) override
    {
        if (auto* body = dynamic_cast<BODY*>(entity))
            document_.RemoveTopLevelBody(body);
    }

private:
    CPlakenorDoc& document_;
};

class EveryRecordReopen : public ::testing::Test {
protected:
    // The second process runs this fixture too, so its folder must differ from the first one's:
    // SetUp would otherwise delete the saved model before it is opened, and TearDown the resaved
    // one before it is compared.
    fs::path folder_ = unique_temp_folder("korvane_every_record_reopen");

    void SetUp() override
    {
        ensure_test_application();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path profile = folder_ / "Korvane.ini";
        // Written before the layers start, because start_layers is given this path. Both processes
        // write the same settings, so a difference between the files cannot come from the profile.
        std::ofstream(profile) << "[Setup]\nUnitsTypeFirstRun=1\n\n[Open And SaveAs Settings]\nWriteImportLogFile=0\n";
        session::StartOptions options;
        options.settings_profile = profile;
        const services::Result started = session::start_layers(options);
        ASSERT_TRUE(started.ok()) << started.message();
    }
    void TearDown() override
    {
        // The layers stop before the folder goes, as their settings profile lies in it.
        session::stop_layers();
        fs::remove_all(folder_);
    }
};

VERTEX_REFERENCE corner_of(flat_feature* plate, double x, double y)
{
    // The corner is found by its position on the flat, at z = 0, so the coordinates must be those
    // of a corner that exists at the time of the call. A miss fails the test but does not stop it,
    // and an unfilled reference is returned.
    VERTEX_REFERENCE reference;
    VERTEX* vertex = nullptr;
    EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(x, y, 0), reference, vertex));
    return reference;
}

// A plain plate of the part from (0, 0), regenerated.
flat_feature* rectangle_plate(smpart* part, double length, double width)
{
    // ASSERT macros need a function that returns void, so failures here are recorded with EXPECT
    // and a missing plate is returned as null for the caller to assert on.
    flat_feature* plate = nullptr;
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    if (plate == nullptr)
        return nullptr;
    EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, length, width)).ok());
    // Callers look up the plate's corners by position straight afterwards, so it is regenerated
    // before it is handed out.
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    return plate;
}

// Gives the creation functions, each with its own output type, one common signature, so that
// different kinds fit in one vector. Kind must derive from punch_feature_ver2. The result is null
// if the creation fails.
template <class Kind>
std::function<punch_feature_ver2*(smpart*)> made_by(outcome (*create)(smpart*, Kind**))
{
    return [create](smpart* part) -> punch_feature_ver2* {
        Kind* made = nullptr;
        return create(part, &made).ok() ? made : nullptr;
    };
}

// Creates a punch with two sizes and an angle in degrees; the caller still has to place it on a
// plate. Kind is deduced from the creation function, so the caller gets the exact type back.
template <class Kind>
Kind* stretched_punch(smpart* part, outcome (*create)(smpart*, Kind**), double x, double y, double degrees)
{
    Kind* punch = nullptr;
    EXPECT_TRUE(create(part, &punch).ok());
    // The setters' signatures require these two variables; their values are not read afterwards.
    double taken = 0.0;
    int insertion = 0;
    punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::size_x_id), x, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::size_y_id), y, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::angle_id), degrees, taken, 0);
    punch->set_IntegerParameter(static_cast<ParameterId>(punch_feature_ver2::insertion_point_id), 4, insertion, 0);
    return punch;
}

// A plate of 300 x 200 with punches of every plain shape, the older punch,
// a pattern of the round punch and a sketch plane, all measured from the
// corner at (0, 0); then two other corners rounded and cut.
void make_part(CPlakenorDoc& document)
{
    // Steps that need corners of the plate come before the steps that cut those corners away. An
    // ASSERT that fails here leaves only this function: the test is marked as failed, but its
    // caller goes on.
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(document.root(), &part, 2.0, 3.0, "Every record").ok());
    flat_feature* plate = rectangle_plate(part, 300.0, 200.0);
    ASSERT_NE(plate, nullptr);

    // Stands on the left edge, from (0, 200) to (0, 0), the same edge that later gets the flange.
    sketch_plane* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, corner_of(plate, 0, 200), corner_of(plate, 0, 0), 0, &plane).ok());
    // Kept in a variable because the rectangular pattern below takes this punch as its source.
    punch_feature_circular* round = punch_collection_test::round_punch(part, plate, 10.0, 30, 30);
    double taken = 0.0;
    place(plate, stretched_punch(part, api_qvl_create_punch_feature_rectangular, 20.0, 8.0, 30.0), 80, 40);
    place(plate, stretched_punch(part, api_qvl_create_punch_feature_obround, 20.0, 10.0, 15.0), 130, 40);
    punch_feature_polygon* hexagon = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_polygon(part, &hexagon).ok());
    bool inside = false;
    hexagon->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::diameter_id), 12.0, taken, 0);
    hexagon->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::polygon_edges_id), 6.0, taken, 0);
    hexagon->set_BooleanParameter(static_cast<ParameterId>(punch_feature_ver2::polygon_inside_id), true, inside, 0);
    place(plate, hexagon, 180, 40);

    // This class is set up through its own setters and not by parameter ids. Its distances are
    // measured from the snap point at (0, 0), and its outline is built by an explicit call.
    punch_feature* older = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature(part, &older).ok());
    older->set_Diameter(8.0);
    ASSERT_TRUE(older->set_MeasureOriginSnapPoint(new snap_point_vertex(older, older, true, corner_of(plate, 0, 0))));
    older->set_Distances(250.0, 150.0);
    ASSERT_TRUE(older->build_Outline().ok());

    // Every formed kind with its Designer values, in a row across the plate.
    const std::vector<std::function<punch_feature_ver2*(smpart*)>> formed = {
        made_by(&api_qvl_create_punch_feature_dimple_circular), made_by(&api_qvl_create_punch_feature_dimple_obround),
        made_by(&api_qvl_create_punch_feature_louver_1),        made_by(&api_qvl_create_punch_feature_louver_2),
        made_by(&api_qvl_create_punch_feature_ball_imprint),    made_by(&api_qvl_create_punch_feature_anchorage),
        made_by(&api_qvl_create_punch_feature_countersink)};
    for (std::size_t k = 0; k < formed.size(); ++k) {
        punch_feature_ver2* punch = formed[k](part);
        ASSERT_NE(punch, nullptr) << k;
        // The seven punches stand 35 apart at y = 110, from x = 40 for k = 0 to x = 40 + 35 * 6 =
        // 250 for k = 6, within the plate's length of 300.
        place(plate, punch, 40.0 + 35.0 * static_cast<double>(k), 110.0);
    }

    ENTITY_LIST sources;
    sources.add(round);
    rectangular_array_feature* pattern = nullptr;
    ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 20.0, 25.0, 0.0, 90.0, false, false,
                                                         &pattern)
                    .ok());
    // The polar pattern repeats the hexagon and not the round punch, so the two patterns have
    // different sources.
    ENTITY_LIST turned;
    turned.add(hexagon);
    polar_array_feature* ring = nullptr;
    ASSERT_TRUE(
        api_qvl_create_polar_array_feature(part, turned, false, 1, 6, 20.0, true, 0.0, 360.0, true, false, &ring).ok());
    // The punches and patterns are brought up to date before the flange is made, so a failure
    // among them shows here and is not mistaken for one of the flange.
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    // A flange on the left edge: its bend, sketch plane, projected edges,
    // length line and sketch. Align "Zero" makes no relief: a relief would
    // set the edge back and take away the corners the sketch plane stands on.
    flange_creation::Request request;
    request.flat = plate->get_FlatObject();
    // The same two corners, in the same order, as the sketch plane made at the start.
    request.start = corner_of(plate, 0, 200);
    request.end = corner_of(plate, 0, 0);
    request.align_method = flange_creation::align_zero;
    request.flat_length = 30.0;
    const flange_creation::Result flange = flange_creation::apply(request);
    ASSERT_TRUE(flange.ok) << flange.why;

    // The fillet and the chamfer take the right-hand corners, (300, 0) and (300, 200), away from
    // the flange and the sketch plane on the left edge. Both corners are looked up before the
    // regeneration that follows, while the plate still has its sharp corners to find.
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 7.0, &fillet).ok());
    ASSERT_NE(fillet->add_Corner(corner_of(plate, 300, 0)), nullptr);
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 6.0, 9.0, &chamfer).ok());
    ASSERT_NE(chamfer->add_Corner(corner_of(plate, 300, 200)), nullptr);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
}

// A second part of 100 x 60 with flanges on its top and left edges, whose
// bends are joined at the corner (0, 60); a duplicate of the plate on its
// bottom edge; and a dimension system on its corners, as the tool places it.
void make_joined_part(CPlakenorDoc& document)
{
    // Adds to the same document as make_part, so the file holds two parts and the links between
    // them.
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(document.root(), &part, 2.0, 1.0, "Joined").ok());
    flat_feature* plate = rectangle_plate(part, 100.0, 60.0);
    ASSERT_NE(plate, nullptr);

    // Filled in the order of the edges: bends[0] is on the top edge and bends[1] on the left one.
    // The edges run head to tail, (100, 60) to (0, 60) to (0, 0), so the end of the first is the
    // start of the second.
    std::vector<flange_bend_feature*> bends;
    for (const auto& [start, end] : {std::pair{SPAposition(100, 60, 0), SPAposition(0, 60, 0)},
                                     std::pair{SPAposition(0, 60, 0), SPAposition(0, 0, 0)}}) {
        // Align "Zero": no relief sets the first edge back, so the second
        // flange still finds the shared corner (0, 60).
        flange_creation::Request request;
        request.flat = plate->get_FlatObject();
        // Looked up anew in each turn, so the second flange takes its corners from the plate as
        // the first flange left it.
        request.start = corner_of(plate, start.x(), start.y());
        request.end = corner_of(plate, end.x(), end.y());
        request.align_method = flange_creation::align_zero;
        request.flat_length = 20.0;
        const flange_creation::Result flange = flange_creation::apply(request);
        // A failure returns from the function, so bends holds two entries whenever the join below
        // is reached.
        ASSERT_TRUE(flange.ok) << flange.why;
        bends.push_back(flange.bend);
    }
    join_corner_feature* join = nullptr;
    ASSERT_TRUE(
        api_qvl_create_join_corner_feature(part, bends[0]->get_BendObject(), bends[1]->get_BendObject(), &join).ok());
    // The snap points are placed before the regeneration, which then works on a complete join.
    ASSERT_TRUE(join->place_JoinSnapPoints());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    // The plate is duplicated from (0, 0) to (100, 0), along the bottom edge, which carries no
    // flange.
    ENTITY_LIST sources;
    sources.add(plate);
    duplicate_feature* copy = nullptr;
    ASSERT_TRUE(api_qvl_create_duplicate_feature(part, sources, corner_of(plate, 0, 0), corner_of(plate, 100, 0), false,
                                                 false, &copy)
                    .ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    // The tool is only a local helper and is gone when the function returns. The dimension system
    // it adds must stay with the part, as the test looks for its record in the file.
    vm_qvl_dimension_system_tool systems;
    ASSERT_NE(systems.add_DimensionSystem(part), nullptr);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
}

// One pipe of every builder, each with its reference dimensions.
void make_pipes()
{
    // The three patterns of split flags differ: seam sets only the third of four, corners sets the
    // first, third, fifth and seventh of eight, and ends sets the first and fifth.
    const pipes::RoundSplitFlags seam{false, false, true, false};
    const pipes::TransitionSplitFlags corners{true, false, true, false, true, false, true, false};
    const pipes::TransitionSplitFlags ends{true, false, false, false, true, false, false, false};
    // The builders take no document. Their results reach it through the installed neighbour and
    // the active model, so both must be in place before this function is called. EXPECT lets the
    // remaining builders run after one has failed.
    EXPECT_TRUE(pipes::CreatePipeObject01(400, 300, 0, 200, 0, 500, seam, 300, 0, 200, 0, 500, seam, 2, 0));
    EXPECT_TRUE(pipes::CreatePipeObject02(400, 200, 50, 30, 300, 0, 2, seam, 0));
    EXPECT_TRUE(pipes::CreatePipeObject03(0, 90, 250, 250, 100, 0, 250, 400, 250, 0, 2, seam, seam, 0, 4, 0));
    EXPECT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, -20, 20, 2, seam, 0));
    EXPECT_TRUE(pipes::CreatePipeObject05Elliptic(300, 0.5, 0, 0, 300, 10, 0, 0, 2, seam, 0));
    EXPECT_TRUE(pipes::CreatePipeObject06(150, 200, 50, 350, 100, 100, 2, seam, 0));
    EXPECT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 2, seam, 0));
    EXPECT_TRUE(pipes::CreatePipeObject08(400, 300, 20, 200, 30, -20, 300, 2, corners, 0));
    EXPECT_TRUE(pipes::CreatePipeObject09(200, 200, 5, 100, 100, 0, 0, 150, 2, ends, 0));
    EXPECT_TRUE(pipes::CreatePipeObject10(200, 150, 5, 100, 0, 0, 150, 45, 15, 2, corners, 0));
    EXPECT_TRUE(pipes::CreatePipeObject11(200, 400, 150, 300, 150, 150, 300, 150, 2, seam, 0));
    EXPECT_TRUE(pipes::CreatePipeObject12(300, 400, 100, 300, 250, 30, 2, {false, true, false, true}, 0));
    EXPECT_TRUE(pipes::CreatePipeObjectCirCir(200, 400, 300, 10, 0, 0, 0, 2, seam, 0));
    EXPECT_TRUE(pipes::CreatePipeObjectConeCylinder(450, 400, 200, 0, 45, 300, 300, {true, false, false, false}, 0));
    EXPECT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 250, 150, 15, 20, 10, 150, 2, corners, 0));
    EXPECT_TRUE(pipes::CreatePipeObjectRecRecFullRound(300, 100, 50, 200, 60, 30, 40, 10, 150, 2, ends, 0));
    EXPECT_TRUE(pipes::CreatePipeObjectSpiral(30, 80, 30, 80, 30, 2, 90));
}

TEST_F(EveryRecordReopen, SavedReopenedInAnotherProcessAndSavedAgainGivesTheSameFile)
{
    // Objects are destroyed in reverse order, so the neighbour slot is released before pipes_here
    // goes, and the active model is released before the document it points into.
    CPlakenorDoc made;
    ASSERT_TRUE(made.OnNewDocument("Every record"));
    // The reference dimensions the pipe builders make go to the active model.
    session::ActiveModelRoot active(made.root());
    PipesIntoDocument pipes_here(made);
    ScopedNeighbour<pipes::PipeDocumentNeighbour> pipes_installed(&pipes_here);
    make_part(made);
    make_joined_part(made);
    make_pipes();
    // make_pipes calls seventeen builders, and each is expected to leave at least one top-level
    // body in the document.
    EXPECT_GE(made.imported_bodies().size(), 17u);
    const fs::path saved = folder_ / "every_record.krv";
    ASSERT_TRUE(made.OnSaveDocument(saved));
    // Read before the other process starts, so the comparison uses the bytes of the first save
    // whatever happens to the file later.
    const std::string first = whole_file_of(saved);
    // Two files that both lack a kind would still be equal, so the records are looked for first.
    // The space before and the dash after a name make it match whole: " smpart-" is not found in
    // "smpart_manager-".
    for (const char* kind :
         {" smpart-", " flat_feature-", " fillet_feature-", " chamfer_feature-", " flange_bend_feature-",
          " sketch_feature-", " punch_feature_circular-", " punch_feature_rectangular-", " punch_feature_obround-",
          " punch_feature_polygon-", " punch_feature_dimple_circular-", " punch_feature_louver_2-",
          " punch_feature_countersink-", " rectangular_array_feature-", " polar_array_feature-", " sketch_plane-",
          " reference_dimension-", " pipe-", " join_corner_feature-", " duplicate_feature-",
          " dimension_system3d-"})
        EXPECT_NE(first.find(kind), std::string::npos) << kind << " is missing from the model";

    const fs::path resaved = folder_ / "every_record_resaved.krv";
    // A new process shares no memory with this one, so the reopened model can hold only what the
    // file gave it.
    QProcess other;
    // Starts from a copy of this process's environment, so the child keeps the settings it needs
    // to run, and the two variables are added for the child alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(reopen_model_variable, QString::fromStdString(saved.string()));
    environment.insert(resave_variable, QString::fromStdString(resaved.string()));
    other.setProcessEnvironment(environment);
    // Linux's link to the running program, so the child is this same test binary. The filter must
    // spell the name of the test below exactly. If it matched nothing, the child could still exit
    // with 0, and the missing second file would then read as empty and fail the comparison.
    other.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                {"--gtest_filter=EveryRecordReopen.DISABLED_ReopenedAndSavedByTheOtherProcess",
                 "--gtest_also_run_disabled_tests"});
    // -1 waits without a time limit. The result is also false when the process could not be
    // started.
    ASSERT_TRUE(other.waitForFinished(-1));
    // The exit code is not 0 if an assertion failed in the child, whose output is then the only
    // account of what went wrong.
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
    const std::string again = whole_file_of(resaved);
    EXPECT_EQ(without_save_time(again), without_save_time(first))
        << test_support::differing_lines(without_save_time(first), without_save_time(again));
}

// The other process's half of the test above: opens the model it is named
// and saves it, unchanged, under the second name.
TEST_F(EveryRecordReopen, DISABLED_ReopenedAndSavedByTheOtherProcess)
{
    // An ordinary run skips this test because of its DISABLED_ prefix. Run by hand without the two
    // variables, it stops at the assertions below, since getenv returns null for a name that is
    // not set.
    const char* model = std::getenv(reopen_model_variable);
    const char* output = std::getenv(resave_variable);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(output, nullptr);
    CPlakenorDoc reopened;
    PipesIntoDocument pipes_here(reopened);
    // Left empty for now: it needs the model's root, and this document gets its root only from
    // OnOpenDocument. The pipes' neighbour needs just the document, so it is installed before the
    // read.
    std::unique_ptr<session::ActiveModelRoot> active;
    ScopedNeighbour<pipes::PipeDocumentNeighbour> pipes_installed(&pipes_here);
    ASSERT_TRUE(reopened.OnOpenDocument(model));
    active = std::make_unique<session::ActiveModelRoot>(reopened.root());
    // Nothing is edited or regenerated here between opening and saving, so a difference in the
    // file comes from the reading or the writing itself.
    ASSERT_TRUE(reopened.OnSaveDocument(output));
}

}  // namespace
