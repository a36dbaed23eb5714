# Run by CPack once it has made its packages, before it moves them to their folder.
#
# CPack writes the members of a .deb with modes from the packer's umask. dpkg-deb, Debian's own
# packer, writes them, and everything in them, the same way whoever packs: owned by root, in
# name order, at SOURCE_DATE_EPOCH. So each .deb is unpacked and packed again with it.
#
# Then SHA256SUMS beside the packages gets their sums, in the form `sha256sum -c` reads, replacing
# older sums of the same names, so that every generator run into one folder adds to one file.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${package}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}"
                    COMMAND_ERROR_IS_FATAL ANY)
    # Unpacking as a user other than root applies the umask.
    execute_process(COMMAND chmod -R u+rwX,go=rX "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -z9 --build "${tree}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()

set(sums_file "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
set(lines "")
if(EXISTS "${sums_file}")
    file(STRINGS "${sums_file}" lines)
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name "${package}" NAME)
    list(FILTER lines EXCLUDE REGEX "  ${name}$")
    file(SHA256 "${package}" sum)
    list(APPEND lines "${sum}  ${name}")
endforeach()
list(SORT lines)
list(JOIN lines "\n" text)
file(WRITE "${sums_file}" "${text}\n")
