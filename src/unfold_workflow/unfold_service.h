#pragma once
// The unfold workflow without windows: the unfold sheet and the tests drive
// the same object. Picking a face converts its body, recognises the
// structure (closed, automatic or manual) and finds the sheet thickness;
// Run lets the unfold engine produce the flat pattern; Build makes a new
// sheet-metal part from it as one undo step. Every failure comes back as the
// text the user is shown; a failed or cancelled run or build leaves the
// model as it was (no new part, no history event).
//
// The service keeps the Ge model of one unfold from the pick of its start
// face until Reset, a new pick or the end of a build.

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/result.h"
#include "unfold_workflow/closed_start.h"

class FACE;
class GeDatabase;
class smpart;
class smpart_manager;

namespace unfold_workflow {

class GeManualUnfold;
class ManualSession;

// The face kinds of the unfold workflow (the values are stored codes).
enum UnfoldFaceKind : int {
    face_kind_none = 0,
    face_kind_plane = 10,
    face_kind_cylinder = 20,
    face_kind_cone = 40,
    face_kind_elliptical_cylinder = 80,
    face_kind_elliptical_cone = 160,
    face_kind_spline = 320,
    face_kind_other = 640,
};

// What a picked start face begins; the values are the sheet's page numbers.
enum class UnfoldStructure : int { none = 0, automatic = 1, closed = 2, manual = 3 };

// The answer to a face pick.
struct FaceAnalysis {
    bool used = false;  // the pick started an unfold (false: ignored or refused)
    int face_kind = face_kind_none;
    std::string face_kind_name;  // "Plane Surface" ...; empty for kinds without a name
    UnfoldStructure structure = UnfoldStructure::none;
    bool analysed = false;  // the structure was recognised and a run may start
    double thickness = 0.0;
    // A closed start whose thickness could not be calculated: the user must
    // enter it (the sheet says so).
    bool thickness_needs_entry = false;
    int reference_edge_count = 0;
    // The text for the page: the engine's error text of a failed analysis
    // or refused face, empty when all went well.
    std::string message;
};

// A run or build reports its steps ("Analysis", "Flat pattern", "Part")
// through a services::ProgressCallback; answering false cancels, and the
// run or build then changes nothing.

// A build's new part beside its result; the part is null unless the result
// is ok.
struct UnfoldBuildResult {
    services::Result result = services::Result::failure({});
    smpart* part = nullptr;
    // Shown once in a message box when the part was built: why the
    // parametric part the options ask for was not made (or which of its
    // bends stayed plain bends), which plates could not be folded, and what
    // the part's regeneration reported.
    std::string notice;
};

// The answer to a face added to the manual unfold.
struct ManualFaceAnswer {
    bool taken = false;
    // Why the face was not taken; empty when it was, or when it was
    // ignored (a face of a part built before).
    std::string message;
    // The first face's thickness could not be measured: the user must
    // enter it (the sheet says so).
    bool thickness_needs_entry = false;
};

class UnfoldService {
public:
    UnfoldService();
    ~UnfoldService();
    UnfoldService(const UnfoldService&) = delete;
    UnfoldService& operator=(const UnfoldService&) = delete;

    // The model root new parts go to; null (the default) means the active
    // document's root at the time of the build.
    void SetModelRoot(smpart_manager* root);
    // The document's title; the new part's comment is taken from it.
    void SetDocumentTitle(const std::string& title);

    // A face picked as the start face: forgets the current unfold, converts
    // every face of the face's body and recognises the structure. A face of
    // the part built last is ignored (used false, no message).
    FaceAnalysis PickFace(FACE* face, const services::ProgressCallback& progress = {});
    const FaceAnalysis& GetAnalysis() const;
    // Forgets the current unfold (the Ge model, the analysis).
    void Reset();

    // The sheet thickness of the run (found by the analysis; the closed
    // unfold lets the user change it).
    double GetThickness() const;
    void SetThickness(double thickness);

    // Candidate reference edges of the automatic start face; the first is
    // chosen after a pick.
    int GetReferenceEdgeCount() const;
    int GetReferenceEdgeIndex() const;
    bool ChooseReferenceEdge(int index);
    bool GetReferenceEdge(SPAposition& start, SPAposition& end) const;

    // The unfold direction of a closed start (0 none, 1 into the material,
    // 2 out of it) or of the manual unfold's active face (0 none, 1 or 2),
    // and its arrow.
    int GetDirection() const;
    void FlipDirection();
    bool GetDirectionArrow(SPAposition& origin, SPAvector& direction) const;
    // A closed start face without its other skin: the user gives the
    // direction (the side of the sheet) and the thickness.
    bool NeedsDirection() const;

    // The closed start: the point its cut runs through (the seam after the
    // pick, or a snap point the user chose; a point without a ruling of the
    // start face is refused and the old one kept), the face record with its
    // snap points and bend lines (null without a closed start), and the snap
    // settings, which the record follows at once.
    bool SetClosedStartPoint(const SPAposition& point);
    SPAposition GetClosedStartPoint() const;
    // The start face's ruling through the start point, where the cut runs;
    // false without a closed start or without such a ruling.
    bool GetClosedStartLine(SPAposition& start, SPAposition& end) const;
    GeUnfoldFace* GetClosedFace() const;
    const ClosedUnfoldSettings& GetClosedSettings() const;
    void SetClosedSettings(const ClosedUnfoldSettings& settings);

    // The manual unfold: the user adds faces one at a time. The first face
    // starts a new face set (forgetting any other unfold) over the faces of
    // its part. Every later face must adjoin the walk (or be a face walked
    // before, to branch from), and the face it adds to the flat pattern
    // must not lie over the faces developed before: otherwise the answer
    // says why and the set stays as it was.
    ManualFaceAnswer AddManualFace(FACE* face);
    // Removes the face's first step and every later one.
    void RemoveManualFace(FACE* face);
    // Turns a finished automatic analysis into a manual walk of the face
    // order it found, keeping its thickness; false (nothing changed) when
    // there is no such analysis.
    bool ConvertToManual();
    // The face set of the manual unfold; null when none is going on.
    const GeManualUnfold* GetManualSet() const;
    GeManualUnfold* GetManualSet();
    // On: only a plane and a cylinder adjoin ("Show all connections" turns
    // it off). Applies to the next face added.
    void SetManualAddFilter(bool on);
    bool GetManualAddFilter() const { return manual_add_filter_; }

    // The name the new part takes; empty keeps the generated one.
    void SetPartName(const std::string& name);
    std::string GetPartName() const;
    // "" when the name can be used, else "Error: Invalid part name." or
    // "Error: Part name already exists.".
    std::string ValidatePartName() const;
    // The default name ("Pattern 1" ...) with the lowest free number.
    std::string MakeDefaultPartName();

    // Produces the flat pattern of the analysed structure (automatic or
    // closed) or of the manual unfold's walk.
    services::Result Run(const services::ProgressCallback& progress = {});
    // The developed faces of the last successful run; null before one and
    // after the build.
    const GeDatabase* GetFlatOutput() const;
    // Builds the new part from the last successful run, as one undo step,
    // then forgets the unfold. A failed creation rolls the whole build back.
    UnfoldBuildResult Build(const services::ProgressCallback& progress = {});
    // Run, then Build: the Unfold button.
    UnfoldBuildResult Unfold(const services::ProgressCallback& progress = {});

    // The faces the last automatic or closed analysis marked: the faces of
    // its order of development and their opposite faces (the other skin).
    void GetAnalysisFaces(std::vector<FACE*>& reference, std::vector<FACE*>& opposite) const;

    // The faces of the parts built so far (picks on them are ignored).
    const std::vector<FACE*>& GetBuiltFaces() const;
    // The built parts' faces may be picked again: the unfold tool has
    // ended (an undone part leaves its faces to unfold once more).
    void ForgetBuiltFaces();

    // Share of the time of the last Unfold spent in the engine and in the
    // build (seconds), for the benchmark.
    double GetLastRunSeconds() const;
    double GetLastBuildSeconds() const;

private:
    struct State;
    FaceAnalysis& MutableAnalysis();
    // The faces of the analysis' order of development; false without one.
    bool TakeOrderedFaces(std::vector<FACE*>& faces, double& thickness) const;
    // A new face set over the faces of the face's part.
    void StartManualSet(FACE* face);
    services::Result RunManual(const services::ProgressCallback& progress);

    std::unique_ptr<State> state_;
    std::unique_ptr<ManualSession> manual_;
    bool manual_add_filter_ = true;
};

// The face kind of a face; face_kind_none for null.
int GetFaceKind(const FACE* face);
// The display name of a face kind; empty for none and other.
std::string GetFaceKindName(int kind);

}  // namespace unfold_workflow
