# Installs the build into a scratch prefix and plays the installed game from another folder: it
# finds its assets under ../share/boltsquad/assets beside itself, and without them it stops at
# start with one error.
# Run as: cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch folder> -P <this file>
cmake_minimum_required(VERSION 3.22)
set(prefix ${WORK_DIR}/install_test/prefix)
set(elsewhere ${WORK_DIR}/install_test/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR}/install_test)
file(MAKE_DIRECTORY ${elsewhere})
unset(ENV{BOLTSQUAD_ASSETS})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${errors}")
endif()
foreach(file bin/boltsquad share/boltsquad/assets/LevelConfig.json share/boltsquad/assets/fonts/DejaVuSans-Bold.ttf
    share/applications/boltsquad.desktop share/metainfo/io.github.boltsquad.Boltsquad.metainfo.xml
    share/man/man6/boltsquad.6)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

# The desktop's own checks of the installed entry and metadata; validate-tree also finds the
# entry that the metadata names as its launchable.
foreach(validate "desktop-file-validate;${prefix}/share/applications/boltsquad.desktop"
    "appstreamcli;validate-tree;--no-net;${prefix}")
  execute_process(COMMAND ${validate} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    list(JOIN validate " " command)
    message(FATAL_ERROR "${command} failed (status ${result}; scripts/install-deps installs the tool):\n${out}${err}")
  endif()
endforeach()

function(play result_var output_var)
  execute_process(COMMAND ${prefix}/bin/boltsquad --headless --frames 10 --data-dir ${elsewhere}/data
    WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

play(result output)
if(NOT result EQUAL 0 OR NOT output MATCHES "10 frames" OR output MATCHES "no resource|LevelConfig")
  message(FATAL_ERROR "the installed game did not play cleanly (status ${result}):\n${output}")
endif()

file(RENAME ${prefix}/share/boltsquad/assets ${prefix}/share/boltsquad/moved)
play(result output)
string(REGEX MATCHALL "boltsquad: no asset folder" errors "${output}")
list(LENGTH errors count)
if(result EQUAL 0 OR NOT count EQUAL 1 OR output MATCHES "frames")
  message(FATAL_ERROR "without its assets the game must stop with one error (status ${result}):\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR}/install_test)
