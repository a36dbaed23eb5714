# The page's folder, which any static web host serves as it is. The program, the page that loads
# it, its icons, its web app manifest and service worker (installable, and offline after one
# visit), the licences of what it embeds, and a gzip and a brotli copy of every file that
# compresses, for hosts that serve those as they are asked for.
set(site ${PROJECT_BINARY_DIR}/page)
set(program_dir $<TARGET_FILE_DIR:orvanel>)

# The page's own scripts and style sheet, beside the program's; each one concern (README.md).
file(GLOB page_code CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.js ${CMAKE_CURRENT_SOURCE_DIR}/*.css)
set(page_files
    ${page_code}
    ${CMAKE_CURRENT_SOURCE_DIR}/manifest.webmanifest
    ${PROJECT_SOURCE_DIR}/packaging/orvanel.svg
    ${PROJECT_SOURCE_DIR}/packaging/icons/orvanel-32.png
    ${PROJECT_SOURCE_DIR}/packaging/icons/orvanel-48.png)
include(${PROJECT_SOURCE_DIR}/packaging/licenses.cmake)
orvanel_bundled_licences(licences
    ${CMAKE_CURRENT_SOURCE_DIR}/licenses/README.txt README.txt
    /usr/share/doc/fonts-ipafont-gothic/copyright IPA-Font-License.txt)

set(copy_licences)
foreach(file name IN ZIP_LISTS licences_files licences_names)
    list(APPEND copy_licences COMMAND ${CMAKE_COMMAND} -E copy ${file} ${site}/licenses/${name})
endforeach()

# The icons a home screen or an installed app shows, drawn from the scalable one.
find_program(RSVG_CONVERT rsvg-convert REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(draw_icons)
foreach(size IN ITEMS 192 512)
    list(APPEND draw_icons COMMAND ${RSVG_CONVERT} -w ${size} -h ${size}
         -o ${site}/orvanel-${size}.png ${PROJECT_SOURCE_DIR}/packaging/orvanel.svg)
endforeach()

# The program's glue, minified (tools/minify_js.js, with Debian's terser).
find_program(NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)

find_program(BROTLI brotli REQUIRED NO_CMAKE_FIND_ROOT_PATH)
# gzip's format, written by zopfli, which makes it smaller than gzip -9 does, for the hosts that
# serve only gzip. Its header has no name or time: the same files give the same bytes.
find_program(ZOPFLI zopfli REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(outputs)
set(compress)
set(compressed index.html sw.js orvanel.js orvanel.wasm orvanel.svg)
foreach(file IN LISTS page_code)
    get_filename_component(name ${file} NAME)
    list(APPEND compressed ${name})
endforeach()
foreach(name IN LISTS compressed)
    list(APPEND outputs ${site}/${name}.gz ${site}/${name}.br)
    list(APPEND compress
         COMMAND ${ZOPFLI} --i5 ${site}/${name}
         COMMAND ${BROTLI} -q 11 -f -k ${site}/${name})
endforeach()

add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/licenses
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${program_dir}/orvanel.wasm ${site}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${NODE} ${PROJECT_SOURCE_DIR}/tools/minify_js.js
            ${program_dir}/orvanel.js ${site}/orvanel.js
    ${copy_licences}
    ${draw_icons}
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DINDEX=${CMAKE_CURRENT_SOURCE_DIR}/index.html
            -DWORKER=${CMAKE_CURRENT_SOURCE_DIR}/sw.js.in
            -DPOLICY=${CMAKE_CURRENT_SOURCE_DIR}/content-security-policy.txt
            -DGEOMETRY=${PROJECT_BINARY_DIR}/geometry.json
            -P ${CMAKE_CURRENT_SOURCE_DIR}/stamp.cmake
    ${compress}
    DEPENDS orvanel $<TARGET_FILE:orvanel> ${page_files} ${licences_files}
            ${CMAKE_CURRENT_SOURCE_DIR}/index.html ${CMAKE_CURRENT_SOURCE_DIR}/sw.js.in
            ${CMAKE_CURRENT_SOURCE_DIR}/stamp.cmake ${PROJECT_SOURCE_DIR}/tools/minify_js.js
            ${CMAKE_CURRENT_SOURCE_DIR}/content-security-policy.txt ${PROJECT_BINARY_DIR}/geometry.json
    COMMENT "Putting the page together in ${site}"
    VERBATIM)
add_custom_target(page ALL DEPENDS ${outputs})
# geometry.json comes from the tools built for this machine (cmake/host-tools.cmake), which write it
# as their last step.
add_dependencies(page host_tools)
