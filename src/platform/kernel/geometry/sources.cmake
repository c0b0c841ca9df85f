list(APPEND KERNEL_SOURCES
  geometry/geometry_numerics.cpp
  geometry/bspline_knots.cpp
  geometry/curve.cpp
  geometry/straight.cpp
  geometry/ellipse.cpp
  geometry/bs3_curve.cpp
  geometry/intcurve.cpp
  geometry/surface.cpp
  geometry/plane.cpp
  geometry/cone.cpp
  geometry/sphere.cpp
  geometry/torus.cpp
  geometry/nearest_samples.cpp
  geometry/bs3_surface.cpp
  geometry/spline.cpp
)
