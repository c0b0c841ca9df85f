#pragma once

#include "platform/kernel/bridge/occ_bridge.h"

#include <TopoDS_Shape.hxx>

class BODY;

// Test parts built directly in the engine, and the same parts as our bodies.
TopoDS_Shape grid_sheet(int nx, int ny, double cell, double x0, double y0);
TopoDS_Shape plate(double sx, double sy, double t);
TopoDS_Shape pins(int nx, int ny, double pitch, double radius, double height);
TopoDS_Shape plate_with_holes(int nx, int ny);
BODY* to_body(const TopoDS_Shape& s);
TopoDS_Shape to_shape(const BODY* b);
