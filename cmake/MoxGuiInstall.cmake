# Installs the headers with their inline parts, the library, a CMake package
# (find_package(MoxGui CONFIG) gives mox::gui) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(MOXGUI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/MoxGui)

install(TARGETS moxgui EXPORT MoxGuiTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY gui/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/gui
    FILES_MATCHING PATTERN "*.h" PATTERN "*.inl")
install(EXPORT MoxGuiTargets NAMESPACE mox:: DESTINATION ${MOXGUI_CMAKE_DIR})

configure_package_config_file(cmake/MoxGuiConfig.cmake.in
    ${PROJECT_BINARY_DIR}/MoxGuiConfig.cmake
    INSTALL_DESTINATION ${MOXGUI_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/MoxGuiConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/MoxGuiConfig.cmake ${PROJECT_BINARY_DIR}/MoxGuiConfigVersion.cmake
    DESTINATION ${MOXGUI_CMAKE_DIR})

# The pkg-config file finds its prefix from its own place, so that the
# installed tree can be moved or installed with --prefix.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(MOXGUI_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH MOXGUI_PC_UP "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
    string(REGEX REPLACE "/$" "" MOXGUI_PC_UP "${MOXGUI_PC_UP}")
    set(MOXGUI_PC_PREFIX "\${pcfiledir}/${MOXGUI_PC_UP}")
endif()
foreach(kind LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
        set(MOXGUI_PC_${kind} "${CMAKE_INSTALL_${kind}}")
    else()
        set(MOXGUI_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
    endif()
endforeach()
configure_file(cmake/mox-gui.pc.in ${PROJECT_BINARY_DIR}/mox-gui.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/mox-gui.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
