# The Debian package, made by `cpack -G DEB` in a build of this tree (scripts/package does both).
# dpkg-shlibdeps finds the libraries the program links (Qt 6, libpulse, libmpg123, SoundTouch's
# libsoundtouch1, ...) and puts them in Depends; the rest of what it needs at run time, which no
# linker sees, is listed here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonvara)
set(CPACK_PACKAGE_VENDOR Quillark)
set(CPACK_PACKAGE_CONTACT "Quillark <maintainer@quillark.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tuner and practice companion for erhu and zhonghu")
# The one description of what the program does, which the metainfo and the manual page share.
file(READ ${CMAKE_SOURCE_DIR}/desktop/description.txt CPACK_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)
# Stripping leaves the compiler's .comment section, which Debian's own strip (dh_strip) removes
# too; done on every stripping install, `cmake --install --strip` as well as the package's.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program ${CMAKE_INSTALL_BINDIR}/tonvara ${CMAKE_INSTALL_LIBEXECDIR}/tonvara/tonvara-window)
            execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 platform plugin and the SQLite driver are loaded, not linked; the fonts are the metric twin of Arial, which
# the displays are drawn in, and one with Chinese and Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-sqlite, fonts-liberation, fonts-wqy-microhei")
# A sound server to listen through, Wayland windows, an opener for the user guide, and Qt's own
# texts (buttons, file dialogs) in Chinese and Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-wayland, xdg-utils, qt6-translations-l10n")

include(CPack)
