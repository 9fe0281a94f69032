// A document for the user on Windows: the documents folder, and a file written whole or refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/path_text.hpp"
#include "platform/user_documents.hpp"
#include "platform/win32_text.hpp"
#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

// The default-constructed iterator marks the end, so the distance counts what lies directly in the
// folder; a subfolder counts as one and is not entered.
std::size_t entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

TEST(UserDocumentsWindows, TheDocumentsFolderIsADirectory) {
  const std::optional<std::string> folder = documents_folder();
  ASSERT_TRUE(folder);
  EXPECT_TRUE(fs::is_directory(path_from_utf8(*folder))) << *folder;
}

TEST(UserDocumentsWindows, SavingReplacesAFileWholeAndRefusesAReadOnlyOne) {
  const test_support::TempDir dir("user-documents");
  // A name outside ASCII shows that the UTF-8 text handed to the saving function leads back to the
  // same wide path that the file was created under.
  const fs::path file = dir.path() / L"Protokoll f\u00fcr J\u00fcrgen.txt";
  const std::string name = utf8(file);
  write_file(file, "alt");
  const std::string content = "Programm: zarnu-updater\r\n🔧\r\n";
  save_user_file(name, content);
  EXPECT_EQ(read_file(file), content);

  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  try {
    save_user_file(name, "neu");
    // Only records the failure, so the checks of the content and the folder below still run.
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "kann " + name + " nicht schreiben: " + win32_error_text(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(read_file(file), content);
  // The document alone is left: neither the finished save nor the refused one leaves a helper file
  // beside it.
  EXPECT_EQ(entries(dir.path()), 1u);
  ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

}  // namespace zarnu
