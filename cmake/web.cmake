# The browser's build: the shared renderer with the web platform layer (backend/web_*.cpp and
# backend/web/), the scripted-play runner and the page's entry (app/web_main.cpp), linked by
# emscripten into BOLTSQUAD_WEB_OUTPUT (build/web/): index.html, boltsquad.js, boltsquad.wasm and
# boltsquad.data, the assets and the example scripts packed for the page's file system.
set(BOLTSQUAD_WEB_OUTPUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Folder of the page and its files")

# The desktop's window, mixer and controller, the screenshots written to files and the art
# tool's hidden window.
boltsquad_layer(boltsquad_backend backend LINKS boltsquad_engine
  EXCLUDE "/(window|window_loop|event_mapper|audio_mixer|game_controller|screenshot|offscreen_render)\\.cpp$")
# The command line and the tools that need it, the processes, the signals or the terminal.
boltsquad_layer(boltsquad_applib app LINKS boltsquad_content boltsquad_backend
  EXCLUDE "/(main|web_main|app|art_tool|man_page|play_checker|quit_signals|simulate(_policy|_report)?)\\.cpp$")
boltsquad_layer_check()

add_executable(boltsquad_web src/app/web_main.cpp)
target_link_libraries(boltsquad_web PRIVATE boltsquad_applib)
set_target_properties(boltsquad_web PROPERTIES OUTPUT_NAME boltsquad SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${BOLTSQUAD_WEB_OUTPUT})
set(web_library ${CMAKE_SOURCE_DIR}/src/backend/web/library.js)
file(GLOB_RECURSE web_packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/docs/scripts/*)
target_link_options(boltsquad_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  --js-library ${web_library}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/docs/scripts@/docs/scripts")
set_target_properties(boltsquad_web PROPERTIES LINK_DEPENDS "${web_library};${web_packed}")

add_custom_command(TARGET boltsquad_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/src/backend/web/index.html
    ${BOLTSQUAD_WEB_OUTPUT}/index.html
  VERBATIM)
