# The Debian package, made by `cpack -G DEB` in a build of this tree (scripts/package does both).
# dpkg-shlibdeps finds the libraries the program links (Qt 6, libpulse, libmpg123, ...); the
# rest of what it needs at run time, which no linker sees, is listed here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonvara)
set(CPACK_PACKAGE_VENDOR Quillark)
set(CPACK_PACKAGE_CONTACT "Quillark <support@tonvara.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tuner and practice companion for erhu and zhonghu")
set(CPACK_PACKAGE_DESCRIPTION
    "Tonvara listens to the microphone and shows the note played on a scale graph, as a note\n"
    "name and on a tuning meter in cents. Around the tuner it offers loop recording with\n"
    "playback and saving as WAV, reference tones for the open strings, harmonic markers and\n"
    "a terminal tuner. Its windows speak English, Chinese or Japanese.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tonvara.app/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 platform plugin is loaded, not linked; the fonts are the metric twin of Arial, which
# the displays are drawn in, and one with Chinese and Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-wqy-microhei")
# A sound server to listen through, Wayland windows, and a browser opener for the home page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-wayland, xdg-utils")

include(CPack)
