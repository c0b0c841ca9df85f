#pragma once

// The kernel's values in the engine's (OpenCASCADE) terms and back: points,
// vectors, frames, transforms, shapes and the engine's error reports. The
// one place for these conversions; included only by kernel .cpp files, so
// no engine type reaches a header of the layer.

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

#include <memory>
#include <string>

// The engine's types are only named here; each .cpp that calls these
// includes the engine headers it works with, so no engine header is pulled
// in through this one.
class Message_Report;
class TopoDS_Shape;
class gp_Ax3;
class gp_Dir;
class gp_Pnt;
class gp_Trsf;
class gp_Vec;
namespace opencascade {
template <class T>
class handle;
}

gp_Pnt occ_point(const SPAposition& p);
gp_Vec occ_vector(const SPAvector& v);
gp_Dir occ_direction(const SPAvector& v);

SPAposition kernel_position(const gp_Pnt& p);
SPAvector kernel_vector(const gp_Vec& v);
SPAvector kernel_vector(const gp_Dir& d);
SPAunit_vector kernel_direction(const gp_Dir& d);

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

// The shape's faces, edges or vertices as the engine's indexed maps number
// them (TopExp::MapShapes, from 1): how many, the number of one (0 when it
// is none of them) and the one of a number. The maps are made on first use
// and kept with the shape (occ_shape::sub_shape_maps).
enum class occ_sub_kind { face, edge, vertex };
int occ_sub_count(const occ_shape& s, occ_sub_kind kind);
int occ_sub_index(const occ_shape& s, occ_sub_kind kind, const TopoDS_Shape& sub);
const TopoDS_Shape& occ_sub_shape(const occ_shape& s, occ_sub_kind kind, int i);

// The errors of an engine report in the kernel's words, one sentence per
// kind of error ("the engine gave no reason" when it holds none). The
// engine's own alert names never reach a user.
// Refuses what the kernel and the engine cannot carry over to each other,
// naming it. Never returns.
[[noreturn]] void cannot_convert(const std::string& what);

std::string engine_errors_in_words(const opencascade::handle<Message_Report>& report);
