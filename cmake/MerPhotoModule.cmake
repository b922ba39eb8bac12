# One static library per folder of src/. Sources are picked up from the folder
# itself, so adding a file never means editing a list.
function(merphoto_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${name})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${M_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${M_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/${M_DIR}/*.qrc)
  set(target merphoto_${name})
  add_library(${target} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS MERPHOTO_VERSION="${PROJECT_VERSION}")
endfunction()

# One GoogleTest executable per folder of tests/, run by CTest without a display.
function(merphoto_tests name)
  cmake_parse_arguments(T "" "MAIN" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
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
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
