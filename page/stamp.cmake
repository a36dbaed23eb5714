# Gives the page's folder its version, the digest of its files' content, where the page and its
# service worker need it, and the page its content policy, its program's size and how wide the
# selection window is with its frame (GEOMETRY, as the windows wrote it: render_windows):
#   cmake -DSITE=folder -DINDEX=index.html -DWORKER=sw.js.in -DPOLICY=content-security-policy.txt
#         -DGEOMETRY=geometry.json -P stamp.cmake
# writes SITE/index.html (from INDEX) and SITE/sw.js (from WORKER). The other files of the page
# must be in SITE already: every file at its top is one (but the compressed copies of them).
file(GLOB files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files index.html sw.js)
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
set(digests)
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
endforeach()
file(SHA256 ${INDEX} digest)
string(APPEND digests "index.html ${digest}\n")
# (Read whole: file(STRINGS) would escape the policy's semicolons as a list's.)
file(READ ${POLICY} PAGE_POLICY)
string(STRIP "${PAGE_POLICY}" PAGE_POLICY)
string(APPEND digests "policy ${PAGE_POLICY}\n")
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)

# The files as the page asks for them: its scripts, style and program by version, the rest by name.
# (Space-separated, which keeps the worker's template plain JavaScript: no name has a space.)
set(PAGE_FILES "./")
foreach(file IN LISTS files)
    if(file MATCHES "\\.(js|wasm|css)$")
        string(APPEND PAGE_FILES " ${file}?v=${PAGE_VERSION}")
    else()
        string(APPEND PAGE_FILES " ${file}")
    endif()
endforeach()
file(SIZE ${SITE}/orvanel.wasm PROGRAM_BYTES)
file(READ ${GEOMETRY} geometry)
string(JSON client_width GET "${geometry}" selection client 0)
string(JSON border GET "${geometry}" pageFrame border)
math(EXPR SELECTION_WIDTH "${client_width} + 2 * ${border}")
configure_file(${INDEX} ${SITE}/index.html @ONLY)
configure_file(${WORKER} ${SITE}/sw.js @ONLY)
