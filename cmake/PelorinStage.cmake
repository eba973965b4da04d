# The build lays out the installable tree under PELORIN_STAGE_DIR so that tests and
# scripts/run use exactly what a user installs:
#   bin/pelorin
#   libexec/pelorin/pelorin-mcp (+ pelorin-mcp.json)
#   lib/pelorin/resources/pdf-engine/pdf-engine
#   lib/pelorin/resources/pdf-validator/pdf-validator
#   share/applications/io.pelorin.Pelorin.desktop
#   share/icons/hicolor/<size>/apps/io.pelorin.Pelorin.{svg,png}, share/metainfo/ (data/)
#   share/doc/pelorin/, share/man/man1/, share/lintian/overrides/ (cmake/PelorinPackage.cmake)

set(PELORIN_STAGE_BIN "${PELORIN_STAGE_DIR}/bin")
set(PELORIN_STAGE_LIBEXEC "${PELORIN_STAGE_DIR}/libexec/pelorin")
set(PELORIN_STAGE_RESOURCES "${PELORIN_STAGE_DIR}/lib/pelorin/resources")
set(PELORIN_STAGE_APPLICATIONS "${PELORIN_STAGE_DIR}/share/applications")
file(MAKE_DIRECTORY "${PELORIN_STAGE_BIN}" "${PELORIN_STAGE_LIBEXEC}" "${PELORIN_STAGE_RESOURCES}"
    "${PELORIN_STAGE_APPLICATIONS}")

# pelorin_stage_program(<target> <relative folder>): builds the program straight into the staged
# tree and installs it at the same place under CMAKE_INSTALL_PREFIX.
function(pelorin_stage_program target folder)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${PELORIN_STAGE_DIR}/${folder}")
    install(TARGETS ${target} RUNTIME DESTINATION "${folder}")
endfunction()
