// The "Fehlende Bibliothek" box on Linux names the package of the library the program really loads.
#include "app/missing_library_text.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "ui/step_images.hpp"

namespace zarnu {

namespace {

// The file of the pixman library mapped into this process, which links it as the program does.
std::string loaded_pixman() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t at = line.find('/');
    if (at != std::string::npos && line.find("libpixman-1.so", at) != std::string::npos) {
      return line.substr(at);
    }
  }
  return {};
}

// The Debian package that holds file, as dpkg knows it ("libpixman-1-0:amd64" gives
// "libpixman-1-0").
std::string package_of(const std::string& file) {
  const std::unique_ptr<FILE, int (*)(FILE*)> dpkg(
      popen(("dpkg -S '" + file + "' 2>/dev/null").c_str(), "r"), pclose);
  char line[512] = {};
  if (!dpkg || std::fgets(line, sizeof line, dpkg.get()) == nullptr) return {};
  const std::string found(line);
  return found.substr(0, found.find_first_of(":,"));
}

TEST(MissingLibraryText, NamesThePackageOfTheLoadedPixmanAndNoPngSupportOfTk) {
  ASSERT_TRUE(image_facility_usable());  // which maps pixman into this process
  const std::string library = loaded_pixman();
  ASSERT_FALSE(library.empty());
  const std::string package = package_of(library);
  ASSERT_FALSE(package.empty()) << library << " belongs to no Debian package";
  const std::string text(missing_image_library_text());
  EXPECT_NE(text.find("sudo apt-get install --reinstall " + package), std::string::npos) << text;
  EXPECT_EQ(text.find("PNG"), std::string::npos) << text;
  EXPECT_EQ(text.find("libtk"), std::string::npos) << text;
}

}  // namespace

}  // namespace zarnu
