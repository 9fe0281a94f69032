# The Windows program, cross-built (cmake/mingw-w64-x86_64.cmake): Tcl/Tk and pixman static from
# scripts/windows-toolchain.sh; the build steps (base64, hashes, step pictures) and the demo's
# sample firmware from a Linux build of this tree in HOST_BUILD_DIR.
set(HOST_BUILD_DIR "" CACHE PATH "Linux build of this tree, whose build tools the cross build runs")
if(NOT EXISTS "${HOST_BUILD_DIR}/host-tools.cmake")
  message(FATAL_ERROR "HOST_BUILD_DIR must name a Linux build of this tree (make build), "
                      "not \"${HOST_BUILD_DIR}\"")
endif()
include(${HOST_BUILD_DIR}/host-tools.cmake)

set(prefix ${WINDOWS_TOOLCHAIN_PREFIX})
foreach(file lib/libtk86.a lib/libtcl86.a lib/libpixman-1.a bin/bossac.exe include/xxhash.h
             include/stb/stb_image.h include/zlib.h share/tk-rc/tk_base.rc)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "${prefix}/${file} is missing: run make windows-toolchain")
  endif()
endforeach()

# NETAPI32 and USERENV are no known system DLLs, which Windows would look for beside the program
# first: Tcl's calls to them load them at the first call instead, by then only from System32
# (win/system_dlls_only.c).
find_program(DLLTOOL x86_64-w64-mingw32-dlltool REQUIRED)
set(delay_loaded "")
foreach(dll netapi32 userenv)
  set(import_library ${CMAKE_BINARY_DIR}/lib${dll}-delay-loaded.a)
  execute_process(COMMAND ${DLLTOOL} --input-def ${PROJECT_SOURCE_DIR}/win/${dll}.def
                          --output-delaylib ${import_library} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/win/${dll}.def)
  list(APPEND delay_loaded ${import_library})
endforeach()

# Tk before Tcl, each stub library after its library; then what they use of Windows.
target_include_directories(tcl_tk SYSTEM INTERFACE ${prefix}/include)
target_compile_definitions(tcl_tk INTERFACE STATIC_BUILD)
target_link_libraries(tcl_tk INTERFACE
  ${prefix}/lib/libtk86.a ${prefix}/lib/libtkstub86.a ${prefix}/lib/libtcl86.a
  ${prefix}/lib/libtclstub86.a
  ${delay_loaded} ws2_32 gdi32 comdlg32 imm32 comctl32 shell32 uuid ole32 oleaut32)
target_include_directories(pixman SYSTEM INTERFACE ${prefix}/include/pixman-1)
target_link_libraries(pixman INTERFACE ${prefix}/lib/libpixman-1.a)
target_include_directories(header_libraries SYSTEM INTERFACE ${prefix}/include)
# zlib: the copy inside Tcl's static library, with its headers from the toolchain.
target_link_libraries(zlib INTERFACE tcl_tk)

# The demo's firmware comes with the host's build of the simulator.
set(SAMPLE_FIRMWARE_BIN ${HOST_BUILD_DIR}/sample-firmware.bin)
add_custom_target(sample_firmware)

# Tcl's and Tk's script library as resources of the program: the type TCLLIB, "INDEX" the list
# of paths, one a line, and the file on line n the resource numbered n (read by
# script_library/script_library_windows.cpp). Left out: time zones and clock's translations, which the
# program never uses, Tk's demos and images.
set(library ${prefix}/lib)
file(GLOB_RECURSE library_files RELATIVE ${library} CONFIGURE_DEPENDS
     ${library}/tcl8.6/* ${library}/tk8.6/* ${library}/tcl8/*)
list(FILTER library_files EXCLUDE REGEX "^tcl8\\.6/(tzdata|msgs)/|^tk8\\.6/(demos|images)/|\\.c$")
list(SORT library_files)
set(library_index "")
set(SCRIPT_LIBRARY_RESOURCES "INDEX TCLLIB \"${CMAKE_BINARY_DIR}/script-library.txt\"\n")
set(number 1)
foreach(file IN LISTS library_files)
  string(APPEND library_index "${file}\n")
  string(APPEND SCRIPT_LIBRARY_RESOURCES "${number} TCLLIB \"${library}/${file}\"\n")
  math(EXPR number "${number} + 1")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/script-library.txt.new "${library_index}")
file(COPY_FILE ${CMAKE_BINARY_DIR}/script-library.txt.new ${CMAKE_BINARY_DIR}/script-library.txt
     ONLY_IF_DIFFERENT)

include(${PROJECT_SOURCE_DIR}/cmake/version_resource.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/signing.cmake)

# The bossac.exe the shipped program carries: a copy, signed when the program is.
if(BOSSAC_EXE)
  set(SHIPPED_BOSSAC ${CMAKE_BINARY_DIR}/carried/bossac.exe)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/carried)
  signed_copy(${BOSSAC_EXE} ${SHIPPED_BOSSAC})
else()
  set(SHIPPED_BOSSAC "")
endif()

set(MANIFEST ${PROJECT_SOURCE_DIR}/win/zarnu-updater.manifest CACHE INTERNAL "")
set(WINDOWS_RESOURCES ${CMAKE_BINARY_DIR}/program.rc CACHE INTERNAL "")
configure_file(${PROJECT_SOURCE_DIR}/win/program.rc.in ${WINDOWS_RESOURCES} @ONLY)

# A program of the window subsystem (no console) with Tk's resources, the manifest and the
# script library; shipped without the libraries' debugging information.
function(windows_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(${target} PRIVATE ${WINDOWS_RESOURCES} ${PROJECT_SOURCE_DIR}/win/system_dlls_only.c)
  # Source properties hold per directory: set them where the program is made.
  set_source_files_properties(${WINDOWS_RESOURCES} PROPERTIES
    INCLUDE_DIRECTORIES ${WINDOWS_TOOLCHAIN_PREFIX}/share/tk-rc
    OBJECT_DEPENDS "${MANIFEST};${CMAKE_BINARY_DIR}/script-library.txt;${PROGRAM_ICON}")
  add_dependencies(${target} program_icon)
  target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)
endfunction()
