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
# `cpack -G DEB` packs the same tree for /opt/yrdcc as Debian ships a library: the run-time
# package yrdcc (component runtime: bin/, Resource/, Config/) and the development package
# yrdcc-dev (component dev: include/, lib/), which depends on it.
include(CMakePackageConfigHelpers)

# The SDK version the driver and the modules tell each other (abi/YRDccServices.h) is this
# project's.
file(READ ${CMAKE_SOURCE_DIR}/abi/YRDccServices.h abi_services)
string(REGEX MATCH "kYRDSdkVersionMajor = ([0-9]+)" _ "${abi_services}")
set(abi_major ${CMAKE_MATCH_1})
string(REGEX MATCH "kYRDSdkVersionMinor = ([0-9]+)" _ "${abi_services}")
if(NOT "${abi_major}.${CMAKE_MATCH_1}" STREQUAL
   "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
  message(FATAL_ERROR "abi/YRDccServices.h names another SDK version than ${PROJECT_VERSION}")
endif()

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

install(TARGETS YGlobal yrdcc yrdcc-commands
        RUNTIME DESTINATION bin COMPONENT runtime
        LIBRARY DESTINATION bin COMPONENT runtime)

# The resource folder: the generated tables and the user's files, empty.
install(DIRECTORY ${YRD_RESOURCE_DIR}/ DESTINATION Resource COMPONENT runtime
        FILES_MATCHING PATTERN "*.csv")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/resource/CoordSystems.ini
              ${CMAKE_CURRENT_LIST_DIR}/resource/proj4.dat
        DESTINATION Resource COMPONENT runtime)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/resource/YRDConfiguration.xml DESTINATION Config
        COMPONENT runtime)

# Headers, under the same relative paths the sources include them by; file by file, so that
# a folder without headers is not installed empty.
file(GLOB_RECURSE yrd_headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/abi/*.h ${CMAKE_SOURCE_DIR}/facade/*.h ${CMAKE_SOURCE_DIR}/runtime/*.h
     ${CMAKE_SOURCE_DIR}/driver/*.h)
list(FILTER yrd_headers EXCLUDE REGEX "^runtime/yglobal/")
foreach(header ${yrd_headers})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/${header} DESTINATION include/yrd/${folder} COMPONENT dev)
endforeach()

# The CMake package: YRDcc::facade (with YRDcc::runtime) and YRDcc::driver.
set_target_properties(yrd_facade PROPERTIES EXPORT_NAME facade)
set_target_properties(yrd_runtime PROPERTIES EXPORT_NAME runtime)
set_target_properties(yrd_abi PROPERTIES EXPORT_NAME abi)
install(TARGETS yrd_facade yrd_runtime yrd_abi EXPORT YRDccTargets
        ARCHIVE DESTINATION lib COMPONENT dev
        INCLUDES DESTINATION include/yrd)
install(EXPORT YRDccTargets NAMESPACE YRDcc:: DESTINATION ${YRD_INSTALL_CMAKE_DIR} COMPONENT dev)
set_target_properties(YRDccGDALDriver PROPERTIES EXPORT_NAME driver)
install(TARGETS YRDccGDALDriver EXPORT YRDccDriverTargets
        LIBRARY DESTINATION bin/CCDrivers COMPONENT runtime
        INCLUDES DESTINATION include/yrd)
install(EXPORT YRDccDriverTargets NAMESPACE YRDcc:: DESTINATION ${YRD_INSTALL_CMAKE_DIR}
        COMPONENT dev)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/YRDccConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/YRDccConfig.cmake
  INSTALL_DESTINATION ${YRD_INSTALL_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/YRDccConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/YRDccConfig.cmake
              ${CMAKE_BINARY_DIR}/package/YRDccConfigVersion.cmake
        DESTINATION ${YRD_INSTALL_CMAKE_DIR} COMPONENT dev)

configure_file(${CMAKE_CURRENT_LIST_DIR}/package/yrdcc.pc.in
               ${CMAKE_BINARY_DIR}/package/yrdcc.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/yrdcc.pc DESTINATION lib/pkgconfig COMPONENT dev)

# The Debian packages: the tree under /opt/yrdcc, the run-time package's dependencies from its
# libraries' own.
set(CPACK_PACKAGE_NAME yrdcc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "YRD")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/yrdcc)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "YRD SDK developers <sdk@yrd.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME yrdcc)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION science)
string(CONCAT CPACK_DEBIAN_RUNTIME_DESCRIPTION
       "YRD coordinate-conversion driver, module registry and yrdcc tool\n"
       "The coordinate-conversion driver of the YRD geospatial imaging SDK, its module "
       "registry YGlobal.so, the yrdcc tool and the resource folder with the EPSG tables.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_BINARY_DIR}/bin ${CMAKE_BINARY_DIR}/bin/CCDrivers)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME yrdcc-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
string(CONCAT CPACK_DEBIAN_DEV_DESCRIPTION
       "YRD coordinate-conversion driver: development files for SDK modules\n"
       "Headers, the static facade and runtime libraries, the CMake package YRDcc and the "
       "pkg-config file yrdcc, for SDK modules that use the coordinate-conversion driver.")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "yrdcc (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "g++, cmake, pkg-config, libgdal-dev, libproj-dev")

set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package/DebianSystemPaths.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
