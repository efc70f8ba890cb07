# Install rules: the two programs, orvik-convert and orvik-results, their desktop entries, icons
# (scalable SVG plus PNGs rendered from it at build time), AppStream metadata and man pages, and
# the *.orvik file type with its own icon. Included at the end of the top-level CMakeLists.txt,
# once the program targets exist.
include(GNUInstallDirs)

if(NOT ORVIK_GUI)
    return()
endif()

set(ORVIK_HOMEPAGE "https://orvik.example.org" CACHE STRING
    "Project home page, named in the AppStream metadata and the package")
set(ORVIK_SCREENSHOTS_URL "${ORVIK_HOMEPAGE}/screenshots" CACHE STRING
    "Web folder holding docs/screenshots/*.png, for the AppStream metadata")

set(orvik_packaging_dir "${PROJECT_SOURCE_DIR}/packaging")
set(orvik_generated_dir "${PROJECT_BINARY_DIR}/packaging")
set(orvik_icon_sizes 16 32 48)
set(orvik_icondir "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor")
set(orvik_docdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/orvik")

find_program(ORVIK_RSVG_CONVERT rsvg-convert)
if(NOT ORVIK_RSVG_CONVERT)
    message(WARNING "rsvg-convert (Debian package librsvg2-bin) not found: the 16, 32 and 48 px "
                    "icons are not built, so an install or package lacks them. "
                    "scripts/install-deps.sh installs it.")
endif()
find_program(ORVIK_GZIP gzip REQUIRED)

# orvik_install_icon(<svg> <name> <context>): the SVG as the scalable icon <name> in the hicolor
# theme's <context> (apps, mimetypes), and PNGs of every size in orvik_icon_sizes rendered from it.
function(orvik_install_icon svg name context)
    install(FILES "${svg}" DESTINATION "${orvik_icondir}/scalable/${context}" RENAME "${name}.svg")
    if(NOT ORVIK_RSVG_CONVERT)
        return()
    endif()
    set(pngs)
    foreach(size IN LISTS orvik_icon_sizes)
        set(folder "${orvik_generated_dir}/icons/${size}x${size}/${context}")
        set(png "${folder}/${name}.png")
        add_custom_command(
            OUTPUT "${png}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
            COMMAND "${ORVIK_RSVG_CONVERT}" --width ${size} --height ${size} --keep-aspect-ratio
                    --output "${png}" "${svg}"
            DEPENDS "${svg}"
            COMMENT "Rendering the ${size} px icon ${name}"
            VERBATIM)
        list(APPEND pngs "${png}")
        install(FILES "${png}" DESTINATION "${orvik_icondir}/${size}x${size}/${context}")
    endforeach()
    add_custom_target(orvik_icon_${name} ALL DEPENDS ${pngs})
endfunction()

# orvik_install_gzipped(<file> <destination> [<installed name>]): man pages and the Debian
# changelog are installed compressed at the highest level, without a name or time in the header
# so that the package is the same on every build.
function(orvik_install_gzipped file destination)
    get_filename_component(name "${file}" NAME)
    if(ARGC GREATER 2)
        set(name "${ARGV2}")
    endif()
    set(folder "${orvik_generated_dir}/gz/${destination}")
    set(gz "${folder}/${name}.gz")
    string(MAKE_C_IDENTIFIER "${destination}/${name}" target_suffix)
    add_custom_command(
        OUTPUT "${gz}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${folder}/${name}"
        COMMAND "${ORVIK_GZIP}" -9 -n -f "${folder}/${name}"
        DEPENDS "${file}"
        VERBATIM)
    add_custom_target(orvik_gz_${target_suffix} ALL DEPENDS "${gz}")
    install(FILES "${gz}" DESTINATION "${destination}")
endfunction()

# orvik_install_program(<target> <desktop id> <appstream id> <icon name> <icon svg>)
function(orvik_install_program target desktop_id appstream_id icon_name icon_svg)
    if(NOT TARGET ${target})
        return()
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    install(FILES "${orvik_packaging_dir}/${desktop_id}.desktop"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
    configure_file("${orvik_packaging_dir}/${appstream_id}.metainfo.xml.in"
                   "${orvik_generated_dir}/${appstream_id}.metainfo.xml" @ONLY)
    install(FILES "${orvik_generated_dir}/${appstream_id}.metainfo.xml"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
    orvik_install_gzipped("${orvik_packaging_dir}/man/${target}.1" "${CMAKE_INSTALL_MANDIR}/man1")
    if(EXISTS "${icon_svg}")
        orvik_install_icon("${icon_svg}" ${icon_name} apps)
    else()
        message(WARNING "${target}'s icon ${icon_svg} is missing: it is not installed")
    endif()
endfunction()

orvik_install_program(OrvikViewer OrvikViewer org.orvik.OrvikViewer orvik-viewer
                      "${PROJECT_SOURCE_DIR}/runner/resources/orvikViewer.svg")
orvik_install_program(OrvikConstructor org.orvik.OrvikConstructor org.orvik.OrvikConstructor
                      orvik-constructor
                      "${PROJECT_SOURCE_DIR}/editor/resources/orvikConstructor.svg")

# orvik-convert: the command-line converter, with its man page.
if(TARGET orvik-convert)
    install(TARGETS orvik-convert RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    orvik_install_gzipped("${orvik_packaging_dir}/man/orvik-convert.1"
                          "${CMAKE_INSTALL_MANDIR}/man1")
endif()

# orvik-results: gathers the results of a class, with its man page.
if(TARGET orvik-results)
    install(TARGETS orvik-results RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    orvik_install_gzipped("${orvik_packaging_dir}/man/orvik-results.1"
                          "${CMAKE_INSTALL_MANDIR}/man1")
endif()

# The results server's schema, for the administrator to load with psql.
install(FILES "${PROJECT_SOURCE_DIR}/results/orvik-results-schema.sql"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/orvik")

# The test-file type: shared-mime-info reads every XML file in mime/packages; the packaging
# system's triggers rebuild the MIME, icon and desktop caches after an install.
install(FILES "${orvik_packaging_dir}/orvik-mime.xml"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/mime/packages" RENAME orvik.xml)
orvik_install_icon("${orvik_packaging_dir}/icons/application-x-orvik-test.svg"
                   application-x-orvik-test mimetypes)

install(FILES "${orvik_packaging_dir}/debian/copyright" DESTINATION "${orvik_docdir}")
orvik_install_gzipped("${orvik_packaging_dir}/debian/changelog" "${orvik_docdir}"
                      changelog.Debian)
