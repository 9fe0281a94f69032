#include "payload/extract_files.hpp"

#include <iostream>
#include <utility>

#include "app/app.hpp"
#include "app/early_start.hpp"
#include "payload/payload.hpp"
#include "platform/program_directory.hpp"
#include "platform/temp_directory.hpp"

PayloadTexts embedded_payloads() {
  return {FIRMWARE_BASE64, BOSSAC_BASE64, FIRMWARE_HASH, BOSSAC_HASH};
}

PayloadPlaces system_places() {
  return {[] { return system_temp_directory(); }, [] { return program_directory(); }};
}

void KV510FlasherGUI::extract_files() {
  EarlyStart* early = EarlyStart::current();
  std::optional<ExtractedFiles> files = early ? early->finish_extraction(std::cout) : std::nullopt;
  if (!files) files = extract_payloads(embedded_payloads(), system_places(), std::cout);
  firmware_file = std::move(files->firmware_file);
  bossac_path = std::move(files->bossac_path);
}
