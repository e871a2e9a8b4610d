# The game for the browser (included from src/CMakeLists.txt under emscripten): one static program
# with the window front end linked in, no modules. tools/web.sh copies its three files and the page
# (app/web/site) into the site folder.
file(GLOB_RECURSE window_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/window/*.cpp)
add_library(app_window STATIC ${window_sources})
target_include_directories(app_window PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(app_window PUBLIC app_core rl_options SDL2::SDL2 PkgConfig::IMGUI glm::glm
                      nlohmann_json::nlohmann_json)

file(GLOB web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(ridgeline ${web_sources})
target_link_libraries(ridgeline PRIVATE app_window)
set_target_properties(ridgeline PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR} SUFFIX ".js")

# What the game reads at run time, packed into ridgeline.data: the levels, and the text's font at
# the path the window looks for it.
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_pre_js ${PROJECT_SOURCE_DIR}/src/app/web/pre.js)
target_link_options(ridgeline PRIVATE
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_font}@${web_font}"
  "SHELL:--pre-js ${web_pre_js}"
  -lidbfs.js
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString,allocateUTF8]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  # SDL's sound code calls dynCall, which this emscripten leaves out unless asked (in a file: a
  # dollar sign does not survive the build tool and the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/src/app/web/library_functions.json
  -fexceptions -mtail-call)
set_property(TARGET ridgeline APPEND PROPERTY LINK_DEPENDS ${web_pre_js} ${PROJECT_SOURCE_DIR}/assets)
