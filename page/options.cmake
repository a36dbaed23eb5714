# How everything is compiled and linked for the page, included at the top of the tree so that it
# holds for every folder.
if(ORVANEL_NODE_PATH)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ORVANEL_NODE_PATH})
endif()
# The handlers catch what they raise, with WebAssembly's own exceptions (every engine the page
# runs in has them: Chrome 95, Firefox 100, Safari 15.2 on). emscripten's other way, a JavaScript
# trampoline around every call that may throw past a destructor, made most calls of the program's
# own code a round trip through JavaScript. Qt's own code throws nothing.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# And setjmp and longjmp the same way, as Qt for the page has them (scripts/build-qt-wasm.sh).
add_compile_options(-sSUPPORT_LONGJMP=wasm)
add_link_options(-sSUPPORT_LONGJMP=wasm)
# The program's own code compiled for size, as Qt for the page is: the page downloads it, and the
# browser compiles it before it runs; the sheet's generated set-up alone is one long function.
add_compile_options($<$<CONFIG:Release>:-Os>)
