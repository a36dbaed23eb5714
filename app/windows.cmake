# The program as Windows takes it: one file, at the top of its folder; a GUI executable, with no
# console window beside it, and the resources Windows reads from it: the icon (the small drawings,
# 16 to 48 px, and the scalable one drawn at 256 px), version information as Explorer's Properties
# shows it, and the manifest.
install(TARGETS orvanel RUNTIME DESTINATION .)
set_target_properties(orvanel PROPERTIES WIN32_EXECUTABLE ON)
find_program(ICOTOOL icotool REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ORVANEL_ICO ${CMAKE_CURRENT_BINARY_DIR}/orvanel.ico)
set(icon_256 ${CMAKE_CURRENT_BINARY_DIR}/orvanel-256.png)
add_custom_command(OUTPUT ${ORVANEL_ICO}
    COMMAND ${RSVG_CONVERT} -w 256 -h 256 -o ${icon_256}
            ${PROJECT_SOURCE_DIR}/packaging/orvanel.svg
    COMMAND ${ICOTOOL} -c -o ${ORVANEL_ICO} ${ORVANEL_ICON_FILES} -r ${icon_256}
    DEPENDS ${ORVANEL_ICON_FILES} ${PROJECT_SOURCE_DIR}/packaging/orvanel.svg VERBATIM)
set(ORVANEL_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/orvanel.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/orvanel.rc.in orvanel.rc @ONLY)
target_sources(orvanel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/orvanel.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/orvanel.rc
                            PROPERTIES OBJECT_DEPENDS "${ORVANEL_ICO};${ORVANEL_MANIFEST}")
# The installer shows the same icon.
set(ORVANEL_ICO ${ORVANEL_ICO} PARENT_SCOPE)
# The windows show only PNG icons, which Qt reads without a plugin: none of the image format
# plugins goes into the program.
qt_import_plugins(orvanel EXCLUDE_BY_TYPE imageformats)
