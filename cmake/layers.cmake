# Layers: one static library per folder of src/, each linking only the layers below it.
#
# A layer may include its own folder's headers and those of the layers it links, directly or
# through others. The layer check runs before any layer compiles and fails the build on an
# include of any other folder of src/, so an upward include is caught even when it would link.

# A layer may still be empty while it is being built; an empty unit keeps its library valid.
file(WRITE ${CMAKE_BINARY_DIR}/empty_unit.cpp "// intentionally empty\n")
set(EMPTY_UNIT ${CMAKE_BINARY_DIR}/empty_unit.cpp)

# boltsquad_layer(<target> <folder> [LINKS <layer>...] [EXTERNAL <library>...] [EXCLUDE <regex>]
#                 [OPTIONAL_INCLUDES <folder>...])
# A library of src/<folder>/*.cpp (less the files matching EXCLUDE) on top of the LINKS layers.
# OPTIONAL_INCLUDES names folders of layers that may be left out of a build, whose headers the
# layer includes only where they are built.
function(boltsquad_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 L "" "EXCLUDE" "LINKS;EXTERNAL;OPTIONAL_INCLUDES")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  add_library(${target} STATIC ${sources} ${EMPTY_UNIT})
  target_link_libraries(${target} PUBLIC ${L_LINKS} ${L_EXTERNAL})
  add_dependencies(${target} boltsquad_layer_check)
  set(reach ${folder})
  foreach(below ${L_LINKS})
    get_property(below_reach GLOBAL PROPERTY BOLTSQUAD_REACH_${below})
    if(NOT below_reach)
      message(FATAL_ERROR "layer ${target} links ${below}, which is not a layer defined before it")
    endif()
    list(APPEND reach ${below_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY BOLTSQUAD_REACH_${target} ${reach})
  list(APPEND reach ${L_OPTIONAL_INCLUDES})
  list(REMOVE_DUPLICATES reach)
  string(MAKE_C_IDENTIFIER ${folder} key)
  set_property(GLOBAL PROPERTY BOLTSQUAD_FOLDER_REACH_${key} ${reach})
  set_property(GLOBAL APPEND PROPERTY BOLTSQUAD_LAYER_FOLDERS ${folder})
endfunction()

# boltsquad_layer_group(<target> <layer>...): one name for several layers, reaching all of them.
function(boltsquad_layer_group target)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${ARGN})
  set(reach)
  foreach(member ${ARGN})
    get_property(member_reach GLOBAL PROPERTY BOLTSQUAD_REACH_${member})
    list(APPEND reach ${member_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY BOLTSQUAD_REACH_${target} ${reach})
endfunction()

# Call once, after the last layer: writes the rules and adds the check that every layer waits for.
# Only the app and the window, which start games, may use a current engine; everything else
# reaches the engine of its own object.
function(boltsquad_layer_check)
  get_property(folders GLOBAL PROPERTY BOLTSQUAD_LAYER_FOLDERS)
  set(rules "set(LAYER_FOLDERS \"${folders}\")\nset(CURRENT_ENGINE_FOLDERS \"app;backend\")\n")
  set(files)
  foreach(folder ${folders})
    string(MAKE_C_IDENTIFIER ${folder} key)
    get_property(reach GLOBAL PROPERTY BOLTSQUAD_FOLDER_REACH_${key})
    string(APPEND rules "set(LAYER_REACH_${key} \"${reach}\")\n")
    file(GLOB folder_files CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${folder}/*.h ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND files ${folder_files})
  endforeach()
  set(rules_file ${CMAKE_BINARY_DIR}/layer_rules.cmake)
  file(CONFIGURE OUTPUT ${rules_file} CONTENT "${rules}" @ONLY)
  set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DRULES=${rules_file}
      -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${rules_file} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that each layer includes only the layers below it"
    VERBATIM)
  add_custom_target(boltsquad_layer_check DEPENDS ${stamp})
endfunction()
