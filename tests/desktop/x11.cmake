# SPDX-License-Identifier: MIT
# The desktop lane on X11: one program, one CTest entry per desktop (desktop.x11_<name>), each on a
# private Xvfb + D-Bus session with its own window manager, or none.
add_executable(x11_desktop_test ${CMAKE_CURRENT_LIST_DIR}/x11_desktop_test.cpp)
target_link_libraries(x11_desktop_test PRIVATE marrowbay_resources marrowbay_test_support
                      GTest::gtest_main)
foreach(desktop IN ITEMS openbox xfwm4 metacity mutter kwin gnome-shell i3 fvwm3 none)
    add_test(NAME desktop.x11_${desktop}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/../xvfb-session.sh $<TARGET_FILE:x11_desktop_test>)
    set_tests_properties(desktop.x11_${desktop} PROPERTIES TIMEOUT 600
        ENVIRONMENT "MARROWBAY_DESKTOP=${desktop};MARROWBAY_PROGRAM=$<TARGET_FILE:marrowbay>;MARROWBAY_BINARY_DIR=${PROJECT_BINARY_DIR}")
endforeach()
