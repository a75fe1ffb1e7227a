# Configures the source tree as a machine without GoogleTest would see it:
# the tests are skipped with one message and the demo still builds and runs;
# under MOXGUI_REQUIRE_ALL the missing GoogleTest is an error instead.
# Usage: cmake -DSOURCE=... -DBUILD=... -DGENERATOR=... -DCOMPILER=... -P CheckWithoutGoogleTest.cmake
set(skipped "-- Skipping the tests, missing: GoogleTest (libgtest-dev)")
set(required "MOXGUI_REQUIRE_ALL is ON and the tests cannot be built, missing: GoogleTest (libgtest-dev)")

function(configure directory result output)
    file(REMOVE_RECURSE "${directory}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${directory}" -G "${GENERATOR}"
            -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result} "${status}" PARENT_SCOPE)
    set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

configure("${BUILD}/without-gtest" status output -DMOXGUI_REQUIRE_ALL=OFF)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring without GoogleTest failed:\n${output}")
endif()
string(REGEX MATCHALL "-- Skipping the tests[^\n]*" skips "${output}")
if(NOT skips STREQUAL skipped)
    message(FATAL_ERROR "expected the one message \"${skipped}\", got \"${skips}\":\n${output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}/without-gtest" --target mox-gui-demo
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the demo does not build without GoogleTest:\n${output}")
endif()
execute_process(COMMAND "${BUILD}/without-gtest/demo/mox-gui-demo" RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "^\nTypeConstrcutor : .*\nDerived Draw Called$")
    message(FATAL_ERROR "the demo built without GoogleTest ended with ${status}, writing:${output}")
endif()

configure("${BUILD}/without-gtest-required" status output -DMOXGUI_REQUIRE_ALL=ON -DMOXGUI_BUILD_BENCHMARKS=OFF
    -DMOXGUI_BUILD_EXAMPLES=OFF)
# CMake wraps the lines of an error.
string(REGEX REPLACE "[ \n]+" " " flowing "${output}")
string(FIND "${flowing}" "${required}" at)
if(status EQUAL 0 OR at LESS 0)
    message(FATAL_ERROR "under MOXGUI_REQUIRE_ALL, configuring without GoogleTest must fail with \"${required}\":\n${output}")
endif()
