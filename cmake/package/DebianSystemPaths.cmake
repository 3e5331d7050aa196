# Run by CPack before it packs the tree: puts the installation on the system's paths, so that
# after `apt install` `yrdcc` runs from the PATH (the launcher finds its installation through
# /proc/self/exe, which resolves the link) and `pkg-config yrdcc` works. Each package is staged
# in a folder named after its component: the link goes with the tool (runtime), the system's
# pkg-config file, which names the package's fixed prefix, with the development files (dev).
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")

file(READ "${staging}/dev${prefix}/lib/pkgconfig/yrdcc.pc" text)
string(REPLACE "prefix=\${pcfiledir}/../.." "prefix=${prefix}" text "${text}")
file(WRITE "${staging}/dev/usr/share/pkgconfig/yrdcc.pc" "${text}")

file(MAKE_DIRECTORY "${staging}/runtime/usr/bin")
file(CREATE_LINK "${prefix}/bin/yrdcc" "${staging}/runtime/usr/bin/yrdcc" SYMBOLIC)

# The manual page and the bash completion where man and bash-completion look for them.
foreach(doc "share/man/man1/yrdcc.1" "share/bash-completion/completions/yrdcc")
  if(EXISTS "${staging}/runtime${prefix}/${doc}")
    get_filename_component(folder "${staging}/runtime/usr/${doc}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${prefix}/${doc}" "${staging}/runtime/usr/${doc}" SYMBOLIC)
  endif()
endforeach()
