# SPDX-License-Identifier: MIT
# marrowbay_add_gresource(TARGET name PREFIX /path FILES alias=file ...)
# Compiles the files into a GLib resource bundle linked into a static library TARGET.
# Each entry is "alias=path" (path relative to the current source or binary folder).
function(marrowbay_add_gresource)
    cmake_parse_arguments(ARG "" "TARGET;PREFIX;C_NAME" "FILES;DEPENDS" ${ARGN})
    set(xml "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}.gresource.xml")
    set(body "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"${ARG_PREFIX}\">\n")
    set(deps "")
    foreach(entry IN LISTS ARG_FILES)
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 alias)
        list(GET parts 1 file)
        if(NOT IS_ABSOLUTE "${file}")
            set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        endif()
        # A file of the tree must be there; one the build makes comes later.
        string(FIND "${file}" "${PROJECT_BINARY_DIR}/" madeByBuild)
        if(NOT madeByBuild EQUAL 0 AND NOT EXISTS "${file}")
            message(FATAL_ERROR "${ARG_TARGET}: ${file} is missing")
        endif()
        string(APPEND body "    <file alias=\"${alias}\">${file}</file>\n")
        list(APPEND deps "${file}")
    endforeach()
    string(APPEND body "  </gresource>\n</gresources>\n")
    file(GENERATE OUTPUT "${xml}" CONTENT "${body}")
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}.gresource.c")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND ${GLIB_COMPILE_RESOURCES} --target=${source} --generate-source
                --c-name=${ARG_C_NAME} --sourcedir=/ ${xml}
        DEPENDS "${xml}" ${deps} ${ARG_DEPENDS}
        COMMENT "Bundling ${ARG_TARGET}")
    add_library(${ARG_TARGET} STATIC "${source}")
    target_link_libraries(${ARG_TARGET} PUBLIC PkgConfig::GIO)
    # The generated registration must not be dropped by the linker.
    set_target_properties(${ARG_TARGET} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
