# The packages, made by CPack from the install rules:
#   Linux:   quorvale_<version>_amd64.deb    cpack --preset release      (the release build)
#   Windows: quorvale-<version>-win64.zip    cpack --preset windows-x64  (the MinGW build)
# ./build.sh package makes both into dist/.
set(CPACK_PACKAGE_NAME quorvale)
set(CPACK_PACKAGE_VENDOR "The Quorvale developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# Packages only; the sources travel by git.
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_PACKAGE_FILE_NAME "quorvale-${PROJECT_VERSION}-win64")
    else()
        set(CPACK_PACKAGE_FILE_NAME "quorvale-${PROJECT_VERSION}-win32")
    endif()
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVALE_MAINTAINER}")
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The summary above is the first line of the package's description; this is the rest, in lines of at
    # most 79 characters, which the control file indents by one (lintian counts the indent too).
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Quorvale catalogues the localization files (.lng, UTF-16 text with numbered
entries) of a directory by language and lists every text entry that a
comparison language lacks (Missing Items) and every one it has in excess
(Unnecessary Items). quorvale is the window (Qt 6); quorvale-cli the same on
the command line, for terminals and release pipelines.")
    # The library dependencies are read from the programs by dpkg-shlibdeps.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    if(QUORVALE_BUILD_QT)
        # Qt loads its platform plugins (X11, Wayland) at run time, where dpkg-shlibdeps cannot see them.
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    endif()
endif()

# CPack strips the programs; the .comment section (the compiler's name and version) and the .note section
# go too, as Debian's packaging tools (dh_strip) take them out. These rules run after every directory's own.
if(UNIX AND CMAKE_OBJCOPY)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(program quorvale quorvale-cli)
                set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
                if(EXISTS \"\${file}\")
                    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                                            \"\${file}\" RESULT_VARIABLE status)
                    if(NOT status EQUAL 0)
                        message(FATAL_ERROR \"objcopy failed on \${file}\")
                    endif()
                endif()
            endforeach()
        endif()")
endif()

include(CPack)
