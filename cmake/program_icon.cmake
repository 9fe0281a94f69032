# The program's icon, drawn at build time by make_program_icon (demo/step_pictures): the window's
# icon images inside the program (wm iconphoto, on both systems) and, for Windows, the .ico that
# Explorer and the taskbar show for the .exe.
set(ICON_DIR ${CMAKE_BINARY_DIR}/icon)
file(MAKE_DIRECTORY ${ICON_DIR})

function(draw_program_icon size)
  add_custom_command(
    OUTPUT ${ICON_DIR}/${size}.png
    COMMAND make_program_icon ${ICON_DIR}/${size}.png ${size}
    DEPENDS make_program_icon
    COMMENT "Drawing the program's icon at ${size} pixels"
    VERBATIM)
endfunction()

# The window's icon: a few sizes, the window manager or Windows picks; as base64 text for Tk.
set(window_icon_texts "")
foreach(size 16 32 48 64)
  draw_program_icon(${size})
  add_custom_command(
    OUTPUT ${ICON_DIR}/${size}.b64
    COMMAND encode_base64 ${ICON_DIR}/${size}.png ${ICON_DIR}/${size}.b64
    DEPENDS encode_base64 ${ICON_DIR}/${size}.png
    VERBATIM)
  list(APPEND window_icon_texts ${ICON_DIR}/${size}.b64)
endforeach()
add_custom_command(
  OUTPUT ${ICON_DIR}/window_icon_images.cpp
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${ICON_DIR}/window_icon_images.cpp
          "-DINPUTS=${window_icon_texts}" -P ${PROJECT_SOURCE_DIR}/cmake/window_icon_source.cmake
  DEPENDS ${window_icon_texts} ${PROJECT_SOURCE_DIR}/cmake/window_icon_source.cmake
  VERBATIM)
set(WINDOW_ICON_SOURCE ${ICON_DIR}/window_icon_images.cpp)
add_custom_target(window_icon_images DEPENDS ${WINDOW_ICON_SOURCE})

# The .exe's icon: the sizes Windows asks for, 256 stored as PNG, the others as bitmaps.
if(WIN32)
  find_program(ICOTOOL icotool REQUIRED)  # Debian's icoutils
  set(PROGRAM_ICON ${ICON_DIR}/zarnu-updater.ico)
  draw_program_icon(24)
  draw_program_icon(256)
  set(ico_bitmaps ${ICON_DIR}/16.png ${ICON_DIR}/24.png ${ICON_DIR}/32.png ${ICON_DIR}/48.png
                  ${ICON_DIR}/64.png)
  add_custom_command(
    OUTPUT ${PROGRAM_ICON}
    COMMAND ${ICOTOOL} --create --output=${PROGRAM_ICON} ${ico_bitmaps} --raw=${ICON_DIR}/256.png
    DEPENDS ${ico_bitmaps} ${ICON_DIR}/256.png
    COMMENT "Putting the program's icon together"
    VERBATIM)
  add_custom_target(program_icon DEPENDS ${PROGRAM_ICON})
endif()
