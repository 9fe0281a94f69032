/*
 * Builds the text of a whole flash run in the order a reader of the pipe would see it: fixed
 * preamble, write phase, verify phase. The constants below drive the addresses, sizes and progress
 * drawings of both phases. The result is the same on each call, so timings taken with it can be
 * compared.
 */
#include "flash_output.hpp"

#include <algorithm>
#include <cstdio>

namespace zarnu {

namespace {

// 170472 bytes / 64 = 2663.6, rounded up to 2664 pages. Both numbers also stand as literals in the
// texts below and have to change together with this one.
constexpr int kPages = 2664;
constexpr int kPageSize = 64;
constexpr int kFlashStart = 0x2000;
constexpr int kChunkPages = 64;  // one 0x1000-byte buffer per write

// Output beyond 127 characters is cut off. A pattern with one placeholder simply ignores b.
std::string format(const char* pattern, int a, int b = 0) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

// "\r[" + bar + "] P% (x/y pages)", without a line feed.
std::string drawing(int pages_done) {
  // Integer division rounds down: page 88 gives 2640 / 2664 = 0 cells, page 89 gives 2670 / 2664 =
  // 1, and page 2664 gives all 30.
  const int filled = pages_done * 30 / kPages;
  std::string bar = "\r[" + std::string(filled, '=') + std::string(30 - filled, ' ') + "] ";
  return bar + format("%d%% (%d/2664 pages)", pages_done * 100 / kPages, pages_done);
}

// Ends with a line feed, so the first drawing starts on a fresh line.
const char* const kPreamble =
    "Set binary mode\n"
    "version()=v2.0 [Arduino:XYZ] Mar 16 2021 12:00:00\n"
    "Connected at 921600 baud\n"
    "readWord(addr=0)=0x20007ffc\n"
    "readWord(addr=0xe000ed00)=0x410cc601\n"
    "readWord(addr=0x41002018)=0x10010305\n"
    "write(addr=0x20004000,size=0x34)\n"
    "writeWord(addr=0x20004030,value=0x10)\n"
    "writeWord(addr=0x20004020,value=0x20008000)\n"
    "version()=v2.0 [Arduino:XYZ] Mar 16 2021 12:00:00\n"
    "readWord(addr=0x41004018)=0\n"
    "readByte(addr=0x804001)=0xc7\n"
    "readByte(addr=0x804001)=0xc7\n"
    "readByte(addr=0x804006)=0xff\n"
    "readByte(addr=0x804007)=0xff\n"
    "Device       : ATSAMD21x18\n"
    "Version      : v2.0 [Arduino:XYZ] Mar 16 2021 12:00:00\n"
    "Address      : 0x0\n"
    "Pages        : 4096\n"
    "Page Size    : 64 bytes\n"
    "Total Size   : 256KB\n"
    "Planes       : 1\n"
    "Lock Regions : 16\n"
    "Locked       : none\n"
    "Security     : false\n"
    "BOD          : true\n"
    "BOR          : true\n"
    "Erase flash\n"
    "chipErase(addr=0x2000)\n"
    "\n"
    "Done in 0.001 seconds\n"
    "Write 170472 bytes to flash (2664 pages)\n";

// A drawing before each 0x1000-byte buffer, but none with an empty bar after the first (the tool
// suppresses those); each buffer logs two lines.
void append_write(std::string& out) {
  for (int page = 0; page < kPages; page += kChunkPages) {
    // Page 64 still has an empty bar and is skipped; page 128 fills one cell and is drawn.
    if (page == 0 || page * 30 / kPages > 0) out += drawing(page);
    // The last buffer is short: it starts at page 2624, leaving 40 pages, or 0xa00 bytes.
    const int size = std::min(kChunkPages, kPages - page) * kPageSize;
    out += format("write(addr=0x20004034,size=0x%x)\n", size);
    out += format("writeBuffer(scr_addr=0x20004034, dst_addr=0x%x, size=0x%x)\n",
                  kFlashStart + page * kPageSize, size);
  }
  out += drawing(kPages) + "\nDone in 0.071 seconds\n";
}

// One checksum and one read per page; drawings from page 89 on, one per page.
void append_verify(std::string& out) {
  out += "Verify 170472 bytes of flash\n";
  for (int page = 0; page < kPages; ++page) {
    // 89 is the first page with a filled cell; it follows from kPages and the bar width of 30.
    if (page >= 89) out += drawing(page);
    const int address = kFlashStart + page * kPageSize;
    // A repeatable value made from the address alone. The unsigned factor makes the product wrap
    // at 32 bits, and its upper 16 bits are printed: address 0x2000 gives ef36.
    out += format("checksumBuffer(start_addr=0x%x, size=0x40) = %04x\n", address,
                  (address * 2654435761u) >> 16 & 0xffff);
    out += format("read(addr=0x%x,size=0x40)\n", address);
  }
  out += drawing(kPages) + "\nVerify successful\nDone in 0.526 seconds\n";
  out += "writeWord(addr=0xe000ed0c,value=0x5fa0004)\n";
}

}  // namespace

std::string flash_output_text() {
  std::string out = kPreamble;
  append_write(out);
  append_verify(out);
  return out;
}

}  // namespace zarnu
