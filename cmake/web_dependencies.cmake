# The browser build's libraries: built for WebAssembly by tools/web.sh from Debian's source
# packages into RL_WEB_DEPS. They take the names the desktop build's packages give, so the layers
# link them the same way.
set(RL_WEB_DEPS "$ENV{RL_WEB_DEPS}" CACHE PATH "Prefix of the libraries built for the browser (tools/web.sh)")
if(NOT EXISTS "${RL_WEB_DEPS}/.built")
  message(FATAL_ERROR "No libraries built for the browser in '${RL_WEB_DEPS}': run tools/web.sh")
endif()
set(web_include "${RL_WEB_DEPS}/include")
set(web_lib "${RL_WEB_DEPS}/lib")

function(rl_web_library name)
  cmake_parse_arguments(W "" "" "INCLUDE;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDE})
  target_link_libraries(${name} INTERFACE ${W_LIBS})
  target_compile_options(${name} INTERFACE ${W_OPTIONS})
endfunction()

# No threads in the browser build: the game's work stays on the main thread.
rl_web_library(Threads::Threads)
rl_web_library(SQLite::SQLite3 INCLUDE ${web_include} LIBS ${web_lib}/libsqlite3.a)
rl_web_library(glm::glm INCLUDE ${web_include})
rl_web_library(nlohmann_json::nlohmann_json INCLUDE ${web_include})
rl_web_library(PkgConfig::BULLET INCLUDE ${web_include}/bullet
               LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
rl_web_library(SDL2::SDL2 INCLUDE ${web_include}/SDL2 LIBS ${web_lib}/libSDL2.a)
rl_web_library(PkgConfig::IMGUI INCLUDE ${web_include} ${web_include}/stb LIBS ${web_lib}/libimgui.a ${web_lib}/libstb.a
               OPTIONS -DIMGUI_IMPL_OPENGL_ES3)
# WebGL 2 is OpenGL ES 3.0: emscripten's own GL library.
rl_web_library(OpenGL::GL)
