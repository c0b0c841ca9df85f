# Writes the layer map that scripts/check-includes reads: one line per
# library target defined under src/, giving its name, its source folder
# (relative to the project root) and the targets it links directly, tab
# separated, the links ';' separated. The check follows the links
# transitively itself, so only direct links are written here.
#
# Called once at the end of the top-level CMakeLists.txt, when every target
# of src/ exists.

include(KorvaneTargets)

function(korvane_write_layer_map file)
  korvane_targets_under("${PROJECT_SOURCE_DIR}/src" targets)
  set(lines "# target\tfolder\tlinks (written by cmake/KorvaneLayerMap.cmake)\n")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${source_dir}")
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    # Only plain target names matter to the check: a private link of a
    # static library shows up as $<LINK_ONLY:name>.
    set(names)
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:([^>]*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND names ${link})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    list(JOIN names ";" joined)
    string(APPEND lines "${target}\t${folder}\t${joined}\n")
  endforeach()
  file(WRITE "${file}" "${lines}")
endfunction()
