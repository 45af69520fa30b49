# `cmake --install` in the usual layout under the prefix, and the Debian package made from it
# by `cpack -G DEB`. The executables look for their data in ../share/valtoris-assembler/ when
# it is not beside them (AssemblyDriver::dataFolder), so bin/ and that folder stay fixed here
# instead of following GNUInstallDirs overrides.
set(VALTORIS_DATA_DESTINATION share/valtoris-assembler)
set(VALTORIS_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS valtoris-asm RUNTIME DESTINATION bin)
if(TARGET valtoris-assembler)
  install(TARGETS valtoris-assembler RUNTIME DESTINATION bin)
endif()

# Only the shipped files: running the examples or the editor in the source tree leaves
# listings, lock files and assembler.ini there.
foreach(folder models syntax-highlighters examples)
  install(DIRECTORY ${folder} DESTINATION ${VALTORIS_DATA_DESTINATION}
    FILES_MATCHING PATTERN "*.vsk" PATTERN "*.assembler" PATTERN "*.a" PATTERN "*.xml"
                   PATTERN "*.md")
endforeach()
install(FILES README.md DESTINATION share/doc/valtoris-assembler)

install(FILES ${VALTORIS_PACKAGING_DIR}/valtoris-assembler.desktop DESTINATION share/applications)
install(FILES ${VALTORIS_PACKAGING_DIR}/valtoris-assembler-mime.xml
  DESTINATION share/mime/packages RENAME valtoris-assembler.xml)
install(FILES ${VALTORIS_PACKAGING_DIR}/icons/valtoris-assembler.svg
  DESTINATION share/icons/hicolor/scalable/apps)
# The PNG sizes are those that packaging/icons/render.sh makes, named by their size.
file(GLOB VALTORIS_ICON_PNGS ${VALTORIS_PACKAGING_DIR}/icons/valtoris-assembler-*.png)
foreach(png ${VALTORIS_ICON_PNGS})
  string(REGEX REPLACE ".*-([0-9]+)\\.png$" "\\1" size ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps
    RENAME valtoris-assembler.png)
endforeach()

# Man pages are installed compressed, as Debian packages must ship them.
set(VALTORIS_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(VALTORIS_MAN_PAGES)
foreach(page valtoris-asm.1 valtoris-assembler.1)
  add_custom_command(OUTPUT ${VALTORIS_MAN_DIR}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${VALTORIS_PACKAGING_DIR}/man/${page} ${VALTORIS_MAN_DIR}/${page}
    COMMAND gzip -9nf ${VALTORIS_MAN_DIR}/${page}
    DEPENDS ${VALTORIS_PACKAGING_DIR}/man/${page}
    COMMENT "Compressing the man page ${page}" VERBATIM)
  list(APPEND VALTORIS_MAN_PAGES ${VALTORIS_MAN_DIR}/${page}.gz)
endforeach()
add_custom_target(valtoris_man_pages ALL DEPENDS ${VALTORIS_MAN_PAGES})
install(FILES ${VALTORIS_MAN_PAGES} DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME valtoris-assembler)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VALTORIS")
set(VALTORIS_PACKAGE_MAINTAINER "VALTORIS developers <dev@valtoris.invalid>" CACHE STRING
  "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${VALTORIS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retargetable assembler with its own program editor")
# One string: separate arguments to set() would become a list joined by semicolons.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "The VALTORIS assembler knows no processor by itself: a processor and its\n"
  "assembly language are described in a definition file written in the\n"
  "definition language VESK. Programs are assembled into ZEVAN v3.0 listings\n"
  "for the suite's simulator.\n"
  "\n"
  "This package holds the desktop editor valtoris-assembler, the command-line\n"
  "assembler valtoris-asm, processor models for RISC-V RV32I, MOS 6502 and AVR,\n"
  "syntax colouring files and example programs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

if(VALTORIS_BUILD_TESTS)
  # The installed tree and the package, each checked where it lands. A flag tells the check
  # when the editor was not built.
  set(VALTORIS_INSTALL_CHECK_ARGS)
  if(NOT TARGET valtoris-assembler)
    set(VALTORIS_INSTALL_CHECK_ARGS --without-editor)
  endif()
  add_test(NAME install.prefix
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_prefix.sh ${CMAKE_BINARY_DIR}
            ${VALTORIS_INSTALL_CHECK_ARGS})
  add_test(NAME install.deb
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-deb.sh ${CMAKE_BINARY_DIR}
            ${VALTORIS_INSTALL_CHECK_ARGS})
  set_tests_properties(install.prefix install.deb PROPERTIES TIMEOUT 300)
endif()
