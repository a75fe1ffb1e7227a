# The benchmarks and the examples are optional parts: each is built when its
# dependencies are found and skipped, with one configure message, when not.
# MOXGUI_REQUIRE_ALL turns a missing dependency into an error, so that CI
# builds every part.
#
# A part's CMakeLists.txt looks for its dependencies quietly, asks, and
# returns when something is missing:
#
#   find_package(glfw3 3.3 QUIET)
#   moxgui_optional_part(found "the window example" "GLFW 3.3 (libglfw3-dev)" glfw3_FOUND)
#   if(NOT found)
#       return()
#   endif()
#
# After the part's name come pairs: a dependency, described with its Debian
# package, and the variable that says whether it was found.
function(moxgui_optional_part result part)
    set(missing "")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs dependency found)
        if(NOT ${found})
            list(APPEND missing "${dependency}")
        endif()
    endwhile()
    list(JOIN missing ", " missing)

    if(missing STREQUAL "")
        set(${result} ON PARENT_SCOPE)
    elseif(MOXGUI_REQUIRE_ALL)
        message(FATAL_ERROR "MOXGUI_REQUIRE_ALL is ON and ${part} cannot be built, missing: ${missing}")
    else()
        message(STATUS "Skipping ${part}, missing: ${missing}")
        set(${result} OFF PARENT_SCOPE)
    endif()
endfunction()
