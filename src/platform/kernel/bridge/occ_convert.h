#pragma once

// The kernel's values in the engine's (OpenCASCADE) terms and back: points,
// vectors, frames, transforms, shapes and the engine's error reports. The
// one place for these conversions; included only by kernel .cpp files, so
// no engine type reaches a header of the layer.

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

#include <Message_Report.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <memory>
#include <string>

inline gp_Pnt occ_point(const SPAposition& p) { return gp_Pnt(p.x(), p.y(), p.z()); }
inline gp_Vec occ_vector(const SPAvector& v) { return gp_Vec(v.x(), v.y(), v.z()); }
inline gp_Dir occ_direction(const SPAvector& v) { return gp_Dir(v.x(), v.y(), v.z()); }

inline SPAposition kernel_position(const gp_Pnt& p) { return SPAposition(p.X(), p.Y(), p.Z()); }
inline SPAvector kernel_vector(const gp_Vec& v) { return SPAvector(v.X(), v.Y(), v.Z()); }
inline SPAvector kernel_vector(const gp_Dir& d) { return SPAvector(d.X(), d.Y(), d.Z()); }
inline SPAunit_vector kernel_direction(const gp_Dir& d) { return SPAunit_vector(d.X(), d.Y(), d.Z()); }

// A frame at origin with z along axis and x along the part of x_hint
// perpendicular to it (any perpendicular when x_hint runs along the axis).
gp_Ax3 occ_frame(const SPAposition& origin, const SPAvector& axis, const SPAvector& x_hint);

// The transform as the engine's. Ours maps row vectors (p * M), the
// engine's columns (A p); scaling is folded into the matrix.
gp_Trsf occ_transform(const SPAtransf& t);

// The engine shape an occ_shape, engine_shape or engine_history holds, and
// a shape held that way.
const TopoDS_Shape& occ_native(const occ_shape& s);
const TopoDS_Shape& occ_native(const std::shared_ptr<const void>& held);
std::shared_ptr<const void> occ_hold(const TopoDS_Shape& s);

// The errors of an engine report in the kernel's words, one sentence per
// kind of error ("the engine gave no reason" when it holds none). The
// engine's own alert names never reach a user.
std::string engine_errors_in_words(const Handle(Message_Report) & report);
