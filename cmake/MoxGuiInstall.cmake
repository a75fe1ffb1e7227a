# Installs the library, the headers with their inline parts and the generated
# version header, a CMake package (find_package(MoxGui CONFIG) gives mox::gui),
# a pkg-config file and the licence. Component Runtime holds what a program
# that uses a shared build needs to run; Development holds the rest.
include(CMakePackageConfigHelpers)

set(MOXGUI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/MoxGui)

# A library of the toolkit, in its export set, and the headers with their
# inline parts from a gui/ folder, all into the same include/mox-gui/gui.
function(moxgui_install_library target export headers)
    install(TARGETS ${target} EXPORT ${export}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    install(DIRECTORY ${headers}/ DESTINATION ${MOXGUI_INSTALL_INCLUDEDIR}/gui COMPONENT Development
        FILES_MATCHING PATTERN "*.h" PATTERN "*.inl")
endfunction()

moxgui_install_library(moxgui MoxGuiTargets gui)
install(FILES ${PROJECT_BINARY_DIR}/include/gui/Version.h DESTINATION ${MOXGUI_INSTALL_INCLUDEDIR}/gui
    COMPONENT Development)
install(EXPORT MoxGuiTargets NAMESPACE mox:: DESTINATION ${MOXGUI_CMAKE_DIR} COMPONENT Development)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mox-gui COMPONENT Runtime)

configure_package_config_file(cmake/MoxGuiConfig.cmake.in
    ${PROJECT_BINARY_DIR}/MoxGuiConfig.cmake
    INSTALL_DESTINATION ${MOXGUI_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/MoxGuiConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/MoxGuiConfig.cmake ${PROJECT_BINARY_DIR}/MoxGuiConfigVersion.cmake
    DESTINATION ${MOXGUI_CMAKE_DIR} COMPONENT Development)

# The pkg-config file finds its prefix from its own place, so that the
# installed tree can be moved or installed with --prefix.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(MOXGUI_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH MOXGUI_PC_UP "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
    string(REGEX REPLACE "/$" "" MOXGUI_PC_UP "${MOXGUI_PC_UP}")
    set(MOXGUI_PC_PREFIX "\${pcfiledir}/${MOXGUI_PC_UP}")
endif()
set(MOXGUI_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(MOXGUI_PC_INCLUDEDIR ${MOXGUI_INSTALL_INCLUDEDIR})
foreach(dir MOXGUI_PC_LIBDIR MOXGUI_PC_INCLUDEDIR)
    if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "\${prefix}/${${dir}}")
    endif()
endforeach()
set(MOXGUI_PC_CFLAGS "-I\${includedir}")
if(MOXGUI_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
    string(APPEND MOXGUI_PC_CFLAGS " -DMOX_GUI_SHARED")
endif()
configure_file(cmake/mox-gui.pc.in ${PROJECT_BINARY_DIR}/mox-gui.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/mox-gui.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
