# SPDX-License-Identifier: MIT
# The desktop lane on Wayland: the real program under each headless compositor that runs here,
# one CTest entry per desktop, each the same table of checks (tests/desktop/wayland-session.sh
# starts the desktop). The accessibility tree stands in for the keyboard that weston and KWin do
# not offer.
pkg_check_modules(ATSPI REQUIRED IMPORTED_TARGET atspi-2)
add_executable(wayland_desktop_test
               ${CMAKE_CURRENT_LIST_DIR}/wayland_desktop_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/wayland_desktop.cpp
               ${CMAKE_CURRENT_LIST_DIR}/wayland_accessibility.cpp)
target_link_libraries(wayland_desktop_test PRIVATE marrowbay_resources marrowbay_test_support
                      GTest::gtest PkgConfig::ATSPI)
foreach(desktop IN ITEMS sway weston mutter kwin gnome-shell cage)
    add_test(NAME desktop.wayland_${desktop}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/wayland-session.sh ${desktop}
                     $<TARGET_FILE:wayland_desktop_test>)
    set_tests_properties(desktop.wayland_${desktop} PROPERTIES TIMEOUT 900
        ENVIRONMENT "MARROWBAY_PROGRAM=$<TARGET_FILE:marrowbay>;MARROWBAY_SOURCE_DIR=${PROJECT_SOURCE_DIR};MARROWBAY_BINARY_DIR=${PROJECT_BINARY_DIR};MARROWBAY_TEST_KEYBOARD=${CMAKE_CURRENT_BINARY_DIR}/marrowbay-test-keyboard")
endforeach()
