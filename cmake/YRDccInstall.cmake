# Installation and packaging. `cmake --install` lays out a runnable tree under any prefix,
# with run paths relative to each file, so that it works wherever it is copied:
#
#   bin/                 yrdcc, its commands module and the module registry YGlobal.so
#   bin/CCDrivers/       the driver library
#   Resource/            the EPSG tables, an empty catalogue and proj4.dat
#   Config/              YRDConfiguration.xml, which lets YRD_HOME name the installation
#   include/yrd/         facade/ and runtime/ (no GDAL needed), driver/ (the driver's classes)
#   lib/                 the facade and runtime libraries, the CMake package, yrdcc.pc
#
# `cpack -G DEB` packs the same tree for /opt/yrdcc.
include(CMakePackageConfigHelpers)

set(YRD_INSTALL_CMAKE_DIR lib/cmake/YRDcc)

# Installed files find their neighbours relative to themselves. The build tree uses the same
# run paths: rewriting them at install time would make CMake pad the build tree's run path
# with an empty entry, which the dynamic loader reads as the current folder.
foreach(target_and_rpath
        "YRDccGDALDriver|\$ORIGIN;\$ORIGIN/.."
        "YGlobal|\$ORIGIN"
        "yrdcc|\$ORIGIN"
        "yrdcc-commands|\$ORIGIN;\$ORIGIN/CCDrivers")
  string(REPLACE "|" ";" pair "${target_and_rpath}")
  list(GET pair 0 target)
  list(SUBLIST pair 1 -1 rpath)
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${rpath}")
endforeach()

install(TARGETS YGlobal yrdcc yrdcc-commands RUNTIME DESTINATION bin LIBRARY DESTINATION bin)

# The resource folder: the generated tables and the user's files, empty.
install(DIRECTORY ${YRD_RESOURCE_DIR}/ DESTINATION Resource FILES_MATCHING PATTERN "*.csv")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/resource/CoordSystems.ini
              ${CMAKE_CURRENT_LIST_DIR}/resource/proj4.dat
        DESTINATION Resource)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/resource/YRDConfiguration.xml DESTINATION Config)

# Headers, under the same relative paths the sources include them by.
install(DIRECTORY abi facade runtime DESTINATION include/yrd FILES_MATCHING PATTERN "*.h"
        PATTERN yglobal EXCLUDE)
install(DIRECTORY driver DESTINATION include/yrd FILES_MATCHING PATTERN "*.h")

# The CMake package: YRDcc::facade (with YRDcc::runtime) and YRDcc::driver.
set_target_properties(yrd_facade PROPERTIES EXPORT_NAME facade)
set_target_properties(yrd_runtime PROPERTIES EXPORT_NAME runtime)
set_target_properties(yrd_abi PROPERTIES EXPORT_NAME abi)
install(TARGETS yrd_facade yrd_runtime yrd_abi EXPORT YRDccTargets
        ARCHIVE DESTINATION lib
        INCLUDES DESTINATION include/yrd)
install(EXPORT YRDccTargets NAMESPACE YRDcc:: DESTINATION ${YRD_INSTALL_CMAKE_DIR})
set_target_properties(YRDccGDALDriver PROPERTIES EXPORT_NAME driver)
install(TARGETS YRDccGDALDriver EXPORT YRDccDriverTargets
        LIBRARY DESTINATION bin/CCDrivers
        INCLUDES DESTINATION include/yrd)
install(EXPORT YRDccDriverTargets NAMESPACE YRDcc:: DESTINATION ${YRD_INSTALL_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/YRDccConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/YRDccConfig.cmake
  INSTALL_DESTINATION ${YRD_INSTALL_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/YRDccConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/YRDccConfig.cmake
              ${CMAKE_BINARY_DIR}/package/YRDccConfigVersion.cmake
        DESTINATION ${YRD_INSTALL_CMAKE_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/package/yrdcc.pc.in
               ${CMAKE_BINARY_DIR}/package/yrdcc.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/yrdcc.pc DESTINATION lib/pkgconfig)

# The Debian package: the whole tree under /opt/yrdcc, dependencies from the libraries' own.
set(CPACK_PACKAGE_NAME yrdcc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "YRD")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "YRD coordinate-conversion driver: runnable installation and module SDK")
set(CPACK_PACKAGE_DESCRIPTION
    "The coordinate-conversion driver of the YRD geospatial imaging SDK with the yrdcc tool, its resource folder, and the headers, libraries, CMake package and pkg-config file that SDK modules build against.")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/yrdcc)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "YRD SDK developers <sdk@yrd.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_BINARY_DIR}/bin ${CMAKE_BINARY_DIR}/bin/CCDrivers)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libgdal-dev, libproj-dev, g++, cmake, pkg-config")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package/DebianSystemPaths.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
