// Prints the file named by its argument, which it receives, like bossac.exe, in the ANSI code
// page (a plain main, not wmain).
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::printf("kann %s nicht öffnen", argv[1]);
    return 1;
  }
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    std::fwrite(buffer, 1, got, stdout);
  std::fclose(file);
  return 0;
}
