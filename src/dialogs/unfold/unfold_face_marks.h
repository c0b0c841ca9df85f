#pragma once
// The colours the unfold sheet gives faces in the views: the faces of an
// automatic or closed analysis (reference side and opposite side), the
// faces of a manual walk (walked, current, next), the faces a build has
// unfolded, and the direction arrow. Each is a material of the Unfolder
// options pushed onto a display object: the analysis and walk colours and
// the arrow's carry the options' unfold tag, the unfolded faces' colour the
// unfolded tag, so that one removal per tag gives a face its own look back.
// Only display objects change: the model, its history and its saved files
// never see a colour. Faces without a display object are passed over.

#include <vector>

class BODY;
class ENTITY;
class FACE;

namespace unfold_workflow {
class GeManualUnfold;
}

namespace dialogs {

enum class UnfoldFaceMark {
    reference,  // a face of the analysis' order
    opposite,   // the other skin of such a face
    walked,     // a face of the manual walk
    current,    // the walk's active face
    next,       // a face that may follow the active face
};

struct MarkedFace {
    FACE* face = nullptr;
    UnfoldFaceMark mark = UnfoldFaceMark::reference;
};

// The marks of a manual walk: each walked face, the active face as current
// (unless the walk is over: nothing may follow and its last step has no
// direction), then the faces that may follow. A face takes the last mark
// given to it.
std::vector<MarkedFace> manual_walk_marks(const unfold_workflow::GeManualUnfold& set);

// The marks of an analysis: its order's faces and their opposite faces.
std::vector<MarkedFace> analysis_marks(const std::vector<FACE*>& reference, const std::vector<FACE*>& opposite);

// The analysis or walk colours in force: showing new ones takes the old
// ones off first.
class UnfoldFaceMarks {
public:
    UnfoldFaceMarks() = default;
    UnfoldFaceMarks(const UnfoldFaceMarks&) = delete;
    UnfoldFaceMarks& operator=(const UnfoldFaceMarks&) = delete;

    void Show(const std::vector<MarkedFace>& faces);
    void Clear();
    // The faces that carry a colour now.
    const std::vector<ENTITY*>& MarkedFaces() const { return marked_; }

private:
    std::vector<ENTITY*> marked_;
};

// The unfolded faces' colour: every face whose mark is 0 and that has a
// display object takes the unfolded material and the mark 1.
void highlight_unfolded_faces(const std::vector<FACE*>& faces, std::vector<unsigned char>& marks);
// Takes the unfolded colour off every marked face (marks back to 0).
void restore_unfolded_faces(const std::vector<FACE*>& faces, std::vector<unsigned char>& marks);

// The direction arrow's colour: the plus-direction material while the
// direction is 1 or 2. marked tells whether the arrow's display object
// carries it (the call keeps it true to what it did).
void mark_direction_arrow(BODY* arrow, int direction, bool& marked);

}  // namespace dialogs
