# rl_layer(NAME DIR PUBLIC_DEPS ... PRIVATE_DEPS ... [EXCLUDE REGEX]): one static library per layer, built
# from every source in DIR but those matching EXCLUDE (code that lives in a module).
# A layer links only the layers below it, so an include that reaches up fails to build.
function(rl_layer name dir)
  cmake_parse_arguments(L "" "EXCLUDE" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  # The engine's base folder is a layer of its own below the engine.
  if(NOT name STREQUAL "engine_base")
    list(FILTER sources EXCLUDE REGEX "/platform/engine/base/")
  endif()
  if(NOT sources)
    # A layer that has no code yet still exists, so the layers above can name it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE rl_options ${L_PUBLIC_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC rl_options ${L_PUBLIC_DEPS} PRIVATE ${L_PRIVATE_DEPS})
endfunction()

# rl_test(NAME DIR DEPS...): one GoogleTest binary from every *_test.cpp / *.cpp in DIR.
function(rl_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main Threads::Threads)
  include(GoogleTest)
  # Every test runs in an empty folder of the build that must stay empty (tests/CMakeLists.txt):
  # a test that writes beside itself, not in a temporary folder of its own, fails the suite.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${RL_TEST_CWD}
                       PROPERTIES ENVIRONMENT "RL_BUILD_DIR=${PROJECT_BINARY_DIR}" FIXTURES_REQUIRED test_cwd)
endfunction()
