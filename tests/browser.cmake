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

# Where the windows' components are, as the windows themselves say (tools/render_windows, built
# for this machine: cmake/host-tools.cmake).
set(geometry --geometry ${PROJECT_BINARY_DIR}/geometry.json)

# The desktop road through the page, by mouse and by keys, its windows checked against the
# desktop's own renderings, in each of the three browser engines: chromium headless; Firefox ESR
# and WebKitGTK with real windows, under Xvfb. Each engine's browser is a heavy process that
# draws WebGL in software: one at a time, so that two cores do not starve them.
set(xvfb xvfb-run -a -s "-screen 0 1400x1100x24 -noreset")
foreach(engine IN ITEMS chromium firefox webkit)
    if(engine STREQUAL chromium)
        set(name e2e_page)
        set(display)
    else()
        set(name e2e_page_${engine})
        set(display ${xvfb})
    endif()
    add_test(NAME ${name}
             COMMAND ${display} ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/road.js ${PROJECT_BINARY_DIR}/page
                     ${PROJECT_SOURCE_DIR}/docs ${geometry} --engine ${engine})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED page_packages RUN_SERIAL ON
                         ENVIRONMENT NODE_PATH=${npm_dir}/node_modules)
    orvanel_test_kind(${name} e2e 150)
endforeach()

# A phone and a tablet, emulated in chromium: the whole road by taps and drags, turned on its side
# and back.
add_test(NAME e2e_page_touch
         COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/touch.js ${PROJECT_BINARY_DIR}/page ${geometry})
set_tests_properties(e2e_page_touch PROPERTIES FIXTURES_REQUIRED page_packages RUN_SERIAL ON
                     ENVIRONMENT NODE_PATH=${npm_dir}/node_modules)
orvanel_test_kind(e2e_page_touch e2e 180)

# The page as a screen reader gets it, in chromium: the whole road through the accessibility tree
# alone, the mirror kept in step both ways, and axe-core on each window.
add_test(NAME e2e_page_accessibility
         COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/accessibility.js ${PROJECT_BINARY_DIR}/page
                 ${geometry})
set_tests_properties(e2e_page_accessibility PROPERTIES FIXTURES_REQUIRED page_packages RUN_SERIAL ON
                     ENVIRONMENT NODE_PATH=${npm_dir}/node_modules)
orvanel_test_kind(e2e_page_accessibility e2e 120)

# The same road in Firefox ESR and WebKitGTK, through the desktop's accessibility bus (AT-SPI), as
# a screen reader takes it: a real window under Xvfb, a session bus and the accessibility bus.
foreach(engine IN ITEMS firefox webkit)
    add_test(NAME e2e_page_atspi_${engine}
             COMMAND ${xvfb} dbus-run-session -- /usr/bin/python3
                     ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/atspi.py ${engine} ${PROJECT_BINARY_DIR}/page)
    set_tests_properties(e2e_page_atspi_${engine} PROPERTIES RUN_SERIAL ON)
    orvanel_test_kind(e2e_page_atspi_${engine} screenreader 120)
endforeach()

# The page with a real screen reader: Orca reading Firefox ESR, driven by real keys, heard to say
# what it says of the desktop program.
add_test(NAME e2e_page_screenreader
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/pagescreenreader.py ${PROJECT_BINARY_DIR}/page)
set_tests_properties(e2e_page_screenreader PROPERTIES RUN_SERIAL ON)
orvanel_test_kind(e2e_page_screenreader screenreader 180)

# Nothing lost when the browser puts the page away: reloaded, back and forward, frozen and resumed,
# on a desktop's and a phone's viewport; a new tab and 終了 start afresh; spoiled states refused.
add_test(NAME e2e_page_restore
         COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/restore.js ${PROJECT_BINARY_DIR}/page ${geometry})
set_tests_properties(e2e_page_restore PROPERTIES FIXTURES_REQUIRED page_packages RUN_SERIAL ON
                     ENVIRONMENT NODE_PATH=${npm_dir}/node_modules)
orvanel_test_kind(e2e_page_restore e2e 240)

# Installable, and offline after one visit; a new version replaces the old one whole.
add_test(NAME e2e_page_offline
         COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page/offline.js ${PROJECT_BINARY_DIR}/page
                 ${PROJECT_SOURCE_DIR}/page ${CMAKE_COMMAND} ${geometry})
set_tests_properties(e2e_page_offline PROPERTIES FIXTURES_REQUIRED page_packages RUN_SERIAL ON
                     ENVIRONMENT NODE_PATH=${npm_dir}/node_modules)
orvanel_test_kind(e2e_page_offline e2e 120)
