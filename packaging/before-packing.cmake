# Run by CPack once it has installed what it packs into its staging folder, before it packs.
#
# Folders CPack makes there itself, such as the .zip's top folder, get their modes from the
# packer's umask, and so would the archive's entries for them. Everything staged gets the modes
# Debian's tools give, whoever packs: read for all, written by the owner, and executable where
# it was.
execute_process(COMMAND chmod -R u+rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
                COMMAND_ERROR_IS_FATAL ANY)
