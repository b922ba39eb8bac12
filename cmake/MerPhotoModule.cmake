# The sources of a folder and its subfolders, except the subfolders listed in
# EXCLUDE (those are libraries of their own). Picked up from the tree, so
# adding or moving a file never means editing a list.
function(merphoto_sources out dir)
  cmake_parse_arguments(S "" "" "EXCLUDE;PATTERNS" ${ARGN})
  set(globs)
  foreach(pattern ${S_PATTERNS})
    list(APPEND globs ${dir}/${pattern})
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
  foreach(sub ${S_EXCLUDE})
    list(FILTER found EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One static library per folder of src/. DEPS are the libraries its headers
# include, passed on to whoever links it; PRIVATE ones only its sources use,
# so their compile flags and definitions stay with this library.
function(merphoto_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS;PRIVATE;EXCLUDE" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${name})
  endif()
  merphoto_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/${M_DIR}
                   EXCLUDE ${M_EXCLUDE} PATTERNS *.cpp *.h *.qrc)
  set(target merphoto_${name})
  add_library(${target} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS MERPHOTO_VERSION="${PROJECT_VERSION}")
endfunction()

# One GoogleTest executable per folder of tests/, run by CTest without a display.
# DIR names the folder when it is not the library's name; EXCLUDE, as for
# the libraries, leaves out subfolders that are test folders of their own.
function(merphoto_tests name)
  cmake_parse_arguments(T "" "MAIN;DIR" "DEPS;EXCLUDE" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${name})
  endif()
  merphoto_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR} EXCLUDE ${T_EXCLUDE} PATTERNS *.cpp *.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE merphoto_${name} ${T_MAIN} ${T_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE MERPHOTO_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${target}_TESTS)
  # Discovery hands a property's list on as separate arguments, so of an
  # ENVIRONMENT given there only the first entry would reach the tests; the
  # whole list is set on the discovered tests after their own include file.
  set(environment "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1")
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${environment_file}
       "if(${target}_TESTS)\n"
       "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()
