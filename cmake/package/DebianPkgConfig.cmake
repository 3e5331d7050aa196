# Run by CPack before it packs the tree: adds yrdcc.pc to the system's pkg-config folder, with
# the package's fixed prefix, so that `pkg-config yrdcc` works after `apt install`.
set(staged_pc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/lib/pkgconfig/yrdcc.pc")
file(READ "${staged_pc}" text)
string(REPLACE "prefix=\${pcfiledir}/../.." "prefix=${CPACK_PACKAGING_INSTALL_PREFIX}" text "${text}")
file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/pkgconfig/yrdcc.pc" "${text}")
