#include "payload/extraction_job.hpp"

#include <system_error>

ExtractionJob::ExtractionJob(const PayloadTexts& payloads, const FoundPlaces& places) {
  const auto prepare = [this, payloads, places] { prepared_ = prepare_payloads(payloads, places); };
  try {
    thread_ = std::thread(prepare);
  } catch (const std::system_error&) {
    prepare();  // no thread to be had: the files are written all the same, only now
  }
}

ExtractionJob::~ExtractionJob() { join(); }

void ExtractionJob::join() {
  if (thread_.joinable()) thread_.join();
}

ExtractedFiles ExtractionJob::finish(std::ostream& out) {
  join();
  return place_payloads(prepared_, out);
}
