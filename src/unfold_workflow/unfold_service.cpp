/*
 * Takes a picked face from analysis to a finished part. A pick converts the faces of the owning
 * body and settles on one of three starts: closed, when the face has a seam; manual, when the body
 * has a single face; automatic otherwise. Run then produces the flat pattern and sets has_result,
 * and Build turns that pattern into features and clears the unfold. State holds what these steps
 * share, while a manual session, when present, takes over the reference edges, side and arrow. The
 * order is pick, run, build: a run needs a successful analysis and a build needs a run's result.
 */
#include "unfold_workflow/unfold_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "compensation/materials_holder.h"
#include "features/register_feature_classes.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "options/options_compensation.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "unfold/faces/closed_face_seam.h"
#include "unfold/faces/face_surface.h"
#include "unfold/faces/spline_face_recognition.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/engine/ge_unfold.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "unfold/engine/unfold_string_ids.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_tolerances.h"
#include "unfold_workflow/manual_session.h"
#include "unfold_workflow/manual_unfold_run.h"
#include "unfold_workflow/closed_start.h"
#include "unfold_workflow/part_build.h"
#include "unfold_workflow/unfold_service_compensation.h"

namespace unfold_workflow {

namespace {

constexpr int ids_cannot_start = 41513;
constexpr int ids_no_start_edge = 41520;
constexpr int ids_part_name_taken = 41521;
constexpr int ids_invalid_part_name = 41522;

using Clock = std::chrono::steady_clock;

// The steady clock keeps the measured time right even when the system time is changed during a
// run.
double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// False means the user cancelled. Without a callback the work simply goes on.
bool ask(const services::ProgressCallback& progress, const char* stage, int done, int total)
{
    return !progress || progress({stage, done, total});
}

// The document title up to its first dot, unless the dot comes first.
std::string comment_from_title(const std::string& title)
{
    // "Plate.12.sat" gives "Plate", while ".sat" has its dot at position 0 and stays whole, so a
    // title that is not empty never yields an empty comment.
    const std::size_t dot = title.find('.');
    return dot == std::string::npos || dot == 0 ? title : title.substr(0, dot);
}

// Every face of the body that owns the face, in the kernel's order.
void owning_body_faces(const FACE* face, ENTITY_LIST& faces)
{
    // Each step up the topology may be missing, so a null or unattached face ends with a null body
    // and an empty list rather than a crash. Callers read the empty list as "no faces".
    const SHELL* shell = face != nullptr ? face->shell() : nullptr;
    const LUMP* lump = shell != nullptr ? shell->lump() : nullptr;
    BODY* body = lump != nullptr ? lump->body() : nullptr;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        faces.clear();
}

}  // namespace

// What the service remembers between calls. One group of members belongs to the current pick and
// is wiped by forget(); the rest, such as the thickness, the part name and counter, the closed
// settings and the built faces, outlives it.
struct UnfoldService::State {
    smpart_manager* root = nullptr;
    std::string title;
    FaceAnalysis analysis;

    // The Ge model of the current unfold.
    std::unique_ptr<GeDatabase> input;
    std::unique_ptr<GeDatabase> output;
    std::unique_ptr<GeFlatPattern> pattern;
    // Works on the three objects above through plain pointers given to Prepare. Being declared
    // after them, it is destroyed before them.
    GeUnfold unfold;
    // Not owned: it points at a surface inside input, so it must be cleared or set again whenever
    // input is replaced.
    GeSurface* start_surface = nullptr;
    // True only between a successful run and the next change that makes its output stale; Build
    // and GetFlatOutput refuse to work without it.
    bool has_result = false;

    // The closed start: its start point, the face record with its snap
    // points and bend lines, and the settings they come from.
    GePoint4 start_point;
    std::unique_ptr<GeUnfoldFace> closed_face;
    ClosedUnfoldSettings closed_settings = ClosedUnfoldSettings::FromOptions();

    // Parallel arrays: entry i of both is one straight edge of the start face. reference_index
    // picks the entry, with -1 for none.
    GePointArray reference_starts;
    GePointArray reference_ends;
    int reference_index = -1;

    // 0 stands for no compensation. A pick or a run may replace the value with a measured one.
    double thickness = 1.0;
    // The side worked on, 1 or 2 once flipped by FlipDirection; 0 means there is no side to flip.
    int direction = 0;
    bool has_arrow = false;
    GePoint4 arrow_origin;
    GeVector3 arrow_direction;

    std::string part_name;
    // The number MakeDefaultPartName tries first. It survives Reset, so names go on counting from
    // one part to the next.
    int part_counter = 1;
    // The faces already unfolded, which a pick refuses; a face that ends is
    // dropped, lest a new face made at its address be refused in its place.
    std::vector<FACE*> built_faces;
    double run_seconds = 0.0;
    double build_seconds = 0.0;

    // Drops what belongs to the current pick. The thickness stays, so a value the user entered
    // carries over as the starting value of the next pick.
    void forget()
    {
        input.reset();
        output.reset();
        pattern.reset();
        // Gives the engine nulls in place of the databases released just above.
        unfold.Prepare(nullptr, nullptr, nullptr);
        start_surface = nullptr;
        has_result = false;
        reference_starts.RemoveAll();
        reference_ends.RemoveAll();
        reference_index = -1;
        direction = 0;
        has_arrow = false;
        closed_face.reset();
        start_point = GePoint4();
    }

    // Converts every face of the body; false with the converter's text,
    // which names the face, when one cannot be converted.
    bool convert_body(FACE* picked, const services::ProgressCallback& progress, std::string& error, bool& cancelled)
    {
        // Stops at the first face that fails or at a cancel and leaves input half filled; PickFace
        // clears it with Reset. A cancel is reported through its own flag with no error text.
        ENTITY_LIST faces;
        owning_body_faces(picked, faces);
        input = std::make_unique<GeDatabase>();
        for (int i = 0; i < faces.count(); ++i) {
            if (!ask(progress, "Analysis", i, faces.count())) {
                cancelled = true;
                return false;
            }
            auto* face = static_cast<FACE*>(faces[i]);
            std::unique_ptr<GeSurface> surface;
            std::string why;
            if (!CreateGeSurfaceFromFace(face, surface, false, &why)) {
                error = why.empty() ? services::load_string(unfold_string_ids::unsupported_surface) : why;
                return false;
            }
            // The count before adding is the index the surface is about to get: the first face
            // receives 0, the second 1.
            surface->m_id = input->GetCount();
            // Taken before the move below empties the local pointer. The surface itself does not
            // move, so the address stays good once the database owns it.
            if (face == picked)
                start_surface = surface.get();
            input->AddSurface(std::move(surface));
        }
        input->RenumberIds();
        // Catches a face without a body, whose list is empty, as well as a picked face that did
        // not turn up in its body's list.
        if (input->GetCount() == 0 || start_surface == nullptr) {
            error = services::load_string(unfold_string_ids::no_faces);
            return false;
        }
        return true;
    }

    // Orders the body from the start surface on the chosen reference edge;
    // false with the engine's text.
    bool analyse_automatic(std::string& error)
    {
        // Needs input, start_surface and a valid reference_index, since the index is used
        // unchecked below. New databases are made each time and the old result is void from here
        // on, even if the analysis fails.
        output = std::make_unique<GeDatabase>();
        pattern = std::make_unique<GeFlatPattern>();
        has_result = false;
        unfold.Prepare(input.get(), output.get(), pattern.get());
        unfold.SetThickness(thickness);
        const int ok =
            unfold.UnfoldAutomatic(reference_starts[reference_index], reference_ends[reference_index], start_surface);
        if (ok == 0) {
            error = unfold.GetErrorText();
            if (error.empty())
                error = services::load_string(ids_cannot_start);
            return false;
        }
        // The engine's thickness replaces the value passed in, so a caller that wants to keep the
        // user's value must save it first.
        thickness = unfold.GetThickness();
        return true;
    }

    // Every automatic run starts from a fresh analysis: the engine appends
    // to its output, and the user may have chosen another reference edge.
    int produce_automatic(std::string& error)
    {
        // Saved because the analysis overwrites it. If the engine reports 2.0 and the user had
        // entered 1.5, the run uses 1.5; if the user's value was 0, the 2.0 stands; with
        // compensation off it is 0 either way.
        const double chosen_thickness = thickness;
        if (!analyse_automatic(error))
            return 0;
        if (compensation_off())
            thickness = 0.0;
        else if (chosen_thickness > 1e-8)
            thickness = chosen_thickness;
        // The engine was given its thickness before the analysis, so the value settled above has
        // to be passed again before production.
        unfold.SetThickness(thickness);
        return unfold.ProduceFlatPatern(reference_starts[reference_index], reference_ends[reference_index]);
    }

    // The closed start: the arrow and side from the face's normal, the
    // face record with its bend lines, the engine's analysis, and the
    // thickness from the other skin.
    bool start_closed(FACE* face, std::string& error)
    {
        // Relies on the caller having set start_surface and start_point. The direction found here
        // also decides how the bend lines of the record are built.
        const ClosedDirection found = find_closed_direction(face, *start_surface, start_point);
        direction = found.direction;
        has_arrow = true;
        arrow_origin = found.origin;
        arrow_direction = found.arrow;
        closed_face = make_closed_face_record(*start_surface, start_point, direction, closed_settings);
        // The record is of no use without an analysis, so a failure takes it back and
        // GetClosedFace returns null again.
        if (!analyse_closed(error)) {
            closed_face.reset();
            return false;
        }
        // Three outcomes: compensation off forces 0; a lone skin with measuring switched on is
        // measured against the opposite face, and the user is asked for a value when nothing
        // usable is found; in the remaining cases the thickness left by analyse_closed stays.
        if (compensation_off()) {
            thickness = 0.0;
        } else if (unfold.UsesExplicitSides() && calculate_start_thickness()) {
            ENTITY_LIST faces;
            owning_body_faces(face, faces);
            double measured = 0.0;
            if (find_opposite_face_thickness(face, faces, measured) && std::fabs(measured) > 1e-8)
                thickness = measured;
            else
                analysis.thickness_needs_entry = true;
        }
        return true;
    }

    // The engine's closed analysis on fresh output (the engine appends to
    // its output); false with its text. A start face with its other skin
    // gives the thickness.
    bool analyse_closed(std::string& error)
    {
        output = std::make_unique<GeDatabase>();
        pattern = std::make_unique<GeFlatPattern>();
        has_result = false;
        unfold.Prepare(input.get(), output.get(), pattern.get());
        unfold.SetThickness(thickness);
        if (unfold.AnalyseClosed(start_surface, start_point) == 0) {
            error = unfold.GetErrorText();
            if (error.empty())
                error = services::load_string(ids_cannot_start);
            return false;
        }
        // With explicit sides there is no second skin to measure from, so the current thickness is
        // left alone.
        if (!unfold.UsesExplicitSides())
            thickness = unfold.GetThickness();
        return true;
    }

    // The closed run: the side the user chose for a lone skin, the record's
    // bend lines on the start surface, the cut through the start point.
    int produce_closed(std::string& error)
    {
        const double chosen_thickness = thickness;
        // Run again for each run, because the user may have moved the start point since the pick
        // and the engine needs empty output.
        if (!analyse_closed(error))
            return 0;
        if (compensation_off())
            thickness = 0.0;
        if (unfold.UsesExplicitSides()) {
            thickness = chosen_thickness;
            unfold.SetThickness(thickness);
            // The side goes in as a single negative entry: direction 1 becomes -1 and 2 becomes
            // -2. A flip between two runs therefore reaches the engine here.
            unfold.SetPartners({-direction});
        }
        // Handed over at each run, since flipping the side or changing the settings alters the
        // record's lines after the pick.
        if (closed_face != nullptr)
            give_closed_bend_lines(*closed_face, *start_surface, closed_settings);
        // The closed cut goes through this point and not along a reference edge, which is why the
        // two edge ends passed below are default points.
        unfold.SetStartPoint(start_point);
        return unfold.ProduceFlatPatern(GePoint4(), GePoint4());
    }

    // Declared last, so it is destroyed before built_faces, which its callback uses. The callback
    // compares addresses and never reads the ending entity. Capturing this is sound because State
    // lives on the heap and keeps its address.
    entity_lost_listener built_face_lost{[this](const ENTITY* entity) {
        std::erase_if(built_faces, [entity](const FACE* face) { return static_cast<const ENTITY*>(face) == entity; });
    }};
};

UnfoldService::UnfoldService() : state_(std::make_unique<State>())
{
    // Done in the constructor so that the feature classes are registered before a build can create
    // a feature.
    register_feature_classes();
    state_->thickness = unfolder_settings().m_dblUnfoldDefaultThickness;
}

// Defaulted here and not in the header because the unique_ptr needs the complete State type to
// delete it.
UnfoldService::~UnfoldService() = default;

void UnfoldService::SetModelRoot(smpart_manager* root) { state_->root = root; }
void UnfoldService::SetDocumentTitle(const std::string& title) { state_->title = title; }

// Tests the cases in a fixed order: already built, unsupported kind, closed, single-face body,
// automatic. The answer is a copy of the stored analysis, except for a face already built, which
// gets an empty one.
FaceAnalysis UnfoldService::PickFace(FACE* face, const services::ProgressCallback& progress)
{
    State& s = *state_;
    // Checked before Reset, so clicking a finished face leaves the unfold in progress untouched.
    for (FACE* built : s.built_faces)
        if (built == face)
            return FaceAnalysis();
    Reset();
    // This reference stays valid through the later calls to Reset, which assigns a new value to
    // the same object. The fields are wiped, though, so they have to be filled in again after each
    // Reset.
    FaceAnalysis& a = s.analysis;
    if (face == nullptr)
        return a;
    // The conversion and the analysis read the unfold tolerances once, not
    // at every knot span they look up.
    const GeToleranceScope tolerances;
    a.face_kind = GetFaceKind(face);
    a.face_kind_name = GetFaceKindName(a.face_kind);
    const bool flat_spline_test = unfolder_settings().m_blnCheckIfSplineIsSingelCurved;
    // A spline face is tested for single curvature only when the option asks for it; otherwise it
    // is accepted here and problems show up in conversion or analysis.
    if (a.face_kind == face_kind_none || a.face_kind == face_kind_other ||
        (a.face_kind == face_kind_spline && flat_spline_test && !is_face_single_curved(face))) {
        a.message = services::load_string(unfold_string_ids::unsupported_surface);
        return a;
    }

    std::string error;
    bool cancelled = false;
    SPAposition seam;
    const bool closed = find_closed_face_seam(face, seam);
    if (!s.convert_body(face, progress, error, cancelled)) {
        // A cancel leaves the message empty, so the page shows no error for something the user
        // chose to do.
        const std::string message = cancelled ? std::string() : error;
        Reset();
        a.face_kind = GetFaceKind(face);
        a.face_kind_name = GetFaceKindName(a.face_kind);
        a.message = message;
        return a;
    }

    // Tested before the face count, so a body made of one closed skin gets a closed start and not
    // a manual one. If the analysis fails, the pick stays in use with analysed false: the reason
    // can be shown and Run refuses to start.
    if (closed) {
        a.used = true;
        a.structure = UnfoldStructure::closed;
        s.start_point = GePoint4(seam);
        a.analysed = s.start_closed(face, error);
        a.message = a.analysed ? std::string() : error;
        a.thickness = s.thickness;
        return a;
    }
    if (s.input->GetCount() == 1) {
        // A body of one face has nothing to walk automatically: it starts
        // a manual unfold.
        const ManualFaceAnswer manual = AddManualFace(face);
        s.analysis.message = manual.message;
        s.analysis.thickness_needs_entry = manual.thickness_needs_entry;
        return s.analysis;
    }

    // The start face must offer at least one straight edge to lay the pattern on. Arrays of
    // different length could not be paired, so they count as having no edge.
    s.start_surface->GetStraightCurveEnds(s.reference_starts, s.reference_ends,
                                          unfolder_settings().GetSplineCurveTol());
    if (s.reference_starts.GetSize() == 0 || s.reference_starts.GetSize() != s.reference_ends.GetSize()) {
        // Kept aside because Reset clears the analysis that a refers to.
        const int kind = a.face_kind;
        Reset();
        a.face_kind = kind;
        a.face_kind_name = GetFaceKindName(kind);
        a.message = services::load_string(ids_no_start_edge);
        return a;
    }
    // The first edge is the default and must be set before the analysis, which reads the arrays at
    // this index. ChooseReferenceEdge may change it later.
    s.reference_index = 0;
    if (!s.analyse_automatic(error)) {
        // No half-made unfold stays behind: the page shows the reason only.
        const int kind = a.face_kind;
        Reset();
        a.face_kind = kind;
        a.face_kind_name = GetFaceKindName(kind);
        a.message = error;
        return a;
    }
    // Applied after the analysis, which has just stored the engine's own thickness.
    if (compensation_off())
        s.thickness = 0.0;
    a.used = true;
    a.structure = UnfoldStructure::automatic;
    a.analysed = true;
    a.thickness = s.thickness;
    a.reference_edge_count = s.reference_starts.GetSize();
    return a;
}

const FaceAnalysis& UnfoldService::GetAnalysis() const { return state_->analysis; }
FaceAnalysis& UnfoldService::MutableAnalysis() { return state_->analysis; }

// Answers only for an analysed automatic start without a manual session; otherwise both outputs
// are left as they were.
bool UnfoldService::TakeOrderedFaces(std::vector<FACE*>& faces, double& thickness) const
{
    const State& s = *state_;
    if (manual_ || !s.analysis.analysed || s.analysis.structure != UnfoldStructure::automatic || s.input == nullptr)
        return false;
    return s.unfold.GetOrderedFaces(faces, thickness);
}

// Ends the manual session and the current pick. The thickness, part name, counter and list of
// built faces are kept.
void UnfoldService::Reset()
{
    manual_.reset();
    state_->forget();
    state_->analysis = FaceAnalysis();
}

double UnfoldService::GetThickness() const { return state_->thickness; }

void UnfoldService::SetThickness(double thickness)
{
    // NaN, infinite and negative values are ignored and the old thickness stays; 0 is accepted and
    // means no compensation.
    if (std::isfinite(thickness) && thickness >= 0.0)
        state_->thickness = thickness;
}

int UnfoldService::GetReferenceEdgeCount() const
{
    return manual_ ? manual_->ReferenceStarts().GetSize() : state_->reference_starts.GetSize();
}
int UnfoldService::GetReferenceEdgeIndex() const
{
    return manual_ ? manual_->reference_index : state_->reference_index;
}

bool UnfoldService::ChooseReferenceEdge(int index)
{
    if (index < 0 || index >= GetReferenceEdgeCount())
        return false;
    (manual_ ? manual_->reference_index : state_->reference_index) = index;
    // The pattern was laid out from the old edge, so a new run is needed before Build. The
    // analysis need not be repeated here, as an automatic run starts with its own.
    state_->has_result = false;
    return true;
}

bool UnfoldService::GetReferenceEdge(SPAposition& start, SPAposition& end) const
{
    if (manual_) {
        const int i = manual_->reference_index;
        if (i < 0 || i >= manual_->ReferenceStarts().GetSize())
            return false;
        start = manual_->ReferenceStarts()[i].ToPosition();
        end = manual_->ReferenceEnds()[i].ToPosition();
        return true;
    }
    const State& s = *state_;
    if (s.reference_index < 0 || s.reference_index >= s.reference_starts.GetSize())
        return false;
    start = s.reference_starts[s.reference_index].ToPosition();
    end = s.reference_ends[s.reference_index].ToPosition();
    return true;
}

int UnfoldService::GetDirection() const
{
    int kind = 0, direction = 0;
    GePoint4 point;
    GeVector3 vector;
    // Only the direction is wanted; the other values are required by the call and dropped. Without
    // an active step the answer is 0.
    if (manual_)
        return manual_->Set().GetActiveStepInfo(kind, direction, point, vector) ? direction : 0;
    return state_->direction;
}

void UnfoldService::FlipDirection()
{
    if (manual_) {
        FlipManualDirection(*manual_);
        return;
    }
    State& s = *state_;
    if (s.direction == 0)
        return;
    // The side and the arrow are changed together, so the arrow shown keeps matching the side that
    // the next run passes to the engine.
    s.direction = s.direction == 1 ? 2 : 1;
    s.arrow_direction = s.arrow_direction.Negated();
    // The closed face's bend lines are measured from the side worked on.
    if (s.closed_face != nullptr && s.closed_face->SetSide(s.direction, false))
        s.closed_face->UpdateSnapPoints();
}

// True for a closed start on a lone skin, where the engine cannot derive the side of the material
// and the user has to choose it.
bool UnfoldService::NeedsDirection() const
{
    const State& s = *state_;
    return s.analysis.structure == UnfoldStructure::closed && s.analysis.analysed && s.unfold.UsesExplicitSides();
}

// Accepts the point only if a ruling of the start surface can be computed through it. Otherwise it
// returns false with the old start point and its ruling in place.
bool UnfoldService::SetClosedStartPoint(const SPAposition& point)
{
    State& s = *state_;
    if (s.analysis.structure != UnfoldStructure::closed || s.start_surface == nullptr)
        return false;
    if (!s.start_surface->ComputeRulingThroughPoint(GePoint4(point))) {
        // The failed attempt forgot the old ruling.
        s.start_surface->ComputeRulingThroughPoint(s.start_point);
        return false;
    }
    s.start_point = GePoint4(point);
    if (s.closed_face != nullptr)
        s.closed_face->SetConnectionPoint(s.start_point);
    // Only the result is dropped: the next closed run repeats the analysis from the new point.
    s.has_result = false;
    return true;
}

SPAposition UnfoldService::GetClosedStartPoint() const { return state_->start_point.ToPosition(); }

// Gives the ruling last computed on the start surface. The ends go through local points, so start
// and end are unchanged when the answer is false.
bool UnfoldService::GetClosedStartLine(SPAposition& start, SPAposition& end) const
{
    const State& s = *state_;
    GePoint4 a, b;
    if (s.analysis.structure != UnfoldStructure::closed || s.start_surface == nullptr ||
        !s.start_surface->GetComputedRuling(a, b))
        return false;
    start = a.ToPosition();
    end = b.ToPosition();
    return true;
}

GeUnfoldFace* UnfoldService::GetClosedFace() const { return state_->closed_face.get(); }

const ClosedUnfoldSettings& UnfoldService::GetClosedSettings() const { return state_->closed_settings; }

void UnfoldService::SetClosedSettings(const ClosedUnfoldSettings& settings)
{
    State& s = *state_;
    // Stored even when no closed face is picked, so the next closed start builds its record with
    // these settings.
    s.closed_settings = settings;
    if (GeUnfoldFace* record = s.closed_face.get()) {
        // Each setter keeps its own acceptance rule; the last recomputes.
        record->SetShowBendLines(settings.show_bend_lines);
        record->SetQuadrantDivisions(settings.quadrant_points, false);
        record->SetCurvePointCount(settings.curve_points, false);
        record->SetBendLineCount(settings.face_points, false);
        record->SetSnapTypes(settings.snap_types, false);
        record->UpdateSnapPoints();
    }
}

bool UnfoldService::GetDirectionArrow(SPAposition& origin, SPAvector& direction) const
{
    if (manual_)
        return GetManualDirectionArrow(*manual_, origin, direction);
    const State& s = *state_;
    if (!s.has_arrow)
        return false;
    origin = s.arrow_origin.ToPosition();
    direction = SPAvector(s.arrow_direction.x, s.arrow_direction.y, s.arrow_direction.z);
    return true;
}

void UnfoldService::SetPartName(const std::string& name) { state_->part_name = name; }
std::string UnfoldService::GetPartName() const { return state_->part_name; }

// An empty answer means the name can be used. With no model root to ask, a name that is not empty
// is accepted unchecked.
std::string UnfoldService::ValidatePartName() const
{
    if (state_->part_name.empty())
        return services::load_string(ids_invalid_part_name);
    const smpart_manager* root = state_->root != nullptr ? state_->root : get_active_smpart_manager();
    if (root == nullptr || root->is_NewPartName(state_->part_name))
        return {};
    return services::load_string(ids_part_name_taken);
}

std::string UnfoldService::MakeDefaultPartName()
{
    State& s = *state_;
    const std::string base = COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().m_strUnfoldPartNameDefault
                                                          : services::load_string(41690);
    const smpart_manager* root = s.root != nullptr ? s.root : get_active_smpart_manager();
    if (root == nullptr)
        return {};
    // The counter stays on the number found: with base "Plate" and counter 3, a taken "Plate 3"
    // leads to "Plate 4", and asking again gives "Plate 4" until that name is used. An empty
    // string means no free number was found below the limit.
    for (; s.part_counter < 100000; ++s.part_counter) {
        const std::string name = base + " " + std::to_string(s.part_counter);
        if (root->is_NewPartName(name))
            return name;
    }
    return {};
}

// Produces the flat pattern and leaves the model alone. A refusal or cancel before production
// starts keeps an earlier result; once production has started, that result is gone whatever the
// outcome.
services::Result UnfoldService::Run(const services::ProgressCallback& progress)
{
    State& s = *state_;
    if (s.analysis.structure == UnfoldStructure::manual)
        return RunManual(progress);
    const auto started = Clock::now();
    if (!s.analysis.analysed)
        return services::Result::failure(services::load_string(ids_cannot_start));
    if (s.input == nullptr || s.input->GetCount() == 0)
        return services::Result::failure(services::load_string(unfold_string_ids::no_faces));
    if (!ask(progress, "Flat pattern", 0, 1))
        return services::Result::cancelled();
    const GeToleranceScope tolerances;
    std::string error;
    const int produced =
        s.analysis.structure == UnfoldStructure::closed ? s.produce_closed(error) : s.produce_automatic(error);
    // Measured before the outcome is looked at, so a failed run reports its time as well.
    s.run_seconds = seconds_since(started);
    if (produced == 0) {
        // The most specific text wins: the analysis error, then the engine's own text, then a
        // general message.
        std::string message = !error.empty() ? error : s.unfold.GetErrorText();
        if (message.empty())
            message = services::load_string(41525);
        // Replaces the partly filled output with an empty one. has_result is already false,
        // because the analysis inside the run cleared it.
        s.output = std::make_unique<GeDatabase>();
        return services::Result::failure(message);
    }
    if (!ask(progress, "Flat pattern", 1, 1)) {
        s.output = std::make_unique<GeDatabase>();
        return services::Result::cancelled();
    }
    s.has_result = true;
    return services::Result::success();
}

// The manual counterpart of Run: needs a session with at least one step and a finished analysis,
// then produces from the whole set of chosen faces.
services::Result UnfoldService::RunManual(const services::ProgressCallback& progress)
{
    State& s = *state_;
    if (!manual_ || manual_->Set().GetStepCount() == 0)
        return services::Result::failure(services::load_string(unfold_string_ids::no_faces));
    if (!s.analysis.analysed)
        return services::Result::failure(services::load_string(ids_cannot_start));
    if (!ask(progress, "Flat pattern", 0, 1))
        return services::Result::cancelled();
    const auto started = Clock::now();
    // The run converts the faces afresh: the step-by-step previews may have
    // left marks on their own copies.
    s.has_result = false;
    s.output = std::make_unique<GeDatabase>();
    s.pattern = std::make_unique<GeFlatPattern>();
    // Kept local until the run succeeds, so a failed or cancelled run does not overwrite the
    // thickness the user entered.
    const double thickness = compensation_off() ? 0.0 : s.thickness;
    std::string error;
    // The order matters: Produce dereferences s.input, which is only reached when the conversion
    // has succeeded.
    const bool produced = convert_manual_candidates(manual_->Set(), s.input, error) &&
                          manual_->Produce(s.unfold, *s.input, *s.output, *s.pattern, thickness, error);
    s.run_seconds = seconds_since(started);
    if (!produced) {
        // A failed manual run keeps nothing of its result.
        s.unfold.Prepare(nullptr, nullptr, nullptr);
        s.input.reset();
        s.output.reset();
        s.pattern.reset();
        return services::Result::failure(error);
    }
    if (!ask(progress, "Flat pattern", 1, 1)) {
        s.output = std::make_unique<GeDatabase>();
        return services::Result::cancelled();
    }
    s.thickness = thickness;
    s.has_result = true;
    return services::Result::success();
}

// Null unless the last run succeeded. The service keeps ownership, and the next run or Reset ends
// the object.
const GeDatabase* UnfoldService::GetFlatOutput() const { return state_->has_result ? state_->output.get() : nullptr; }

// Needs a successful run and works only on the active document. Success ends the unfold with
// Reset; failure keeps the analysis but asks for a new run.
UnfoldBuildResult UnfoldService::Build(const services::ProgressCallback& progress)
{
    State& s = *state_;
    UnfoldBuildResult result;
    if (!s.has_result) {
        result.result = services::Result::failure(services::load_string(ids_cannot_start));
        return result;
    }
    smpart_manager* active = get_active_smpart_manager();
    smpart_manager* root = s.root != nullptr ? s.root : active;
    if (root == nullptr || root != active) {
        // The undo step goes to the active document's history.
        result.result = services::Result::failure("Error: The part can only be built in the active document.");
        return result;
    }
    const auto started = Clock::now();
    PartBuildInput input;
    input.root = root;
    input.output = s.output.get();
    input.pattern = s.pattern.get();
    input.thickness = s.thickness;
    // A name that is empty or taken does not stop the build: part_name is left empty and the part
    // keeps its generated name.
    const bool named = !s.part_name.empty() && ValidatePartName().empty();
    if (named)
        input.part_name = s.part_name;
    input.comment = comment_from_title(s.title);
    if (const compensation::CMaterialsHolder* materials = compensation::CMaterialsHolder::Instance())
        input.material = materials->GetMaterialName();
    input.progress = progress;

    // The build orders the pattern's loops again, reading the tolerances
    // once rather than at every loop and curve.
    const GeToleranceScope tolerances;
    const UnfoldBuildResult built = BuildPartFromUnfold(input);
    s.build_seconds = seconds_since(started);
    if (!built.result.ok()) {
        // The run's result was used up by the attempt; the analysis stays, so
        // Unfold may be pressed again.
        s.has_result = false;
        result.result = built.result;
        return result;
    }
    // Moves past the number just used, so the next default name does not start with a taken one.
    // Parts with a generated name leave the counter alone.
    if (named)
        ++s.part_counter;
    std::vector<FACE*> faces;
    // Must come before Reset, which detaches the engine from its databases. The faces collected
    // here are the ones later picks refuse.
    s.unfold.CollectOrderedFaces(faces);
    s.built_faces.insert(s.built_faces.end(), faces.begin(), faces.end());
    Reset();
    result = built;
    // Shown last, when the unfold is already cleared and the faces recorded, so nothing is half
    // done while the box is open.
    if (!result.notice.empty())
        services::message_box(result.notice, "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::information);
    return result;
}

UnfoldBuildResult UnfoldService::Unfold(const services::ProgressCallback& progress)
{
    // A failed or cancelled run is passed on as it is, and the build is not tried.
    services::Result run = Run(progress);
    if (!run.ok()) {
        UnfoldBuildResult result;
        result.result = std::move(run);
        return result;
    }
    return Build(progress);
}

void UnfoldService::GetAnalysisFaces(std::vector<FACE*>& reference, std::vector<FACE*>& opposite) const
{
    reference.clear();
    opposite.clear();
    const GeUnfold& engine = state_->unfold;
    const std::vector<int>& order = engine.GetUnfoldOrder();
    for (const GeSurface* surface : engine.GetMarkedSurfaces()) {
        if (surface == nullptr || surface->GetFace() == nullptr)
            continue;
        // Splits the marked surfaces by id: with order {0, 2} and marked ids 0, 1 and 2, faces 0
        // and 2 go to reference and 1 to opposite.
        const bool in_order = std::find(order.begin(), order.end(), surface->m_id) != order.end();
        (in_order ? reference : opposite).push_back(surface->GetFace());
    }
}

const std::vector<FACE*>& UnfoldService::GetBuiltFaces() const { return state_->built_faces; }

// After this the faces of earlier parts can be picked and unfolded again.
void UnfoldService::ForgetBuiltFaces() { state_->built_faces.clear(); }
double UnfoldService::GetLastRunSeconds() const { return state_->run_seconds; }
double UnfoldService::GetLastBuildSeconds() const { return state_->build_seconds; }

}  // namespace unfold_workflow
