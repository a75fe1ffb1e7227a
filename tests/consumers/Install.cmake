# Installs a build into a fresh prefix one component after the other: a file
# that belongs to neither component is then missing for the consumers, and
# the Runtime component must bring no header.
# Usage: cmake -DBUILD=... -DPREFIX=... -DCONFIG=... -P Install.cmake
file(REMOVE_RECURSE "${PREFIX}")
foreach(component Runtime Development)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" --config "${CONFIG}" --component ${component}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "installing the ${component} component failed")
    endif()
    if(component STREQUAL "Runtime")
        file(GLOB_RECURSE headers "${PREFIX}/*.h")
        if(headers)
            message(FATAL_ERROR "the Runtime component installs headers: ${headers}")
        endif()
    endif()
endforeach()
