# The version resource of a Windows program (Explorer's Properties, the installer's and the
# virus scanners' view of it), in German.

# TEXT as a string of a resource script. The firmware label comes from the builder, so nothing in
# it may end the string: quotes are doubled, backslashes doubled, and control characters, which
# no field shows, are refused.
function(resource_string out text)
  foreach(code RANGE 1 32)
    if(code EQUAL 32)
      set(code 127)  # DEL
    endif()
    string(ASCII ${code} control)
    string(FIND "${text}" "${control}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "\"${text}\" has a control character, which a version field cannot show")
    endif()
  endforeach()
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Adds the version resource to TARGET: the project's version, the program's file name and the
# label of the firmware it carries (empty: "Unbekannt", as the window shows it).
function(add_version_resource target firmware_label)
  if(firmware_label STREQUAL "")
    set(firmware_label "Unbekannt")
  endif()
  resource_string(VERSION_COMMENTS "Firmware: ${firmware_label}")
  resource_string(VERSION_ORIGINAL_FILENAME "${target}.exe")
  resource_string(VERSION_INTERNAL_NAME "${target}")
  set(VERSION_TEXT "\"${PROJECT_VERSION}\"")
  set(VERSION_NUMBERS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  # The year of the source's date, so that a rebuild in another year gives the same bytes.
  string(TIMESTAMP VERSION_YEAR "%Y" UTC)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/win/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
