# `cmake --install` in the usual layout under the prefix, and the Debian package made from it
# by `cpack -G DEB`. The executables look for their data in ../share/valtoris-assembler/ when
# it is not beside them (AssemblyDriver::dataFolder), so bin/ and that folder stay fixed here
# instead of following GNUInstallDirs overrides.
set(VALTORIS_DATA_DESTINATION share/valtoris-assembler)
set(VALTORIS_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(VALTORIS_PACKAGE_MAINTAINER "VALTORIS developers <dev@valtoris.invalid>" CACHE STRING
  "Maintainer field of the Debian package")
set(VALTORIS_PACKAGE_RELEASE 1)
# SPDX identifier of the licence, whose text is LICENSE at the root.
set(VALTORIS_LICENSE MIT)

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
# Each model's highlighter is kept beside its definition only; the menu lists it from here.
install(FILES ${VALTORIS_MODEL_HIGHLIGHTERS}
  DESTINATION ${VALTORIS_DATA_DESTINATION}/syntax-highlighters)

# The shipped models by folder and by the processor name each definition sets, read again
# whenever a definition changes, so that the package description and the man page name
# every model.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VALTORIS_MODEL_DEFINITIONS})
set(VALTORIS_PROCESSORS)
set(VALTORIS_MAN_MODELS)
list(LENGTH VALTORIS_MODEL_DEFINITIONS model_count)
set(model_index 0)
foreach(definition ${VALTORIS_MODEL_DEFINITIONS})
  math(EXPR model_index "${model_index} + 1")
  get_filename_component(model_dir ${definition} DIRECTORY)
  get_filename_component(model ${model_dir} NAME)
  file(STRINGS ${definition} name_line REGEX "setProcessorName\\(\"[^\"]*\"\\)" LIMIT_COUNT 1)
  string(REGEX REPLACE ".*setProcessorName\\(\"([^\"]*)\"\\).*" "\\1" processor "${name_line}")
  if(processor STREQUAL "")
    message(FATAL_ERROR "${definition} sets no processor name")
  endif()
  set(separator ",")
  if(model_index EQUAL model_count)
    set(separator ".")
    string(APPEND VALTORIS_MAN_MODELS "and\n")
  endif()
  string(APPEND VALTORIS_MAN_MODELS ".B ${model}\n(${processor})${separator}\n")
  list(APPEND VALTORIS_PROCESSORS "${processor}")
endforeach()
string(STRIP "${VALTORIS_MAN_MODELS}" VALTORIS_MAN_MODELS)
list(POP_BACK VALTORIS_PROCESSORS last_processor)
list(JOIN VALTORIS_PROCESSORS ", " VALTORIS_PROCESSOR_LIST)
string(APPEND VALTORIS_PROCESSOR_LIST " and ${last_processor}")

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

# Man pages and the Debian changelog are installed compressed, as Debian packages must ship
# them; valtoris-asm.1 names the shipped models.
set(VALTORIS_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(VALTORIS_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
configure_file(${VALTORIS_PACKAGING_DIR}/man/valtoris-asm.1.in ${VALTORIS_MAN_DIR}/valtoris-asm.1
  @ONLY)
configure_file(${VALTORIS_PACKAGING_DIR}/man/valtoris-assembler.1
  ${VALTORIS_MAN_DIR}/valtoris-assembler.1 COPYONLY)
set(VALTORIS_DEB_VERSION ${PROJECT_VERSION}-${VALTORIS_PACKAGE_RELEASE})
configure_file(${VALTORIS_PACKAGING_DIR}/debian/changelog.in ${VALTORIS_DOC_DIR}/changelog.Debian
  @ONLY)
set(VALTORIS_COMPRESSED)
foreach(file ${VALTORIS_MAN_DIR}/valtoris-asm.1 ${VALTORIS_MAN_DIR}/valtoris-assembler.1
             ${VALTORIS_DOC_DIR}/changelog.Debian)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND gzip -9nkf ${file}
    DEPENDS ${file}
    COMMENT "Compressing ${name}" VERBATIM)
  list(APPEND VALTORIS_COMPRESSED ${file}.gz)
endforeach()
add_custom_target(valtoris_compressed_docs ALL DEPENDS ${VALTORIS_COMPRESSED})
install(FILES ${VALTORIS_MAN_DIR}/valtoris-asm.1.gz ${VALTORIS_MAN_DIR}/valtoris-assembler.1.gz
  DESTINATION share/man/man1)

# The package carries the licence in Debian's machine-readable copyright format, with the
# copyright line and the terms taken from LICENSE.
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence_text}")
set(VALTORIS_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" licence_terms "${licence_text}")
string(STRIP "${licence_terms}" licence_terms)
string(REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REPLACE "\n" "\n " VALTORIS_LICENCE_TERMS " ${licence_terms}")
configure_file(${VALTORIS_PACKAGING_DIR}/debian/copyright.in ${VALTORIS_DOC_DIR}/copyright @ONLY)
install(FILES README.md ${VALTORIS_DOC_DIR}/copyright ${VALTORIS_DOC_DIR}/changelog.Debian.gz
  DESTINATION share/doc/valtoris-assembler)
install(FILES ${VALTORIS_PACKAGING_DIR}/debian/lintian-overrides
  DESTINATION share/lintian/overrides RENAME valtoris-assembler)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME valtoris-assembler)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VALTORIS")
set(CPACK_PACKAGE_CONTACT ${VALTORIS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retargetable assembler with its own program editor")
# Debian wants the lines of a description no longer than 80 columns.
function(valtoris_wrap out text width)
  string(REPLACE " " ";" words "${text}")
  set(wrapped "")
  set(line "")
  foreach(word ${words})
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER width)
      string(APPEND wrapped "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${out} "${wrapped}${line}" PARENT_SCOPE)
endfunction()
valtoris_wrap(VALTORIS_DESCRIPTION_MODELS
  "This package holds the desktop editor valtoris-assembler, the command-line assembler \
valtoris-asm, processor models for ${VALTORIS_PROCESSOR_LIST}, syntax colouring files and \
example programs." 76)
# One string: separate arguments to set() would become a list joined by semicolons.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "The VALTORIS assembler knows no processor by itself: a processor and its\n"
  "assembly language are described in a definition file written in the\n"
  "definition language VESK. Programs are assembled into ZEVAN v3.0 listings\n"
  "for the suite's simulator.\n"
  "\n"
  "${VALTORIS_DESCRIPTION_MODELS}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VALTORIS_PACKAGE_RELEASE})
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
