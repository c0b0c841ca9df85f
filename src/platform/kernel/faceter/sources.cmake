list(APPEND KERNEL_SOURCES
  faceter/body_facets.cpp
  faceter/chord_refinement.cpp
  faceter/engine_memory.cpp
  faceter/facet_cache.cpp
  faceter/facet_signature.cpp
  faceter/hole_insertion.cpp
  faceter/hole_patches.cpp
  faceter/mesh_cavity.cpp
  faceter/region_triangulation.cpp
  faceter/wire_check.cpp
)
