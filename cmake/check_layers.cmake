# Fails when a file of a layer includes a header from a folder of src/ that the layer does not
# link, and when a file outside the folders that start games reaches for a current engine
# (Engine::Current or Engine::HasCurrent, in code or in a header it includes: every header is a
# file of some layer, so a wrapper around them is caught where it is written).
# Run as: cmake -DSOURCE_DIR=<repo> -DRULES=<layer_rules.cmake> -P check_layers.cmake
# RULES sets LAYER_FOLDERS (the layers' folders under src/), for each folder F
# LAYER_REACH_<F as a C identifier> (the folders that F may include), and CURRENT_ENGINE_FOLDERS
# (the folders that may use a current engine).
cmake_minimum_required(VERSION 3.22)
include(${RULES})
set(violations 0)
foreach(folder ${LAYER_FOLDERS})
  string(MAKE_C_IDENTIFIER ${folder} key)
  set(reach ${LAYER_REACH_${key}})
  file(GLOB files ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
      get_filename_component(dir "${path}" DIRECTORY)
      # Only folders of src/ are layers; system and library headers are not checked.
      if(dir AND IS_DIRECTORY ${SOURCE_DIR}/src/${dir} AND NOT dir IN_LIST reach)
        file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
        string(REPLACE ";" ", " allowed "${reach}")
        message(SEND_ERROR "${where} includes ${path}: ${folder} may include only ${allowed}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
    if(NOT folder IN_LIST CURRENT_ENGINE_FOLDERS)
      file(STRINGS ${file} uses REGEX "Engine::(Has)?Current")
      foreach(line ${uses})
        string(REGEX REPLACE "//.*$" "" code "${line}")
        if(code MATCHES "Engine::(Has)?Current")
          file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
          string(REPLACE ";" ", " allowed "${CURRENT_ENGINE_FOLDERS}")
          message(SEND_ERROR "${where} uses ${CMAKE_MATCH_0}: a component reaches its own engine (EngineOf); "
                             "only ${allowed} may use a current engine")
          math(EXPR violations "${violations} + 1")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} file(s) reach a layer that is not below their own, or a current engine")
endif()
