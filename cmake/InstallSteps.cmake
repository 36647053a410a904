# SPDX-License-Identifier: MIT
# Steps that run at install time (cmake --install, make install), included by the install rules of
# data/CMakeLists.txt, where CMAKE_INSTALL_PREFIX is the prefix given to the install.

# The folder a relative destination lands in; an absolute one stays as it is.
function(marrowbay_install_path destination out)
    if(IS_ABSOLUTE "${destination}")
        set(${out} "$ENV{DESTDIR}${destination}" PARENT_SCOPE)
    else()
        set(${out} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}" PARENT_SCOPE)
    endif()
endfunction()

# Writes the menu entry with its Exec naming the installed program by its full path: GLib hides
# an entry whose program is not on the session's PATH, and a prefix's bin folder (~/.local/bin)
# often is not, or only after the next login.
# Written straight into its destination folder: the prefix is the install's own, so no file of the
# build folder, which installs into other prefixes may share at the same time, stands between.
function(marrowbay_write_desktop_entry source destination bindir)
    if(IS_ABSOLUTE "${bindir}")
        set(program "${bindir}/marrowbay")
    else()
        set(program "${CMAKE_INSTALL_PREFIX}/${bindir}/marrowbay")
    endif()
    # The desktop entry's quoting: % is doubled; an argument holding a reserved character is
    # quoted, with ", `, $ and \ escaped inside the quotes; then the value's own escaping
    # doubles every backslash.
    string(REPLACE "%" "%%" exec "${program}")
    if(exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
        string(REPLACE "\\" "\\\\" exec "${exec}")
        string(REPLACE "\"" "\\\"" exec "${exec}")
        string(REPLACE "`" "\\`" exec "${exec}")
        string(REPLACE "$" "\\$" exec "${exec}")
        set(exec "\"${exec}\"")
    endif()
    string(REPLACE "\\" "\\\\" exec "${exec}")
    file(READ "${source}" text)
    # REGEX REPLACE reads a doubled backslash in its replacement as one.
    string(REPLACE "\\" "\\\\" replacement "${exec}")
    string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${replacement}" text "${text}")
    marrowbay_install_path("${destination}" folder)
    get_filename_component(name "${source}" NAME)
    message(STATUS "Installing: ${folder}/${name}")
    file(MAKE_DIRECTORY "${folder}")
    file(WRITE "${folder}/${name}" "${text}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${folder}/${name}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Notes, before anything is installed, the folders the install is about to make: the missing
# destination folders and their missing parents. The uninstaller removes these (when empty) and
# no other folder.
function(marrowbay_note_missing_folders)
    set(missing "")
    foreach(destination IN LISTS ARGN)
        marrowbay_install_path("${destination}" folder)
        while(NOT EXISTS "${folder}")
            list(APPEND missing "${folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES missing)
    set(MARROWBAY_FOLDERS_MADE "${missing}" PARENT_SCOPE)
endfunction()

# After everything is installed into a prefix (not a packager's DESTDIR, whose files the package
# manager removes): puts the uninstaller into the launcher's folder with its list of what this
# install put there, each file with its SHA-256, and the folders it made. An install into the
# same prefix again keeps what an earlier one made that is still there.
function(marrowbay_write_uninstaller folder uninstaller)
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
        return()
    endif()
    marrowbay_install_path("${folder}" folder)
    file(INSTALL "${uninstaller}" DESTINATION "${folder}" USE_SOURCE_PERMISSIONS)
    get_filename_component(name "${uninstaller}" NAME)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${folder}/${name}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)

    set(manifest "${folder}/install-manifest.txt")
    set(files ${CMAKE_INSTALL_MANIFEST_FILES})
    list(REMOVE_DUPLICATES files)
    set(folders ${MARROWBAY_FOLDERS_MADE})
    set(kept "")
    if(EXISTS "${manifest}")
        file(STRINGS "${manifest}" lines)
        # (A match is taken in an if of its own: an if's arguments are expanded before it runs.)
        foreach(line IN LISTS lines)
            if(line MATCHES "^folder (.*)$")
                if(IS_DIRECTORY "${CMAKE_MATCH_1}")
                    list(APPEND folders "${CMAKE_MATCH_1}")
                endif()
            elseif(line MATCHES "^file [0-9a-f]+ (.*)$")
                list(FIND files "${CMAKE_MATCH_1}" at)
                if(at EQUAL -1 AND EXISTS "${CMAKE_MATCH_1}")
                    string(APPEND kept "${line}\n")
                endif()
            endif()
        endforeach()
        list(REMOVE_DUPLICATES folders)
    endif()
    set(text "")
    foreach(file IN LISTS files)
        file(SHA256 "${file}" sum)
        string(APPEND text "file ${sum} ${file}\n")
    endforeach()
    string(APPEND text "${kept}")
    foreach(made IN LISTS folders)
        string(APPEND text "folder ${made}\n")
    endforeach()
    file(WRITE "${manifest}" "${text}")
    message(STATUS "Uninstall with: ${folder}/${name}")
endfunction()
