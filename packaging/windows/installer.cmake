# Makes the Windows installer with Debian's makensis: installs the build into a folder of its
# own, makes the installer of it, and adds its sum to SHA256SUMS beside it.
#   cmake -DBUILD=<build tree> -DCPACK_ORVANEL_SOURCE_DIR=<source tree> -DSTAGE=<folder to install to>
#         -DOUT=<installer.exe> -DICON=<orvanel.ico> -DVERSION=<x.y.z> -P installer.cmake
# Each file is installed and removed by name, folders deepest last, so that the uninstaller
# removes what was installed and nothing else.

# Every time in the installer is the packages' time, SOURCE_DATE_EPOCH.
include(${CMAKE_CURRENT_LIST_DIR}/../source-date.cmake)
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${STAGE}" --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${STAGE}" "${STAGE}/*")
list(REMOVE_ITEM folders ${files})
list(SORT files)
list(SORT folders)
set(INSTALL "")
set(UNINSTALL "")
foreach(file IN LISTS files)
    get_filename_component(dir "${file}" DIRECTORY)
    string(REPLACE "/" "\\" win_file "${file}")
    string(REPLACE "/" "\\" win_dir "${dir}")
    string(APPEND INSTALL "    SetOutPath \"$INSTDIR\\${win_dir}\"\n")
    string(APPEND INSTALL "    File \"/oname=$INSTDIR\\${win_file}\" \"${STAGE}/${file}\"\n")
    string(APPEND UNINSTALL "    Delete \"$INSTDIR\\${win_file}\"\n")
endforeach()
string(APPEND INSTALL "    SetOutPath \"$INSTDIR\"\n")
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" win_folder "${folder}")
    string(APPEND UNINSTALL "    RMDir \"$INSTDIR\\${win_folder}\"\n")
endforeach()
get_filename_component(out_dir "${OUT}" DIRECTORY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/installer.nsi.in ${out_dir}/installer.nsi @ONLY)
execute_process(COMMAND makensis -V2 ${out_dir}/installer.nsi COMMAND_ERROR_IS_FATAL ANY)

set(CPACK_PACKAGE_FILES "${OUT}")
set(CPACK_PACKAGE_DIRECTORY "${out_dir}")
include(${CMAKE_CURRENT_LIST_DIR}/../after-packing.cmake)
