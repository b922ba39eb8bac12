# Fails unless every discovered GoogleTest case gets the whole test
# environment: the display platform and the sanitizer options.
# Run as: cmake -DBUILD_DIR=<build folder> -P CheckTestEnvironment.cmake
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} --show-only=json-v1
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests")
endif()
# Brackets would hold a list's entries together; arrays become <...>.
string(REPLACE "[" "<" listing "${listing}")
string(REPLACE "]" ">" listing "${listing}")
# Discovery adds this argument to every case it finds.
string(REGEX MATCHALL "\"--gtest_also_run_disabled_tests\"" discovered "${listing}")
list(LENGTH discovered expected)
if(expected EQUAL 0)
  message(FATAL_ERROR "no discovered tests")
endif()
foreach(entry "QT_QPA_PLATFORM=offscreen" "ASAN_OPTIONS=detect_leaks=0")
  string(REGEX MATCHALL "\"name\" : \"ENVIRONMENT\",[ \n]*\"value\" : [ \n]*<[^>]*\"${entry}\"" found "${listing}")
  list(LENGTH found count)
  # Tests added by hand may carry the entry too, so it is at least one per case.
  if(count LESS expected)
    message(FATAL_ERROR "${entry} reaches ${count} of ${expected} discovered tests")
  endif()
endforeach()
