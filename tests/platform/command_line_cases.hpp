// Argument vectors and the Windows command lines that carry them. The Windows tests also hand
// each vector to a real child process and compare what its C runtime parsed.
#pragma once

#include <string>
#include <vector>

namespace zarnu {

struct CommandLineCase {
  const char* name;
  std::vector<std::string> argv;
  std::string line;
};

inline const CommandLineCase kCommandLineCases[] = {
    {"plain words",
     {"C:\\bossac.exe", "-e", "-w", "--port=COM5"},
     R"("C:\bossac.exe" -e -w --port=COM5)"},
    {"blanks in paths",
     {"C:\\Users\\Max Muster\\Temp\\bossac.exe", "C:\\Users\\Max Muster\\firmware.bin"},
     R"("C:\Users\Max Muster\Temp\bossac.exe" "C:\Users\Max Muster\firmware.bin")"},
    {"an empty argument", {"C:\\t.exe", "", "x"}, R"("C:\t.exe" "" x)"},
    {"quotes", {"C:\\t.exe", "a\"b", "\"", "say \"hi\""}, R"("C:\t.exe" "a\"b" "\"" "say \"hi\"")"},
    {"backslashes before a quote",
     {"C:\\t.exe", "a\\\"b", "a\\\\\"b"},
     R"("C:\t.exe" "a\\\"b" "a\\\\\"b")"},
    {"backslashes at the end of a quoted argument",
     {"C:\\t.exe", "C:\\Mein Ordner\\", "x y\\\\"},
     R"("C:\t.exe" "C:\Mein Ordner\\" "x y\\\\")"},
    {"backslashes elsewhere stay single",
     {"C:\\t.exe", "C:\\Temp\\", "\\\\server\\share", "\\\\.\\COM10", "a\\b c"},
     R"("C:\t.exe" C:\Temp\ \\server\share \\.\COM10 "a\b c")"},
    {"tabs and line ends", {"C:\\t.exe", "a\tb", "a\nb"}, "\"C:\\t.exe\" \"a\tb\" \"a\nb\""},
    {"port names",
     {"C:\\t.exe", "--port=COM 5", "-p", "COM\"5"},
     R"("C:\t.exe" "--port=COM 5" -p "COM\"5")"},
    {"letters beyond ASCII",
     {"C:\\Grüße\\t.exe", "Größe", "ß ü"},
     "\"C:\\Grüße\\t.exe\" Größe \"ß ü\""},
    {"characters the shell would act on",
     {"C:\\t.exe", "a&b|c", "%PATH%", "^<>"},
     R"("C:\t.exe" a&b|c %PATH% ^<>)"},
};

}  // namespace zarnu
