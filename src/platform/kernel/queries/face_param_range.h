#pragma once

// How much of its spline surface's parameter box a face covers.

class FACE;

struct FaceParamRange {
    double u_start = 0.0;
    double u_end = 0.0;
    double u_length = 0.0;
    double v_start = 0.0;
    double v_end = 0.0;
    double v_length = 0.0;
};

// The u and v stretch the face's boundary covers, found from 12 divisions
// of each edge. In a direction where the surface closes, samples on the
// seam do not count; edges along the seam are sampled finer (36) to tell
// whether the face reaches the seam at the low or the high end, which then
// bounds the range. A direction without samples off the seam keeps the
// surface's whole range, as does a face whose edges cannot be listed.
// False (range untouched) for a face that is not on a spline.
bool get_spline_face_param_range(FACE* face, FaceParamRange& range);
