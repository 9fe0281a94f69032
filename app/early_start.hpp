// Work that main() starts before Tk, on threads of its own, so that it overlaps with Tk's start:
// the payloads are written and the step pictures prepared. The constructor's steps take the
// results where they stand (extract_files, load_images), so what anyone can observe keeps its
// order. Whatever is not taken is dropped with this object, and no payload is then put in place.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "payload/extraction_job.hpp"
#include "ui/step_images.hpp"

class EarlyStart {
 public:
  // Reads all it needs of the environment, points libX11's Compose cache into the private
  // directory, then starts the threads. On the main thread, before anything else runs.
  EarlyStart();
  ~EarlyStart();
  EarlyStart(const EarlyStart&) = delete;
  EarlyStart& operator=(const EarlyStart&) = delete;

  // The one of this process while it lives, or null: built without it (as the tests build the
  // window), the constructor's steps do their work themselves.
  static EarlyStart* current();

  // Each of these once; afterwards none.
  std::optional<ExtractedFiles> finish_extraction(std::ostream& out);
  std::optional<std::map<int, std::optional<std::string>>> put_images(tk::Interp& root);

 private:
  std::optional<ExtractionJob> extraction_;
  std::optional<PreparedStepImages> images_;
};
