#pragma once
// The features a parametric part is made of besides flats and bends: sketch
// planes with their sketch features, flange bends made on an edge of a
// built flat, and punch features. The unfold build asks for them through
// this interface; a request the implementation cannot serve (a flange bend
// away from a built flat's edge, a punch without its reference vertex) is
// answered "not available" and makes nothing.
// Whatever answers must make its entities inside the caller's transaction,
// so a build that gives up later rolls them back with the rest.

#include <vector>

#include "model/objects/topology_references.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/services/neighbour_slot.h"
#include "unfold_workflow/part_build_state.h"

class ENTITY;
class feature;
class flat_object;
class smpart;

namespace unfold_workflow {

// A flange bend on the attachment edge of a built flat, with the sides the
// bend-side analysis measured.
struct FlangeBendRequest {
    feature* attached_to = nullptr;
    // The plane its construction bend line is drawn on: that of the flat
    // it hangs from. None: no construction bend line.
    ENTITY* sketch_plane = nullptr;
    flat_object* attachment_object = nullptr;
    VERTEX_REFERENCE ref_a;
    VERTEX_REFERENCE ref_b;
    int width_mode = 3;
    double start_offset = 0.0;
    double end_offset = 0.0;
    double width = 0.0;
    double start_side = 0.0;
    double end_side = 0.0;
    double inner_radius = 0.0;
    double angle_degrees = 0.0;
    bool reversed = false;
};

// A sketch feature on a sketch plane, from a profile in the plane's frame.
struct SketchRequest {
    ENTITY* sketch_plane = nullptr;
    bool outer_loop = true;  // false: a cut-out
    VERTEX_REFERENCE ref_a;
    VERTEX_REFERENCE ref_b;
    std::vector<SPAposition> vertices;
    std::vector<SPAposition> mid_points;
    std::vector<SPAposition> centres;
    bool rectangle = false;
    double height = 0.0;
};

// A punch feature of a recognised opening, measured from a reference vertex
// (its measure origin) along the plane's axes by the shape's distances.
struct PunchRequest {
    CutoutShape shape;
    ENTITY* sketch_plane = nullptr;
    VERTEX_REFERENCE reference;
};

class ParametricFeatureCreator {
public:
    virtual ~ParametricFeatureCreator() = default;
    // Both references empty: the part's base sketch plane. A request that
    // cannot be served answers "not available" and makes nothing.
    virtual outcome CreateSketchPlane(smpart* part, const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis,
                                      ENTITY*& plane);
    virtual outcome CreateFlangeBend(smpart* part, const FlangeBendRequest& request, feature*& made);
    virtual outcome CreateSketchFeature(smpart* part, const SketchRequest& request, feature*& made);
    virtual outcome CreatePunchFeature(smpart* part, const PunchRequest& request, feature*& made);
};

// The creator the build asks; the "not available" one unless another was
// installed.
ParametricFeatureCreator& parametric_feature_creator();

// The texts the "not available" creator answers with.
inline constexpr const char* sketch_planes_unavailable = "sketch planes are not available";
inline constexpr const char* flange_bends_unavailable = "flange bends are not available";
inline constexpr const char* sketch_features_unavailable = "sketch features are not available";
inline constexpr const char* punch_features_unavailable = "punch features are not available";

}  // namespace unfold_workflow
