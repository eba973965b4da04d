# The Debian package pelorin_<version>_amd64.deb (scripts/package). CPack packs what the
# install rules put in place, which is the staged tree (bin/, lib/pelorin/resources/, share/),
# with root /usr, and dpkg-shlibdeps works out its dependencies from the shared libraries the
# programs link. The package's own files (copyright, changelog, manual page, lintian overrides)
# are staged under share/ like the rest.

set(PELORIN_PACKAGE_MAINTAINER "Pelorin maintainers <maintainers@pelorin.invalid>" CACHE STRING
    "The package's Maintainer field: whoever publishes the package")

# The package carries the version the programs report; a development build's is the project's.
set(PELORIN_PACKAGE_VERSION "${PELORIN_VERSION}")
if(PELORIN_PACKAGE_VERSION STREQUAL "")
    set(PELORIN_PACKAGE_VERSION "${PROJECT_VERSION}")
endif()

set(package_source "${CMAKE_SOURCE_DIR}/data/package")
set(package_doc "${PELORIN_STAGE_DIR}/share/doc/pelorin")

# The copyright file: Pelorin's, followed by those of the Debian packages whose static archives
# pdf-engine and pdf-validator are linked with (cmake/PelorinArchives.cmake), since the programs
# contain copies of those libraries.
file(READ "${package_source}/copyright" copyright)
foreach(library_package IN ITEMS libqpdf-dev libicu-dev libxml2-dev libssl-dev libfreetype-dev)
    set(notice_file "/usr/share/doc/${library_package}/copyright")
    if(NOT EXISTS "${notice_file}")
        message(FATAL_ERROR "${notice_file} is missing: install ${library_package} "
            "(scripts/setup installs everything the build needs)")
    endif()
    file(READ "${notice_file}" notice)
    string(APPEND copyright "\n-------- ${library_package} --------\n\n${notice}")
endforeach()
file(WRITE "${package_doc}/copyright" "${copyright}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${package_source}/copyright")
install(FILES "${package_doc}/copyright" DESTINATION share/doc/pelorin)

# pelorin_package_compressed(<file> <folder>): stages <file> compressed as <folder>/<name>.gz and
# installs it there, compressed as Debian's policy asks: gzip -9, without a name or time stamp
# in the header.
set(package_compressed "")
function(pelorin_package_compressed file folder)
    get_filename_component(name "${file}" NAME)
    set(compressed "${PELORIN_STAGE_DIR}/${folder}/${name}.gz")
    add_custom_command(OUTPUT "${compressed}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${PELORIN_STAGE_DIR}/${folder}"
        COMMAND gzip -9nc "${file}" > "${compressed}"
        DEPENDS "${file}"
        COMMENT "Compressing ${folder}/${name}")
    install(FILES "${compressed}" DESTINATION "${folder}")
    set(package_compressed ${package_compressed} "${compressed}" PARENT_SCOPE)
endfunction()

# The changelog of a native package, dated today (or SOURCE_DATE_EPOCH's day), and the manual
# page.
string(TIMESTAMP PELORIN_PACKAGE_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
set(changelog "${CMAKE_CURRENT_BINARY_DIR}/package/changelog")
configure_file("${package_source}/changelog.in" "${changelog}" @ONLY)
pelorin_package_compressed("${changelog}" share/doc/pelorin)
pelorin_package_compressed("${package_source}/pelorin.1" share/man/man1)
add_custom_target(pelorin_package_documents ALL DEPENDS ${package_compressed})

configure_file("${package_source}/lintian-overrides"
    "${PELORIN_STAGE_DIR}/share/lintian/overrides/pelorin" COPYONLY)
install(FILES "${package_source}/lintian-overrides" DESTINATION share/lintian/overrides
    RENAME pelorin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelorin)
set(CPACK_PACKAGE_VERSION "${PELORIN_PACKAGE_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "make existing PDF documents accessible and record the evidence")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Pelorin opens an existing PDF and repairs its tags, reading order, headings,\n"
    "tables, figures, forms, links, bookmarks, language, fonts, colours and the\n"
    "text layer of scanned pages. It validates the result with an independent\n"
    "PDF/UA and PDF/A checker, records human review, and exports the checked PDF\n"
    "with an evidence report. Everything runs on the computer: documents never\n"
    "leave it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELORIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs read besides their libraries: Tesseract's English model for text
# recognition, a Secret Service for the project keys, and metric-compatible fonts for the
# standard PDF fonts the engine embeds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tesseract-ocr-eng")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, fonts-liberation2 | fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
