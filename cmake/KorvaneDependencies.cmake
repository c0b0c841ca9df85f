# OpenCASCADE and Qt are found once here and exposed as interface targets whose
# include folders are SYSTEM, so their headers never raise warnings in our build.

find_package(OpenCASCADE REQUIRED CONFIG)
add_library(korvane_occt INTERFACE)
target_include_directories(korvane_occt SYSTEM INTERFACE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(korvane_occt INTERFACE
  TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep TKGeomAlgo TKTopAlgo
  TKPrim TKBO TKBool TKShHealing TKFillet TKOffset TKHLR TKMesh)

# Data exchange is only needed by the translator program.
add_library(korvane_occt_exchange INTERFACE)
target_link_libraries(korvane_occt_exchange INTERFACE korvane_occt
  TKXSBase TKSTEP TKSTEPBase TKSTEPAttr TKSTEP209 TKIGES TKXDESTEP TKXDEIGES
  TKLCAF TKXCAF TKCAF TKCDF)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets)
# Qt's imported targets already mark their include folders as system headers.
