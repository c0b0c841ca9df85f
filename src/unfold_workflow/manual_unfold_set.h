#pragma once
// The face set of a manual unfold: the user walks over the faces of a part
// one pick at a time, each pick a face adjoining the walk (or a return to a
// face already walked, to branch from it). The set knows which faces may
// take part (the candidates), which of them adjoin one another along a
// shared straight edge stretch, and keeps one step per pick: the face, how
// it joins the walk, its unfold direction, its kind, a reference point and
// vector for the direction arrow, and a face record chained to the record
// of the step before. The manual run reads the steps to unfold the faces in
// the walked order.
//
// Faces are named by their index in the candidate list. The set owns its
// face records; steps of the same face share the record of its first step.

#include <memory>
#include <vector>

#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_vector3.h"
#include "unfold_workflow/ge_unfold_face.h"

class FACE;
class GeLine;

namespace unfold_workflow {

// How a picked face joins the walk.
enum StepRelation : int {
    step_not_adjoining = -1,   // it adjoins neither the active face nor the walk
    step_start_or_return = 0,  // the walk's first face, or a face walked before
    step_continuation = 1,     // one of the faces adjoining the active face
};

// What the set takes from the sheet that holds it.
struct ManualSetSettings {
    // Only a plane and a circular cylinder adjoin, and only with parallel
    // normals at their contact ("Show all connections" clears it).
    bool add_filter = true;
    double bend_lines_tolerance = 0.01;
    int bend_line_count = 24;
    bool show_bend_lines = false;
    // Faces of parts built from earlier unfolds: never offered again.
    std::vector<FACE*> built_faces;
};

// One step of the walk.
struct ManualStep {
    int face = -1;  // candidate index
    int relation = step_start_or_return;
    int direction = 0;               // 1 or 2; anything else means none
    int kind = 0;                    // UnfoldFaceKind
    GePoint4 point;                  // where the direction arrow stands
    GeVector3 vector;                // the arrow's direction before the unfold direction is applied
    GeUnfoldFace* record = nullptr;  // shared by the steps of one face; owned by the set
};

class GeManualUnfold {
public:
    GeManualUnfold() = default;
    ~GeManualUnfold();
    GeManualUnfold(const GeManualUnfold&) = delete;
    GeManualUnfold& operator=(const GeManualUnfold&) = delete;

    void SetSettings(const ManualSetSettings& settings) { settings_ = settings; }
    const ManualSetSettings& GetSettings() const { return settings_; }

    // Takes the faces that may be unfolded by hand from the list (planes,
    // cones and cylinders, single-curved splines), each once, with their
    // straight edges. Replaces any earlier candidates; the walk must be empty.
    void CollectCandidateFaces(const std::vector<FACE*>& faces);
    const std::vector<FACE*>& GetCandidateFaces() const { return candidates_; }
    int GetCandidateCount() const { return static_cast<int>(candidates_.size()); }
    bool FindCandidate(const FACE* face, int& index) const;
    FACE* GetCandidate(int index) const;
    int GetFaceKind(const FACE* face) const;

    // Converts an ordered face list into steps, each face a continuation of
    // the one before; false when there are no candidates.
    bool BuildFromFaceList(const std::vector<FACE*>& faces);
    // Appends a step for a candidate face; other faces are ignored. The
    // caller decides whether a face that does not adjoin may be stepped to
    // (GetRelation).
    void StepToFace(FACE* face);
    // Removes the face's first step and every later one. A face record that
    // a remaining step still uses stays with that step.
    void CutBackToFace(FACE* face);

    FACE* GetActiveFace() const { return active_face_; }
    int GetActiveIndex() const { return active_index_; }
    int GetStepCount() const { return static_cast<int>(steps_.size()); }
    const ManualStep& GetStep(int index) const { return steps_[static_cast<std::size_t>(index)]; }
    // The run corrects a direction it finds wrong for the developed surface.
    void SetStepDirection(int index, int direction);
    GeUnfoldFace* GetLastFaceRecord() const;

    void GetUsedFaces(std::vector<FACE*>& faces) const { faces = used_faces_; }
    void GetNextFaces(std::vector<FACE*>& faces) const { faces = next_faces_; }
    int GetUsedFaceCount() const { return static_cast<int>(used_faces_.size()); }
    bool IsUsed(const FACE* face) const;
    // The faces the next pick may take: walked faces with unwalked
    // neighbours (to branch from) and the active face's next faces.
    std::vector<FACE*> GetSelectableFaces(bool include_last) const;
    StepRelation GetRelation(const FACE* face) const;

    bool FindActiveStep(int& step, bool include_last) const;
    // Kind, direction, reference point and vector of the active face's first step.
    bool GetActiveStepInfo(int& kind, int& direction, GePoint4& point, GeVector3& vector) const;
    // Writes the direction into every step of the active face.
    void SetActiveDirection(int direction);
    // Re-analyses the records after the active face's, in step order.
    void ReanalyseFollowingRecords();

    // The sheet thickness at the face, measured against the candidates.
    bool CalculateThickness(FACE* face, double& thickness) const;
    // The largest gap found between edges matched as adjoining.
    double GetLargestContactGap() const { return largest_contact_gap_; }
    void SetLargestContactGap(double gap) { largest_contact_gap_ = gap; }

    // The candidates that adjoin the face, in candidate order.
    void FindAdjoiningFaces(const FACE* face, std::vector<FACE*>& faces);
    // The line the previous step's face shares with the active face; null
    // when there is no previous step or no shared stretch.
    std::unique_ptr<GeLine> GetContactLine();

private:
    // One step: its data, its record and the walk's lists.
    void MakeStep(FACE* face, int index, bool from_list);
    GeUnfoldFace* MakeRecord(FACE* face, int direction, GeUnfoldFace* previous);
    void AddActiveToUsed();
    void UpdateNextFaces();
    // Deletes the record unless a remaining step holds it.
    void ReleaseRecord(GeUnfoldFace* record);

    ManualSetSettings settings_;
    std::vector<FACE*> candidates_;
    std::vector<GePointArray> edge_starts_;
    std::vector<GePointArray> edge_ends_;
    FACE* active_face_ = nullptr;
    int active_index_ = -1;
    std::vector<FACE*> used_faces_;
    std::vector<FACE*> next_faces_;
    double largest_contact_gap_ = 0.0;
    std::vector<ManualStep> steps_;
    GePoint4 prev_contact_start_;
    GePoint4 prev_contact_end_;
    GePoint4 active_contact_start_;
    GePoint4 active_contact_end_;
};

}  // namespace unfold_workflow
