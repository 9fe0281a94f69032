// The payloads written on a thread of their own while Tk starts.
#pragma once

#include <ostream>
#include <thread>

#include "payload/extraction.hpp"

// Runs prepare_payloads() on a thread from construction on; finish() waits for it and puts the
// files in place. Dropped unfinished, it leaves nothing in place: what it wrote is removed.
class ExtractionJob {
 public:
  ExtractionJob(const PayloadTexts& payloads, const FoundPlaces& places);
  ~ExtractionJob();
  ExtractionJob(const ExtractionJob&) = delete;
  ExtractionJob& operator=(const ExtractionJob&) = delete;

  ExtractedFiles finish(std::ostream& out);

 private:
  void join();

  // Written by the thread, read only after join().
  PreparedPayloads prepared_;
  std::thread thread_;
};
