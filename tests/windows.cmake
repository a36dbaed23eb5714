# Built for Windows on Linux, the suites run under Wine (CMAKE_CROSSCOMPILING_EMULATOR), in a
# Wine prefix of the build tree's own, made once before any of them. Like the program, each is
# one executable with Qt and the runtime linked in.
#
# Not here, because they test what only Linux has: tst_display (the X display check), the X11,
# Wayland, valgrind and screen-reader runs of the program, and the Debian package's checks.
set(wine_prefix ${CMAKE_BINARY_DIR}/wine)
add_test(NAME wine_prefix COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${wine_prefix} WINEDEBUG=-all
                                  /usr/bin/wineboot --init)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)
orvanel_test_kind(wine_prefix window 120)

get_property(all_tests DIRECTORY PROPERTY TESTS)
list(REMOVE_ITEM all_tests wine_prefix)
set_tests_properties(${all_tests} PROPERTIES FIXTURES_REQUIRED wine)
set_property(TEST ${all_tests} APPEND PROPERTY ENVIRONMENT
    "WINEPREFIX=${wine_prefix}" "WINEDEBUG=-all")

# The real program as it ships, under Wine in Xvfb with openbox, driven by real input along the
# same scenario as on Linux: installed first into a folder of its own, as it ships.
add_test(NAME stage COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR}
                            --prefix ${CMAKE_BINARY_DIR}/stage)
set_tests_properties(stage PROPERTIES FIXTURES_SETUP staged)
# A Wine prefix of its own: Wine's desktop process, shared by a prefix's programs, must be one
# started with the X display, not one started by a suite running without any.
set(e2e_prefix ${CMAKE_BINARY_DIR}/wine-e2e)
add_test(NAME wine_e2e_prefix
         COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${e2e_prefix} WINEDEBUG=-all
                 sh -c "wineboot --init && wineserver --kill")
set_tests_properties(wine_e2e_prefix PROPERTIES FIXTURES_SETUP wine_e2e)
orvanel_test_kind(wine_e2e_prefix e2e 120)
add_test(NAME e2e_drive_wine COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/drive.py --wine ${geometry}
                               ${CMAKE_BINARY_DIR}/stage/orvanel.exe)
set_tests_properties(e2e_drive_wine PROPERTIES FIXTURES_REQUIRED "wine_e2e;staged" ENVIRONMENT
                     "WINEPREFIX=${e2e_prefix};WINEDEBUG=-all")
orvanel_test_kind(e2e_drive_wine e2e 120)

# The installer, made and then installed, started and uninstalled in a fresh Wine prefix.
add_test(NAME installer_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target installer)
set_tests_properties(installer_build PROPERTIES FIXTURES_SETUP installer)
orvanel_test_kind(installer_build package 60)
add_test(NAME e2e_installer_wine
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/installer.py ${geometry}
                 ${CMAKE_BINARY_DIR}/orvanel-${PROJECT_VERSION}-windows-x64-setup.exe)
set_tests_properties(e2e_installer_wine PROPERTIES FIXTURES_REQUIRED installer)
orvanel_test_kind(e2e_installer_wine package 60)

# The zip and the installer are reproducible, as the .deb is on Linux: built again from a copy of
# the source elsewhere, later, otherwise set up, they are the same bytes (one more build of the
# program with the same cached Qt).
add_test(NAME package_reproducible
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/reproducible.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                 windows)
set_tests_properties(package_reproducible PROPERTIES ENVIRONMENT "ORVANEL_QT_WINDOWS=${CMAKE_FIND_ROOT_PATH}"
                     RUN_SERIAL ON)
orvanel_test_kind(package_reproducible package 100)
