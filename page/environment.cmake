# Included before project(), for a build for the page: Qt for WebAssembly finds emscripten through
# the EMSDK folder each time it configures, and Debian's emscripten needs Debian's node modules
# (NODE_PATH) when it links. Both are remembered from the first configure (scripts/build.sh sets
# them, as scripts/qt-common.sh says), so that a build that configures or links again finds them
# without that environment. Any other build has neither, and this does nothing there.
if(DEFINED ENV{EMSDK} AND EXISTS "$ENV{EMSDK}/.emscripten")
    set(ORVANEL_EMSDK "$ENV{EMSDK}" CACHE PATH "The emsdk folder Qt for WebAssembly was found with")
elseif(ORVANEL_EMSDK)
    set(ENV{EMSDK} "${ORVANEL_EMSDK}")
endif()
if(DEFINED ENV{NODE_PATH} AND NOT ORVANEL_NODE_PATH)
    set(ORVANEL_NODE_PATH "$ENV{NODE_PATH}" CACHE PATH "The node modules emscripten links with")
endif()
