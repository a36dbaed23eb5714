# Read by CPack before it packs: the time written into every package, unless SOURCE_DATE_EPOCH is
# set already, is that of the last commit, so that anyone who builds the same commit gets the
# same bytes. Outside a git checkout, the date of the newest changelog entry stands in.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_ORVANEL_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT epoch)
        execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_ORVANEL_SOURCE_DIR}/packaging/changelog"
                                -STimestamp
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# A .zip keeps each entry's time as a DOS date and time, which is local time: packed in UTC, the
# same moment gives the same bytes in every time zone.
set(ENV{TZ} UTC)
