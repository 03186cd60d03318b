# Where `cmake --install` puts things, as GNUInstallDirs names them (CMAKE_INSTALL_BINDIR and the like), so
# that a new program needs no more than install(TARGETS <target>).
#   Linux:   the layout a Debian system expects under the prefix (/usr in the package): bin/, share/man/,
#            share/applications/, share/icons/hicolor/, share/doc/quorvale/ (not share/doc/Quorvale).
#   Windows: one flat folder, as the zip unpacks: the programs beside README and the licence texts.
# The two that differ from GNUInstallDirs' defaults are set in Options.cmake.
include(GNUInstallDirs)

# Directories that the install creates are rwxr-xr-x whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
