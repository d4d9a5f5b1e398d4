# The Debian package: `cpack -G DEB` in a Release build folder (scripts/deb.sh, `make deb`).
# The program, its desktop entry and icons are installed by the root CMakeLists.txt; this adds
# the AppStream metadata, the manual page and the package documents, and describes the package.
include(GNUInstallDirs)

set(RW2_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(RW2_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${RW2_PACKAGING_OUT})

# The documents name the version of package.json.
foreach(document rabenwort2.6 changelog com.nebelfjord.rabenwort2.metainfo.xml)
  configure_file(${RW2_PACKAGING_DIR}/${document}.in ${RW2_PACKAGING_OUT}/${document} @ONLY)
endforeach()

# Debian wants manual pages and changelogs compressed with gzip -9n (no name, no time stamp).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(document rabenwort2.6 changelog)
  add_custom_command(
    OUTPUT ${RW2_PACKAGING_OUT}/${document}.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${RW2_PACKAGING_OUT}/${document} > ${RW2_PACKAGING_OUT}/${document}.gz
    DEPENDS ${RW2_PACKAGING_OUT}/${document}
    VERBATIM)
  list(APPEND RW2_PACKAGE_DOCUMENTS ${RW2_PACKAGING_OUT}/${document}.gz)
endforeach()
add_custom_target(rw2_package_documents ALL DEPENDS ${RW2_PACKAGE_DOCUMENTS})

install(FILES ${RW2_PACKAGING_OUT}/com.nebelfjord.rabenwort2.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RW2_PACKAGING_OUT}/rabenwort2.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${RW2_PACKAGING_DIR}/copyright ${RW2_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rabenwort2)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rabenwort2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR nebelfjord)
set(CPACK_PACKAGE_CONTACT "Nebelfjord <kontakt@nebelfjord.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vokabel-Galgenmännchen / vocabulary hangman game, Viking edition")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Nebelfjord <kontakt@nebelfjord.example>")
# a vocabulary trainer; Debian's "games" section would want the program in /usr/games
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://nebelfjord.example/")
# cpack puts the summary in front as the synopsis line
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Rabenwort 2.0 – Wikinger-Edition zeigt ein deutsches oder englisches Wort,\n"
  "und du errätst die Übersetzung Buchstabe für Buchstabe, auf der\n"
  "Bildschirmtastatur (QWERTZ) oder der echten Tastatur. 578 Vokabeln in 15\n"
  "Kategorien sind eingebaut; die Punkte landen in einer lokalen Top-20.\n"
  ".\n"
  "Rabenwort 2.0 shows a German or English word, and you guess its\n"
  "translation letter by letter, on the on-screen QWERTZ keyboard or on your\n"
  "own keyboard. 578 words in 15 categories are built in; scores go into a\n"
  "local top 20. Everything runs offline; no data leaves the computer.")
# MP3 playback, the colour emoji and the Runic glyphs the screens draw; dpkg-shlibdeps adds
# the libraries the program links (WebKitGTK, GTK, Brotli, …) with their minimum versions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-good, fonts-noto-color-emoji, fonts-noto-core")
# a sound output for GStreamer on a desktop session
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-pulseaudio | gstreamer1.0-pipewire")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
