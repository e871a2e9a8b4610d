# The installed tree under a prefix and the Debian package made from it (tools/package.sh).
#   bin/ridgeline                        the game (games/ridgeline in the Debian package)
#   lib/ridgeline/ridgeline-*.so         its window and network modules (found from ../lib/ridgeline)
#   share/ridgeline/levels               the level data (found from ../share/ridgeline)
#   share/applications, icons, metainfo  the desktop entry, its icons, the AppStream metadata
#   share/man/man6/ridgeline.6.gz        the man page, made from --help
#   share/doc/ridgeline                  copyright and changelog
# The module and data folders are fixed names, not GNUInstallDirs' libdir: the binary finds them
# relative to itself.
# A cross build (the browser's) installs nothing of this, and cannot run its binary for the man page.
if(CMAKE_CROSSCOMPILING OR EMSCRIPTEN OR NOT TARGET ridgeline)
  return()
endif()
set(RL_APP_ID org.ridgeline.Ridgeline)
# Debian keeps games in /usr/games, which is on every user's PATH there (tools/package.sh sets
# games); ../lib/ridgeline and ../share/ridgeline are the same folders from either place.
set(RL_INSTALL_BINDIR bin CACHE STRING "Folder of the game binary under the prefix: bin or games")
set(RL_PROJECT_URL "https://ridgeline.example" CACHE STRING
    "The game's web page; the AppStream screenshots are its /screenshots/*.png (docs/screenshots)")
set(RL_MAINTAINER "Ridgeline developers <developers@ridgeline.example>")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS ridgeline RUNTIME DESTINATION ${RL_INSTALL_BINDIR})
foreach(module ridgeline_net ridgeline_window)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION lib/ridgeline)
  endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/levels DESTINATION share/ridgeline)

install(FILES ${packaging}/${RL_APP_ID}.desktop DESTINATION share/applications)
foreach(size 64 128 256 512)
  install(FILES ${packaging}/icons/ridgeline-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${RL_APP_ID}.png)
endforeach()
install(FILES ${packaging}/icons/ridgeline.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${RL_APP_ID}.svg)
configure_file(${packaging}/${RL_APP_ID}.metainfo.xml.in ${generated}/${RL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${RL_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The man page and the changelog, gzip'd without a time stamp as Debian wants them.
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
add_custom_command(OUTPUT ${generated}/ridgeline.6.gz ${generated}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DRIDGELINE=$<TARGET_FILE:ridgeline> -DVERSION=${PROJECT_VERSION}
          -DOUT=${generated} -P ${packaging}/man_page.cmake
  COMMAND gzip -9nfk ${generated}/changelog
  DEPENDS ridgeline ${packaging}/man_page.cmake ${generated}/changelog
  COMMENT "Man page from ridgeline --help")
add_custom_target(man_page ALL DEPENDS ${generated}/ridgeline.6.gz ${generated}/changelog.gz)
install(FILES ${generated}/ridgeline.6.gz DESTINATION share/man/man6)
install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION share/doc/ridgeline)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ridgeline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "off-road driving game over twenty mountain levels")
# CPack puts the summary on the Description line and this text, indented, below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Drive a 4x4 through checkpoints, coins, stars, magnets and fuel cans to the
finish of twenty mountain levels without falling off or running dry. Buy
and paint five vehicles in the showroom, claim a daily reward, and earn up
to three stars a level. Keyboard, gamepad, mouse and touch all drive.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RL_PROJECT_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see, added to its list: SDL opens libGL.so.1 at run time, and the
# window reads its font from fonts-dejavu-core's path.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
