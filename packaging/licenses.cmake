# The licences a build bundling Qt ships beside the program (the Windows program, the page):
#   orvanel_bundled_licences(PREFIX [FILE NAME]...)
# sets PREFIX_files and PREFIX_names, the files and the names they ship under: the program's own,
# Qt's (the LGPL 3, which builds on the GPL 3), then the pairs given for what else the build
# bundles.
function(orvanel_bundled_licences prefix)
    set(pairs
        ${PROJECT_SOURCE_DIR}/LICENSE orvanel.txt
        /usr/share/common-licenses/LGPL-3 Qt-LGPL-3.0.txt
        /usr/share/common-licenses/GPL-3 GPL-3.0.txt
        ${ARGN})
    set(files)
    set(names)
    while(pairs)
        list(POP_FRONT pairs file name)
        list(APPEND files ${file})
        list(APPEND names ${name})
    endwhile()
    set(${prefix}_files ${files} PARENT_SCOPE)
    set(${prefix}_names ${names} PARENT_SCOPE)
endfunction()
