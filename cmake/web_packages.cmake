# The header-only packages of the browser's build. Emscripten compiles against its own C and
# C++ libraries, so the system's include folder cannot be searched as a whole: a folder of the
# build holds links to the few packages the game uses, and only that folder is searched.
set(WEB_PACKAGE_HEADERS ${CMAKE_BINARY_DIR}/package-headers)
file(MAKE_DIRECTORY ${WEB_PACKAGE_HEADERS})
foreach(package glm nlohmann stb)
  set(found /usr/include/${package})
  if(NOT IS_DIRECTORY ${found})
    message(FATAL_ERROR "the web build needs ${found}; scripts/install-web-deps installs it")
  endif()
  if(NOT EXISTS ${WEB_PACKAGE_HEADERS}/${package})
    file(CREATE_LINK ${found} ${WEB_PACKAGE_HEADERS}/${package} SYMBOLIC)
  endif()
endforeach()

foreach(target glm::glm nlohmann_json::nlohmann_json)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${WEB_PACKAGE_HEADERS})
endforeach()

# Its standard library has coroutines in their early form only, which the compiler still takes.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Exceptions as WebAssembly's own: the save format and the file writes report failures by them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
