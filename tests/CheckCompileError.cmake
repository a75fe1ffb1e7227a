# Fails unless SOURCE, compiled with the macro CASE defined, fails with exactly
# one error and that error says EXPECTED.
# Usage: cmake -DCOMPILER=... -DSTANDARD=... -DINCLUDE=... -DSOURCE=... -DCASE=... -DEXPECTED=...
#        -P CheckCompileError.cmake
execute_process(
    COMMAND "${COMPILER}" -std=c++${STANDARD} -fsyntax-only -fdiagnostics-color=never
        "-I${INCLUDE}" "-D${CASE}" "${SOURCE}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} compiles with ${CASE} defined")
endif()
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors count)
string(FIND "${output}" "${EXPECTED}" found)
if(NOT count EQUAL 1 OR found LESS 0)
    message(FATAL_ERROR "expected one error saying \"${EXPECTED}\", got ${count}:\n${output}")
endif()
