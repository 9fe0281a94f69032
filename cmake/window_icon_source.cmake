# cmake -DOUTPUT=<file.cpp> -DINPUTS=<a.b64;b.b64;...> -P window_icon_source.cmake
# Writes the source of window_icon_images(): the window's icon images as base64 text of PNGs.
set(text "// Generated from the program's icon drawings (cmake/program_icon.cmake).\n")
string(APPEND text "#include \"ui/window_icon.hpp\"\n\nnamespace zarnu {\n\nnamespace {\n\n"
                   "const char* const kImages[] = {\n")
foreach(input IN LISTS INPUTS)
  file(READ ${input} base64)
  string(STRIP "${base64}" base64)
  string(APPEND text "    \"${base64}\",\n")
endforeach()
string(APPEND text "};\n\n}  // namespace\n\n")
string(APPEND text "std::span<const char* const> window_icon_images() { return kImages; }\n\n"
                   "}  // namespace zarnu\n")
file(WRITE ${OUTPUT} "${text}")
