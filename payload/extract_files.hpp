// What extract_files() writes out, and where: the build's payloads and the system's places.
#pragma once

#include "payload/extraction.hpp"

PayloadTexts embedded_payloads();
PayloadPlaces system_places();
