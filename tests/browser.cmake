# The page in real browsers, Debian's own: chromium and Firefox ESR driven by puppeteer-core from
# npm (which downloads no browser of its own), WebKitGTK by its WebDriver. The npm packages go
# into the build tree, once per test run (from npm's cache after the first).
find_program(NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(NPM npm REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(npm_dir ${CMAKE_CURRENT_BINARY_DIR}/npm)
configure_file(e2e/page/package.json ${npm_dir}/package.json COPYONLY)
configure_file(e2e/page/package-lock.json ${npm_dir}/package-lock.json COPYONLY)
add_test(NAME page_packages COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
         WORKING_DIRECTORY ${npm_dir})
set_tests_properties(page_packages PROPERTIES FIXTURES_SETUP page_packages)
orvanel_test_kind(page_packages e2e 120)

set(xvfb xvfb-run -a -s "-screen 0 1400x1100x24 -noreset")

# A scenario through the page, tests/e2e/page/SCRIPT, in node with the npm packages, given the page's
# folder and then ARGS; under a real X server where the engine shows a real window (XVFB). Two run
# side by side: each waits on the page more than it computes, and waits for what it looks for, not
# for a time. But two xvfb-run at once may pick the same display, so one at a time of those; and a
# scenario of touch gestures (SERIAL), whose drags must not stall, runs alone.
function(orvanel_page_test name script seconds)
    cmake_parse_arguments(ARG "XVFB;SERIAL" "" "ARGS" ${ARGN})
    set(display)
    if(ARG_XVFB)
        set(display ${xvfb})
    endif()
    add_test(NAME ${name}
             COMMAND ${display} ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/${script}
                     ${PROJECT_BINARY_DIR}/page ${ARG_ARGS})
    # (The longest first, so that the two sides end together: the time limit says which.)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED page_packages COST ${seconds}
                         ENVIRONMENT NODE_PATH=${npm_dir}/node_modules)
    if(ARG_XVFB)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb_run)
    endif()
    if(ARG_SERIAL)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL ON)
    endif()
    orvanel_test_kind(${name} e2e ${seconds})
endfunction()

# A scenario in each of the three browser engines: chromium headless (NAME); Firefox ESR and WebKitGTK
# with real windows, under Xvfb (NAME_firefox, NAME_webkit).
function(orvanel_page_test_in_engines name script seconds)
    cmake_parse_arguments(ARG "" "" "ARGS" ${ARGN})
    orvanel_page_test(${name} ${script} ${seconds} ARGS ${ARG_ARGS})
    foreach(engine IN ITEMS firefox webkit)
        orvanel_page_test(${name}_${engine} ${script} ${seconds} XVFB ARGS ${ARG_ARGS} --engine ${engine})
    endforeach()
endfunction()

# The desktop scenario through the page, by mouse and by keys, its windows checked against the
# desktop's own renderings, in each engine.
orvanel_page_test_in_engines(e2e_page_scenario scenario.js 150 ARGS ${PROJECT_SOURCE_DIR}/docs ${geometry})

# The first visit on a slow network, the program sent with brotli (in chromium also gzip, or as it
# is): the loading bar says how far, and then that the program starts; in each engine.
orvanel_page_test_in_engines(e2e_page_loading loading.js 60 ARGS ${geometry})

# A phone and a tablet, emulated in chromium: the whole scenario by taps and drags, turned on its side
# and back.
orvanel_page_test(e2e_page_touch touch.js 180 ARGS ${geometry})

# The page as a screen reader gets it, in chromium: the whole scenario through the accessibility tree
# alone, the mirror kept in step both ways, and axe-core on each window.
orvanel_page_test(e2e_page_accessibility accessibility.js 120 ARGS ${geometry})

# Nothing lost when the browser puts the page away: reloaded, back and forward, frozen and resumed,
# on a desktop's and a phone's viewport (one test each); a new tab and 終了 start afresh; spoiled
# states refused.
foreach(viewport IN ITEMS desktop phone)
    orvanel_page_test(e2e_page_restore_${viewport} restore.js 180 ARGS ${geometry} --viewport ${viewport})
endforeach()

# Installable, and offline after one visit; a new version replaces the old one whole.
orvanel_page_test(e2e_page_offline offline.js 120
                  ARGS ${PROJECT_SOURCE_DIR}/page ${CMAKE_COMMAND} ${geometry})

# The same scenario in Firefox ESR and WebKitGTK, through the desktop's accessibility bus (AT-SPI), as
# a screen reader takes it: a real window under Xvfb, a session bus and the accessibility bus.
foreach(engine IN ITEMS firefox webkit)
    add_test(NAME e2e_page_atspi_${engine}
             COMMAND ${xvfb} dbus-run-session -- ${SYSTEM_PYTHON3}
                     ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/atspi.py ${engine} ${PROJECT_BINARY_DIR}/page)
    set_tests_properties(e2e_page_atspi_${engine} PROPERTIES RESOURCE_LOCK xvfb_run)
    orvanel_test_kind(e2e_page_atspi_${engine} screenreader 120)
endforeach()

# The page with a real screen reader: Orca reading Firefox ESR, driven by real keys, heard to say
# what it says of the desktop program.
add_test(NAME e2e_page_screenreader
         COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/screenreader.py
                 ${PROJECT_BINARY_DIR}/page)
set_tests_properties(e2e_page_screenreader PROPERTIES RUN_SERIAL ON)
orvanel_test_kind(e2e_page_screenreader screenreader 180)

# The page's gzip and brotli copies, as a host serves them, hold what the page's files hold.
add_test(NAME package_compressed
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/compressed.sh ${PROJECT_BINARY_DIR}/page)
orvanel_test_kind(package_compressed package 30)

# The page's content policy, said once, as the page carries it and as the docs give it to hosts.
add_test(NAME package_policy
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/policy.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/page)
orvanel_test_kind(package_policy package 30)

# Every text the windows can show, the error box's and Qt's own included, has a glyph in the font
# the page draws with, cut down to what the program's sources hold.
add_test(NAME package_glyphs
         COMMAND ${SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/check_glyphs.py
                 ${PROJECT_BINARY_DIR}/texts.txt ${ORVANEL_PAGE_FONT})
orvanel_test_kind(package_glyphs package 30)
