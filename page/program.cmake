# How a program is built for the page: the program itself (app/) and the baseline its start is
# measured against (bench/) alike. Functions, called where each program is defined.

# What a page cannot find beside it: the Japanese font, cut down to the characters in CHARACTERS (a
# file the build writes), since the page downloads all of it; a resource of TARGET under /fonts.
# ORVANEL_PAGE_FONT names the cut font, for the check that it draws every text and for the baseline.
# Cut down to what the page reads of it, too: Qt's page draws glyphs unhinted, so neither the
# glyphs' hinting instructions nor the font's hinting tables are ever run (they were half the
# font); and it shapes no text (no HarfBuzz) and lays out none vertically, so the layout tables and
# vertical metrics go.
function(orvanel_page_font target characters)
    find_program(PYFTSUBSET pyftsubset REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    set(full_font /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf)
    set(fonts ${CMAKE_CURRENT_BINARY_DIR}/page-fonts)
    set(ORVANEL_PAGE_FONT ${fonts}/ipagp.ttf CACHE INTERNAL "The font the page draws with")
    add_custom_command(
        OUTPUT ${fonts}/ipagp.ttf
        COMMAND ${PYFTSUBSET} ${full_font} --text-file=${characters} --no-hinting
                --drop-tables+=GDEF,GSUB,GPOS,vhea,vmtx,gasp --output-file=${fonts}/ipagp.ttf
        DEPENDS ${full_font} ${characters}
        COMMENT "Cutting the font down to what the program shows"
        VERBATIM)
    qt_add_resources(${target} orvanel_page_fonts PREFIX /fonts BASE ${fonts}
                     FILES ${fonts}/ipagp.ttf OPTIONS --format-version 1)
endfunction()

# TARGET, an executable whose main() is in MAIN, linked for the page.
function(orvanel_page_program target main)
    # Linked for size, as the page downloads every byte. (The tests link in a fraction of the
    # time without.) No asyncify: nothing in the program waits in a nested event loop there.
    target_link_options(${target} PRIVATE -Os)
    # Glue that builds no functions from strings, so that the page runs under a content policy
    # without 'unsafe-eval' (embind has a way of its own without them).
    target_link_options(${target} PRIVATE -sDYNAMIC_EXECUTION=0)
    # The memory the page reserves as the program starts: what the program needs at its peak on a
    # desktop's screen, the whole scenario of use taken (Qt's default is more than twice as much;
    # docs/benchmarks.md). A phone's denser screen needs more for the sheet, and the memory grows
    # to it there.
    set_target_properties(${target} PROPERTIES QT_WASM_INITIAL_MEMORY 20MB)
    # In a page the application's event loop leaves main() for the browser's own loop by a
    # JavaScript exception, keeping main's frame as it is. With WebAssembly's own exceptions,
    # cleanups in main() would catch it and destroy the application and its windows on the way
    # out: main() has none, as Qt's own code has none.
    set_source_files_properties(${main} PROPERTIES COMPILE_OPTIONS -fignore-exceptions)
    # The windows show only PNG icons, which Qt reads without a plugin: none of the image format
    # plugins goes in.
    qt_import_plugins(${target} EXCLUDE_BY_TYPE imageformats)
endfunction()
