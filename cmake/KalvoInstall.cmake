# What `cmake --install` puts beside the programs (which kalvo_program
# installs into bin/), and the Debian package `cpack -G DEB` makes of it.

# The manual pages name the folder the programs are installed in
# (@KALVO_BINDIR@ in man/*): the pages in build/man/ name the prefix of the
# build, for the page tests; at install time each page is made again for
# the prefix it is installed into (`cmake --install --prefix`, and /usr in
# the Debian package).
file(GLOB KALVO_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.[15])
set(KALVO_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
foreach(page IN LISTS KALVO_PAGES)
  get_filename_component(name ${page} NAME)
  configure_file(${page} ${CMAKE_BINARY_DIR}/man/${name} @ONLY)
endforeach()

# A program's manual page is installed with the program, so a page of a
# program not built here is left out; the page of the files is always there.
function(kalvo_install_page page section)
  get_filename_component(name ${page} NAME)
  set(made ${CMAKE_BINARY_DIR}/man-install/${name})
  install(CODE "
    if(IS_ABSOLUTE \"${CMAKE_INSTALL_BINDIR}\")
      set(KALVO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    else()
      set(KALVO_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    endif()
    configure_file(\"${page}\" \"${made}\" @ONLY)")
  install(FILES ${made} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
foreach(page IN LISTS KALVO_PAGES)
  get_filename_component(program ${page} NAME_WE)
  get_filename_component(suffix ${page} EXT)
  if(suffix STREQUAL ".5")
    kalvo_install_page(${page} 5)
  elseif(TARGET ${program})
    kalvo_install_page(${page} 1)
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvo)
set(CPACK_PACKAGE_VENDOR "the Kalvo developers")
set(CPACK_PACKAGE_CONTACT "the Kalvo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DIR menus, header files and file lists for a PCBoard BBS")
# The summary above is the description's first line; this is its body.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Text-mode programs for the sysop of a PCBoard bulletin-board system:\n"
    "kalvo30 generates each conference's coloured DIR menu and DIR header\n"
    "files, kvconfig creates the conference configuration files, kvcolors\n"
    "edits the menu colours, kvinclud puts the header filespec line into the\n"
    "DIR files, klvlist builds one list of all files, klvupd3 upgrades a\n"
    "version-2 installation, kvview shows menus and header files, kvbatch\n"
    "runs the nightly HEADS.BAT, and kvsite publishes the file areas as a\n"
    "static web site and JSON. Every file keeps its DOS form.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the Kalvo developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The C++ runtime is linked into the programs: the C library is all they
# need. dpkg-shlibdeps, where it is installed, adds the version they were
# built against.
find_program(KALVO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KALVO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
