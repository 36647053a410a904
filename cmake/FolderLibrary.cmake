# SPDX-License-Identifier: MIT
# marrowbay_folder_library(NAME name SOURCES files... LINK libs... [COMPILE_ONLY libs...])
# One static library of the listed files of the current folder. Every file is named, one a line
# and sorted, so that what a library holds and what it needs can be read here and in
# `cmake --graphviz`; tools/check-sources.sh fails on a .cpp file that no CMakeLists names.
# LINK names what the files include and call; COMPILE_ONLY a library whose headers are read for
# constants only (GDK's key and event names), so its include folders are used but nothing is
# linked. Users include by the folder's name ("framework/wnd.h"), the generated
# framework/build_config.h among them.
function(marrowbay_folder_library)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LINK;COMPILE_ONLY" ${ARGN})
    add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}
                                                   ${MARROWBAY_GENERATED_INCLUDE})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINK})
    if(MARROWBAY_FUZZ)
        target_compile_options(${ARG_NAME} PRIVATE ${MARROWBAY_FUZZ_INSTRUMENTATION})
    endif()
    foreach(lib IN LISTS ARG_COMPILE_ONLY)
        target_include_directories(${ARG_NAME} SYSTEM PUBLIC
                                   $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
endfunction()
