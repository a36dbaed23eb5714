# Tests of what only Linux has: the X display check, the real program on X11 and Wayland,
# under valgrind and a screen reader, and the Debian package.

# The program's check for a display, against a real X server and a stale one.
orvanel_test(tst_display LIBS orvanel_displaycheck)

# The real program in a real X server with a window manager, driven by real input.
add_test(NAME e2e_drive
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/drive.py ${geometry}
                 $<TARGET_FILE:orvanel>)
orvanel_test_kind(e2e_drive e2e 90)

# A thousands-strong burst of random real clicks and keys on both windows; the program must live
# through it and still end cleanly.
add_test(NAME e2e_burst
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/burst.py ${geometry}
                 $<TARGET_FILE:orvanel>)
orvanel_test_kind(e2e_burst e2e 60)

if(NOT ORVANEL_SANITIZE)
    # The same scenario under valgrind's memcheck (it cannot run on a sanitized binary).
    add_test(NAME e2e_drive_valgrind
             COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/drive.py ${geometry} --valgrind
                     $<TARGET_FILE:orvanel>)
    orvanel_test_kind(e2e_drive_valgrind e2e 90)
endif()

# The windows as the program draws them, whatever the desktop's theme: the same pixels under a dark
# Plasma theme as under none. The benchmarks' bare Qt program shows that the theme reaches Qt.
add_test(NAME e2e_theme
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/theme.py ${geometry}
                 $<TARGET_FILE:orvanel> $<TARGET_FILE:baseline>)
orvanel_test_kind(e2e_theme e2e 60)

# The real program on Wayland, natively, under weston's headless compositor.
# It finds the components by what they do, as the build's geometry.json says.
add_library(wayland_driver MODULE e2e/desktop/wayland_driver.cpp)
target_link_libraries(wayland_driver PRIVATE Qt6::Widgets Qt6::Test)
target_include_directories(wayland_driver PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(wayland_driver PRIVATE
                           ORVANEL_GEOMETRY_FILE="${PROJECT_BINARY_DIR}/geometry.json")
add_dependencies(wayland_driver geometry)
add_test(NAME e2e_wayland
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/wayland.py
                 $<TARGET_FILE:orvanel> $<TARGET_FILE:wayland_driver>)
orvanel_test_kind(e2e_wayland e2e 30)

if(ORVANEL_HARDEN AND NOT ORVANEL_SANITIZE)
    add_test(NAME package_hardening COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/hardening.sh ${CMAKE_BINARY_DIR})
    orvanel_test_kind(package_hardening package 20)
    # The .deb as Debian's checkers see it.
    add_test(NAME package_lint COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/lint.sh ${CMAKE_BINARY_DIR})
    orvanel_test_kind(package_lint package 60)
    # The same source packs into the same bytes, built elsewhere, later, otherwise set up (one more
    # build of the program).
    add_test(NAME package_reproducible
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/reproducible.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                     default)
    orvanel_test_kind(package_reproducible package 300)
endif()

if(NOT ORVANEL_SANITIZE)
    # The sheet with a real screen reader, Orca, driven by real keys: what it speaks. Release build
    # only: its pace is Orca's, and the sanitizers check the same code through tst_accessibility.
    add_test(NAME e2e_screenreader
             COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop/screenreader.py
                     $<TARGET_FILE:orvanel>)
    orvanel_test_kind(e2e_screenreader screenreader 180)
endif()

if(ORVANEL_SANITIZE)
    # The sanitizers' options travel with the tests, so that ctest run any way (preset or not,
    # from the build tree) reports the same. libdbus keeps its read buffer until exit by design.
    get_property(all_tests DIRECTORY PROPERTY TESTS)
    set_property(TEST ${all_tests} APPEND PROPERTY ENVIRONMENT ${ORVANEL_SANITIZER_OPTIONS})
endif()

if(NOT ORVANEL_SANITIZE)
    # The code's form, as the ecosystems' own tools want it: clang-format for the C++ (.clang-format),
    # Prettier for the JavaScript and ESLint for its mistakes (one config of each at the root; the
    # tools from npm, installed into the build tree).
    # Looked for, not required: building and running the program needs neither, and a build made
    # before scripts/deps.sh installed them configures all the same. A test whose tool is missing
    # fails, saying so; the next configure finds it once installed.
    find_program(NPM npm)
    find_program(CLANG_FORMAT clang-format)
    foreach(tool NPM CLANG_FORMAT)
        if(NOT ${tool})
            string(TOLOWER ${tool} name)
            string(REPLACE "_" "-" name ${name})
            set(${tool} sh -c "echo '${name} is missing: scripts/deps.sh test installs it' >&2; exit 1" --)
        endif()
    endforeach()
    set(js_tools ${CMAKE_CURRENT_BINARY_DIR}/js-tools)
    configure_file(${PROJECT_SOURCE_DIR}/package.json ${js_tools}/package.json COPYONLY)
    configure_file(${PROJECT_SOURCE_DIR}/package-lock.json ${js_tools}/package-lock.json COPYONLY)
    add_test(NAME js_tools COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
             WORKING_DIRECTORY ${js_tools})
    set_tests_properties(js_tools PROPERTIES FIXTURES_SETUP js_tools)
    orvanel_test_kind(js_tools lint 120)
    # Every folder of the tree that CMake builds from: a new one is checked without being named.
    file(GLOB folders LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/*/CMakeLists.txt)
    list(TRANSFORM folders REPLACE "/CMakeLists.txt$" "")
    set(cpp_files)
    set(js_files)
    foreach(folder IN LISTS folders)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
             ${PROJECT_SOURCE_DIR}/${folder}/*.h)
        list(APPEND cpp_files ${found})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.js)
        list(APPEND js_files ${found})
    endforeach()
    list(FILTER js_files EXCLUDE REGEX "/node_modules/")
    add_test(NAME format_cpp COMMAND ${CLANG_FORMAT} --dry-run --Werror ${cpp_files})
    orvanel_test_kind(format_cpp lint 30)
    add_test(NAME format_js
             COMMAND ${js_tools}/node_modules/.bin/prettier --check ${js_files}
                     ${PROJECT_SOURCE_DIR}/page/sw.js.in ${PROJECT_SOURCE_DIR}/eslint.config.js
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    add_test(NAME lint_js
             COMMAND ${js_tools}/node_modules/.bin/eslint --max-warnings 0 ${js_files}
                     ${PROJECT_SOURCE_DIR}/page/sw.js.in ${PROJECT_SOURCE_DIR}/eslint.config.js
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(format_js lint_js PROPERTIES FIXTURES_REQUIRED js_tools
                         ENVIRONMENT NODE_PATH=${js_tools}/node_modules)
    orvanel_test_kind(format_js lint 60)
    orvanel_test_kind(lint_js lint 60)
endif()
