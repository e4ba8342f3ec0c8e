# Fails when a file of an engine layer includes a header of a layer above
# its own. Every layer's library has the source root as its include folder,
# so the compiler alone would let engine/core include engine/gui; this check
# makes the order of the layers a rule.
#
#   cmake -DROOT=<source root> -P cmake/check_engine_layers.cmake
#
# The layers, lowest first. A backend may use the backends listed before it
# (the SDL one draws offscreen into the headless null driver; the browser
# one shares the SDL code).
set(LAYERS core servers scene gui main backend/headless backend/sdl backend/web)

if(NOT ROOT)
  message(FATAL_ERROR "check_engine_layers: give the source root with -DROOT=<folder>")
endif()

# The index of the layer a path under engine/ belongs to, -1 for none.
function(layer_of path out)
  set(found -1)
  set(index 0)
  foreach(layer IN LISTS LAYERS)
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${layer}/")
      set(found ${index})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}/engine" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp")
set(problems "")
foreach(source IN LISTS sources)
  layer_of("${source}" own)
  if(own LESS 0)
    string(APPEND problems "\n  engine/${source} is in no layer")
    continue()
  endif()
  list(GET LAYERS ${own} ownName)
  file(STRINGS "${ROOT}/engine/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"engine/([^\"]*)\".*" "\\1" included "${line}")
    layer_of("${included}" theirs)
    if(theirs LESS 0)
      string(APPEND problems "\n  engine/${source} includes engine/${included}, which is in no layer")
    elseif(theirs GREATER own)
      list(GET LAYERS ${theirs} theirName)
      string(APPEND problems
             "\n  engine/${source} (${ownName}) includes engine/${included} of the higher layer ${theirName}")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Engine layers include only their own and lower layers (${LAYERS}):${problems}")
endif()
message(STATUS "Engine layers include only their own and lower layers")
