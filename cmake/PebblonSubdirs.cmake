# Each area of the project owns its own CMakeLists.txt; these helpers pick up
# whatever areas exist so that adding one never means editing this file.
# A folder with a CMakeLists.txt is added; one without is searched below, so
# that tests/unit/core/store needs no CMakeLists.txt in tests/unit/core.
function(pebblon_add_tree dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  elseif(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    pebblon_add_subdirs(${dir})
  endif()
endfunction()

function(pebblon_add_subdirs parent)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child})
      file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${child})
      pebblon_add_tree(${rel})
    endif()
  endforeach()
endfunction()

# CTest reads this directory's test files before those of the areas below:
# the environment set there holds for listing and running every test.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_CURRENT_LIST_DIR}/PebblonTestEnvironment.cmake)
# The release the programs under test name in their captions, for the
# end-to-end tests (the one version number: project(VERSION)).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/PebblonTestVersion.cmake
  CONTENT "set(ENV{PEBBLON_VERSION} \"@PROJECT_VERSION@\")\n" @ONLY)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_BINARY_DIR}/PebblonTestVersion.cmake)

# A GoogleTest executable registered with CTest.
function(pebblon_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS})
  if(CMAKE_CROSSCOMPILING)
    # One Wine start per program, not one per test case.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()
