list(APPEND KERNEL_SOURCES
  faceter/body_facets.cpp
  faceter/facet_cache.cpp
  faceter/facet_signature.cpp
  faceter/wire_check.cpp
)
