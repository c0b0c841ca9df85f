#pragma once
// What each kind of cone or cylinder face does in a development: its case
// values, the stages that turn one curve of the face into flat lines, and
// the completion that makes one flat face of the developed lines after each
// pass. The driver walks the face's loops and calls these.

#include "unfold/conical/conical_develop_state.h"

class GeArc;
class GeCircle;
class GeEllipse;

// How a loop completion ended.
enum class CompletionResult {
    go_on,        // the pass is complete
    query_found,  // a query has its answer: the call ends without a surface
    failed,       // the development cannot go on (state.error says why)
};

class ConicalCase {
public:
    virtual ~ConicalCase() = default;

    // The state code of the flat result.
    virtual int StateCode() const = 0;
    // The developed length, the start angle and what else the case needs
    // before pass 1; false, with state.error, when the face cannot be developed.
    virtual bool Prepare(ConicalDevelopState& state) = 0;
    // A straight piece of the face, or a chord of a divided curve.
    virtual void DevelopSegment(const GePoint4& p1, const GePoint4& p2, ConicalDevelopState& state, bool chord,
                                int curve_number) = 0;
    // True when the case developed the arc as a whole; false: the driver
    // divides it into chords. centre_distance: of the arc's centre from the axis.
    virtual bool DevelopArc(const GeArc& arc, double centre_distance, ConicalDevelopState& state) = 0;
    // A full circle of the face's boundary.
    virtual void DevelopCircle(const GeCircle& circle, ConicalDevelopState& state) = 0;
    // A circular face: a full circle of its boundary closes it around the
    // axis, and a divided ellipse or closed spline that crosses the cut gets
    // an extra point on it.
    virtual bool IsCircular() const = 0;
    // True when the case developed the ellipse as a whole; false: the driver
    // divides it into chords.
    virtual bool DevelopEllipse(const GeEllipse&, ConicalDevelopState&) { return false; }
    // True when full circles are divided into chords like arcs.
    virtual bool DividesCircles() const { return false; }
    // Runs once per pass after every curve is developed.
    virtual CompletionResult CompleteLoop(ConicalDevelopState& state) = 0;
};
