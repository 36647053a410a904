# marrowbay_folder_library(NAME name LINK libs...)
# One static library of every .cpp file in the current folder but main.cpp, so that a new file
# joins the build without editing this folder's CMakeLists. Its users include by the folder's
# name ("framework/wnd.h"), the generated framework/build_config.h among them.
function(marrowbay_folder_library)
    cmake_parse_arguments(ARG "" "NAME" "LINK;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/${ex}$")
    endforeach()
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}
                                                   ${MARROWBAY_GENERATED_INCLUDE})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINK})
endfunction()
