# rl_layer(NAME DIR PUBLIC_DEPS ... PRIVATE_DEPS ... [OWN_TARGET_DIRS SUB...] [SKIP_DIRS SUB...]): one
# static library per layer, built from every source in DIR but those in its subfolders SUB (relative
# to DIR): OWN_TARGET_DIRS are targets of their own, SKIP_DIRS are not built on this platform.
# A layer links only the layers below it, so an include that reaches up fails to build; the include
# walk of tests/layers/check_layers.sh catches the header-only ones.
function(rl_layer name dir)
  cmake_parse_arguments(L "" "" "PUBLIC_DEPS;PRIVATE_DEPS;OWN_TARGET_DIRS;SKIP_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(sub ${L_OWN_TARGET_DIRS} ${L_SKIP_DIRS})
    file(GLOB_RECURSE theirs CONFIGURE_DEPENDS ${dir}/${sub}/*.cpp)
    if(theirs)
      list(REMOVE_ITEM sources ${theirs})
    endif()
  endforeach()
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

# rl_test(NAME DIR DEPS... [SLOW SUITE...]): one GoogleTest binary from every *_test.cpp / *.cpp in
# DIR. Each SLOW suite (a gtest filter such as "WindowTour.*") runs as its own ctest test
# NAME/slow/SUITE labelled "slow", which tools/test.sh --quick and the sanitizer stage leave out;
# one entry each so that ctest -j runs them side by side.
function(rl_test name dir)
  cmake_parse_arguments(T "" "" "SLOW" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main Threads::Threads)
  include(GoogleTest)
  set(environment "RL_BUILD_DIR=${PROJECT_BINARY_DIR}")
  # Every test runs in an empty folder of the build that must stay empty (tests/CMakeLists.txt):
  # a test that writes beside itself, not in a temporary folder of its own, fails the suite.
  if(T_SLOW)
    list(JOIN T_SLOW ":" slow_filter)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${slow_filter}" WORKING_DIRECTORY ${RL_TEST_CWD}
                         PROPERTIES ENVIRONMENT "${environment}" FIXTURES_REQUIRED test_cwd)
    foreach(suite ${T_SLOW})
      string(REGEX REPLACE "[^A-Za-z0-9]+$" "" suite_name "${suite}")
      string(REGEX REPLACE "[^A-Za-z0-9]+" "_" suite_name "${suite_name}")
      add_test(NAME ${name}/slow/${suite_name} COMMAND ${name} --gtest_filter=${suite} WORKING_DIRECTORY ${RL_TEST_CWD})
      set_tests_properties(${name}/slow/${suite_name} PROPERTIES LABELS slow ENVIRONMENT "${environment}"
                           FIXTURES_REQUIRED test_cwd)
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${RL_TEST_CWD}
                         PROPERTIES ENVIRONMENT "${environment}" FIXTURES_REQUIRED test_cwd)
  endif()
endfunction()
