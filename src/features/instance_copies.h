#pragma once

// The copy machinery of the features that repeat other features' geometry
// (duplicates, circular and rectangular arrays). Each kind works out its own
// instance transforms; everything else is the same for all of them and lives
// here: copying the source objects' flat bodies under each transform, taking
// the copies of holes out of the earlier plates in one cut, copying the bend
// lines, and copying the 3D bodies.

#include "model/framework/regen_status.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_transf.h"

#include <vector>

class BODY;
class ENTITY_LIST;
class SPAvector;
class bend_line;
class flat_object;
class reference_feature;

namespace instance_copies {

// No kind makes more copies of a source than this: the counts that lay the
// instances out come from files and panels, and each instance costs a body
// per source object.
inline constexpr long long largest_instance_count = 10000;
inline constexpr double degrees_to_radians = 0.017453292519943295;

// The first of the objects when it is a flat object; null otherwise.
flat_object* first_flat_object(const ENTITY_LIST& objects);
// v made of length one; the fallback for a vector too short to have a
// direction.
SPAvector unit_or(const SPAvector& v, const SPAvector& fallback);

// What becomes of the copies of holes (source objects whose Operation is
// clear): a pattern cuts them out of the earlier plates; a duplicate leaves
// them out and copies only their bend lines.
enum class Holes { cut, left_out };

// The flat stage after the base class's: for each source object and each
// transform, a copy of its 2D body. Plates' copies become the owner's 2D
// results; holes' copies are united into one cut body, which is subtracted
// from the plates of the features before the first source object's feature
// while the mapping attributes know a cut is running; the cut body goes on
// every path. A hole's punch that keeps its outline's material (asked
// through pattern_source_frames.h) lays copies of its own 2D bodies with
// every cut copy. Each bend line of a source object is copied per transform.
// Missing input without source objects; geometry failed on a failed copy or
// cut (what was added so far stays until the next flat stage).
regen_status copy_flat(reference_feature& owner, const std::vector<SPAtransf>& instances,
                       Holes holes = Holes::cut);

// The alignment stage: each source feature's 3D bodies (collect_Bodies3D)
// copied under every transform into the owner's 3D results.
regen_status copy_solid(reference_feature& owner, const std::vector<SPAtransf>& instances);

// The subtraction that takes the cut body out of each plate (the kernel's
// api_subtract unless replaced). Tests put in one that fails, to see that a
// failed cut lowers the mapping flag and deletes its bodies on every path.
// Answers the one it replaces; nullptr puts the kernel's back.
using Subtraction = outcome (*)(BODY* tool, BODY* blank);
Subtraction replace_subtraction(Subtraction subtraction);

// A copy of the bend line moved by t, in the owner's chain, linked both ways
// with its source (the source's copy link names the latest copy).
bend_line* copy_bend_line(reference_feature& owner, bend_line* source, const SPAtransf& t);

}  // namespace instance_copies
