/*
 * Looks up the system's places once and starts two jobs from them, one for the payloads and one
 * for the step pictures. Each job sits in an optional that is emptied when its result is taken, so
 * a second request gets none. A file-level pointer lets later start-up steps find the living
 * object.
 */
#include "app/early_start.hpp"

#include <exception>

#include "payload/extract_files.hpp"
#include "platform/compose_cache.hpp"
#include "platform/temp_directory.hpp"

namespace {

EarlyStart* current_early_start = nullptr;

void use_private_compose_cache(const FoundPlaces& places) {
  if (places.failure) return;
  try {
    use_compose_cache_in(private_temp_directory(places.system_temp));
  } catch (const std::exception&) {
    // Without the directory, libX11 parses the file as it always did.
  }
}

std::optional<std::filesystem::path> pictures_directory(const FoundPlaces& places) {
  if (places.failure) return std::nullopt;
  return places.program_dir;
}

}  // namespace

EarlyStart::EarlyStart() {
  const FoundPlaces places = find_places(system_places());
  use_private_compose_cache(places);
  extraction_.emplace(embedded_payloads(), places);
  images_.emplace(pictures_directory(places));
  // Set last: if a job's constructor throws, the destructor never runs and could not clear the
  // pointer.
  current_early_start = this;
}

// The body runs before the members are destroyed, so current() is already null while untaken jobs
// are dropped.
EarlyStart::~EarlyStart() { current_early_start = nullptr; }

EarlyStart* EarlyStart::current() { return current_early_start; }

std::optional<ExtractedFiles> EarlyStart::finish_extraction(std::ostream& out) {
  if (!extraction_) return std::nullopt;
  ExtractedFiles files = extraction_->finish(out);
  // Reached only when finish returned; if it throws, the job stays in place.
  extraction_.reset();
  return files;
}

std::optional<std::map<int, std::optional<std::string>>> EarlyStart::put_images(tk::Interp& root) {
  if (!images_) return std::nullopt;
  auto images = images_->put(root);
  images_.reset();
  return images;
}
