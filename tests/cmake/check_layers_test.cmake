# The layer check on a small tree of two layers, "low" and "high" above it: the tree passes while
# every include points down, and fails, naming the file and the include, once one points up; and
# it fails, naming the file, once a layer other than "high" uses a current engine.
# Run as: cmake -DCHECKER=<cmake/check_layers.cmake> -DWORK_DIR=<scratch folder> -P <this file>
cmake_minimum_required(VERSION 3.22)
set(tree ${WORK_DIR}/layer_check_tree)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/src/low/a.h "#pragma once\n#include <vector>\n#include <glm/vec3.hpp>\n#include \"low/b.h\"\n")
file(WRITE ${tree}/src/low/b.h "#pragma once\n")
file(WRITE ${tree}/src/high/c.cpp "#include \"high/c.h\"\n#include \"low/a.h\"\n")
file(WRITE ${tree}/rules.cmake
  "set(LAYER_FOLDERS \"low;high\")\nset(LAYER_REACH_low \"low\")\nset(LAYER_REACH_high \"high;low\")\n"
  "set(CURRENT_ENGINE_FOLDERS \"high\")\n")

function(run_check result_var errors_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DRULES=${tree}/rules.cmake -P ${CHECKER}
    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${errors_var} "${errors}" PARENT_SCOPE)
endfunction()

# The check must fail on `what`, saying `reason` (a regular expression) about it.
function(expect_refusal what reason)
  run_check(result errors)
  if(result EQUAL 0)
    message(FATAL_ERROR "${what} passed the check")
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" " " errors "${errors}")
  if(NOT errors MATCHES "${reason}")
    message(FATAL_ERROR "the refusal of ${what} does not say \"${reason}\":\n${errors}")
  endif()
endfunction()

run_check(result errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "downward includes were refused:\n${errors}")
endif()

file(APPEND ${tree}/src/low/b.h "  #  include \"high/c.h\"\n")
expect_refusal("an upward include" "src/low/b.h includes high/c.h: low may include only low")

# The current engine: allowed in "high", mentioned in a comment anywhere, refused in code of "low".
file(WRITE ${tree}/src/low/b.h "#pragma once\n// not Engine::Current(): the object's own engine\n")
file(APPEND ${tree}/src/high/c.cpp "int Steps() { return Engine::Current().Steps(); }\n")
run_check(result errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a current engine where it is allowed, or in a comment, was refused:\n${errors}")
endif()
foreach(use "Engine::Current()" "Engine::HasCurrent()")
  file(WRITE ${tree}/src/low/b.h "#pragma once\ninline bool Running() { return ${use}; }\n")
  expect_refusal("${use} outside the allowed folders" "src/low/b.h uses Engine::(Has)?Current")
endforeach()
file(REMOVE_RECURSE ${tree})
