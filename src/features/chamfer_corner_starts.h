#pragma once

// Each chamfer corner's cut, and its preview, stops one precision unit short
// of a corner of its feature still to come (corner_chamfer.h): a corner asks
// whether a later corner of its feature, on the same flat, starts its edge A
// at the far end of each of its own edges. Walking the later corners for
// each question makes N corners cost N². Inside a ChamferCornerStartsScope
// the corners of each feature asked about are filed once, at its first
// question, by where their edge A starts, in cells of a fixed size; later
// questions look only in the cells about the point.
//
// The answers are the walk's while the corners' starts, flats and order
// stay as they were at the first question: a scope suits a stretch that
// only reads them (showing the corners, placing their dimensions). A corner
// the index does not hold is asked by the walk.

class ATTRIB_CHAMFERDATA;
class SPAposition;

class ChamferCornerStartsScope {
public:
    // Scopes nest: an inner scope shares the outer one's index.
    ChamferCornerStartsScope();
    ~ChamferCornerStartsScope();
    ChamferCornerStartsScope(const ChamferCornerStartsScope&) = delete;
    ChamferCornerStartsScope& operator=(const ChamferCornerStartsScope&) = delete;

private:
    bool outermost_ = false;
};

// Whether a corner after this one in its feature's list, on the same flat,
// starts its edge A at the position (within the kernel's resolution).
bool later_chamfer_corner_starts_at(const ATTRIB_CHAMFERDATA* corner, const SPAposition& at);
