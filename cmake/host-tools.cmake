# A build for another system (Windows, a browser's page) cannot run what it builds: its tools are
# built for this machine instead, from the same tree with the machine's own Qt, and what they write
# is copied into the build. Built again whenever the build is, so that a changed layout reaches the
# tests; after the first time only what changed is rebuilt. The builds for Windows and for the page
# share one folder of them beside their own (build/host-tools), so that the tools are built once.
include(ExternalProject)
set(ORVANEL_HOST_TOOLS_DIR ${PROJECT_BINARY_DIR}/../host-tools CACHE PATH
    "Where the tools are built for this machine, shared by the builds for other systems")
ExternalProject_Add(host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${ORVANEL_HOST_TOOLS_DIR}
    CMAKE_ARGS -DORVANEL_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DORVANEL_HARDEN=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target geometry texts
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different <BINARY_DIR>/geometry.json
                    <BINARY_DIR>/texts.txt ${PROJECT_BINARY_DIR}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/geometry.json ${PROJECT_BINARY_DIR}/texts.txt)
