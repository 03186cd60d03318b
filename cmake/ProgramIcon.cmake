# The program icon, made at build time from its drawing (src/qt/resources/quorvale.svg): rsvg-convert renders
# one PNG per size, make_ico.py puts them together into quorvale.ico, every image at 32 bits per pixel. The
# sizes are those of kProgramIconSizes (model/IconChoice.h), which the icon's tests hold the .ico to.
#
#   quorvale_add_program_icon(TARGET DIR)
# makes DIR/quorvale.ico and DIR/quorvale-SIZE.png for each size, and the custom target TARGET that builds
# them.
set(QUORVALE_ICON_SIZES 16 24 32 48 64 128 256)
set(QUORVALE_ICON_SVG "${PROJECT_SOURCE_DIR}/src/qt/resources/quorvale.svg")

function(quorvale_add_program_icon target dir)
    find_program(QUORVALE_RSVG_CONVERT rsvg-convert REQUIRED)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(script "${PROJECT_SOURCE_DIR}/src/qt/resources/make_ico.py")
    set(pngs)
    foreach(size IN LISTS QUORVALE_ICON_SIZES)
        set(png "${dir}/quorvale-${size}.png")
        add_custom_command(
            OUTPUT "${png}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
            COMMAND "${QUORVALE_RSVG_CONVERT}" --width=${size} --height=${size} --format=png
                    --output "${png}" "${QUORVALE_ICON_SVG}"
            DEPENDS "${QUORVALE_ICON_SVG}"
            COMMENT "Rendering the program icon at ${size} pixels"
            VERBATIM)
        list(APPEND pngs "${png}")
    endforeach()
    add_custom_command(
        OUTPUT "${dir}/quorvale.ico"
        COMMAND Python3::Interpreter "${script}" "${dir}/quorvale.ico" ${pngs}
        DEPENDS "${script}" ${pngs}
        COMMENT "Making the program icon quorvale.ico"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${dir}/quorvale.ico" ${pngs})
endfunction()
