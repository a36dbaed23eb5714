# The page in a real browser: Debian's chromium, headless, driven by puppeteer-core from npm,
# which downloads no browser of its own. The npm packages go into the build tree, once per test
# run (from npm's cache after the first).
find_program(NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(NPM npm REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(npm_dir ${CMAKE_CURRENT_BINARY_DIR}/npm)
configure_file(e2e/package.json ${npm_dir}/package.json COPYONLY)
configure_file(e2e/package-lock.json ${npm_dir}/package-lock.json COPYONLY)
add_test(NAME page_packages COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
         WORKING_DIRECTORY ${npm_dir})
set_tests_properties(page_packages PROPERTIES FIXTURES_SETUP page_packages)
orvanel_test_kind(page_packages e2e 120)

# The desktop road through the page by mouse, checked against the desktop's own renderings.
add_test(NAME e2e_page
         COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/page.js ${PROJECT_BINARY_DIR}/page
                 ${PROJECT_SOURCE_DIR}/docs)
set_tests_properties(e2e_page PROPERTIES FIXTURES_REQUIRED page_packages
                     ENVIRONMENT NODE_PATH=${npm_dir}/node_modules)
orvanel_test_kind(e2e_page e2e 60)
