# Tests of what only Linux has: the X display check, the real program on X11 and Wayland,
# under valgrind and a screen reader, and the Debian package.

# The program's check for a display, against a real X server and a stale one.
orvanel_test(tst_display LIBS displaycheck)

# The real program in a real X server with a window manager, driven by real input.
# The drivers use Debian's python3-xlib, which only Debian's own interpreter sees. Named, not
# looked for: configuring to build and run the program alone (scripts/run.sh) needs no Python.
set(SYSTEM_PYTHON3 /usr/bin/python3)
add_test(NAME e2e_drive
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/drive.py ${geometry}
                 $<TARGET_FILE:orvanel>)
orvanel_test_kind(e2e_drive e2e 90) # about 16 s

# A thousands-strong burst of random real clicks and keys on both windows; the program must live
# through it and still end cleanly.
add_test(NAME e2e_burst
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/burst.py ${geometry}
                 $<TARGET_FILE:orvanel>)
orvanel_test_kind(e2e_burst e2e 60) # about 11 s

if(NOT ORVANEL_SANITIZE)
    # The same road of use under valgrind's memcheck (it cannot run on a sanitized binary).
    add_test(NAME e2e_drive_valgrind
             COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/drive.py ${geometry} --valgrind
                     $<TARGET_FILE:orvanel>)
    orvanel_test_kind(e2e_drive_valgrind e2e 90) # about 12 s
endif()

# The real program on Wayland, natively, under weston's headless compositor.
add_library(wayland_driver MODULE e2e/desktop/wayland_driver.cpp)
target_link_libraries(wayland_driver PRIVATE Qt6::Widgets Qt6::Test)
add_test(NAME e2e_wayland
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/wayland.py
                 $<TARGET_FILE:orvanel> $<TARGET_FILE:wayland_driver>)
orvanel_test_kind(e2e_wayland e2e 30) # under a second

if(ORVANEL_HARDEN AND NOT ORVANEL_SANITIZE)
    add_test(NAME package_hardening COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/hardening.sh ${CMAKE_BINARY_DIR})
    orvanel_test_kind(package_hardening package 20)
    # The .deb as Debian's checkers see it.
    add_test(NAME package_lint COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/lint.sh ${CMAKE_BINARY_DIR})
    orvanel_test_kind(package_lint package 60) # about 5 s
    # The same source packs into the same bytes, built elsewhere, later, otherwise set up.
    add_test(NAME package_reproducible
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/reproducible.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                     default)
    orvanel_test_kind(package_reproducible package 300) # about 60 s: one more build of the program
endif()

if(NOT ORVANEL_SANITIZE)
    # The sheet with a real screen reader, Orca, driven by real keys: what it speaks. Release build
    # only: its pace is Orca's, and the sanitizers check the same code through tst_accessibility.
    add_test(NAME e2e_screenreader
             COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/screenreader.py
                     $<TARGET_FILE:orvanel>)
    orvanel_test_kind(e2e_screenreader screenreader 180) # about 55 s
endif()

if(ORVANEL_SANITIZE)
    # The sanitizers' options travel with the tests, so that ctest run any way (preset or not,
    # from the build tree) reports the same. libdbus keeps its read buffer until exit by design.
    get_property(all_tests DIRECTORY PROPERTY TESTS)
    set_property(TEST ${all_tests} APPEND PROPERTY ENVIRONMENT ${ORVANEL_SANITIZER_OPTIONS})
endif()
