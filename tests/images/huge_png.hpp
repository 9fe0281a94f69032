// PNGs that are small on disk but huge once decoded.
#pragma once

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarnu::test_support {

// One bit per pixel, all black.
inline void write_huge_png(const std::filesystem::path& file, png_uint_32 side) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + file.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    throw std::runtime_error("libpng failed on " + file.string());
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, side, side, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Eight pixels share a byte, and the sum rounds up so that a side not divisible by 8 keeps its
  // last pixels: side 20 needs 3 bytes, side 20000 needs 2500. This one row is written side times,
  // so memory stays at a single row.
  std::vector<png_byte> row((side + 7) / 8, 0);
  for (png_uint_32 y = 0; y < side; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

// Lays out length, type, data and CRC, so empty data still gives 12 bytes. The type must be four
// characters, and the length field holds only the low 32 bits of the data's size.
inline std::string png_chunk(std::string_view type, std::string_view data) {
  std::string chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(data.size() >> shift);
  chunk.append(type).append(data);
  // The CRC covers type and data but not the length, hence the 4 bytes skipped.
  const auto* bytes = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  const uLong crc = crc32(0, bytes, static_cast<uInt>(chunk.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(crc >> shift);
  return chunk;
}

// A PNG whose header says side x side grey pixels of 8 bits, not interlaced, but whose image data
// inflates to inflated zero bytes: about a kilobyte on disk per megabyte.
inline std::string png_bomb(std::uint32_t side, std::uint64_t inflated) {
  std::string header;
  for (int i = 0; i < 2; ++i) {
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(side >> shift);
  }
  // The explicit length keeps the zero bytes; without it the string would end after the first
  // byte.
  header += std::string("\x08\0\0\0\0", 5);  // depth, colour type, compression, filter, interlace
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
  std::vector<Bytef> zeros(std::size_t{1} << 20, 0), out(std::size_t{1} << 16);
  std::string data;
  // The exit is at the bottom, so inflated == 0 still makes one Z_FINISH pass and yields a
  // complete empty stream. For 2.5 MiB the passes take 1, 1 and 0.5 MiB, and only the last one
  // finishes.
  for (std::uint64_t left = inflated;;) {
    const std::size_t now = left < zeros.size() ? static_cast<std::size_t>(left) : zeros.size();
    stream.next_in = zeros.data();
    stream.avail_in = static_cast<uInt>(now);
    left -= now;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int result = Z_OK;
    // A full output buffer may mean that more is pending, so deflate runs again until it leaves
    // room.
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      result = deflate(&stream, flush);
      data.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    if (result == Z_STREAM_END) break;
  }
  deflateEnd(&stream);
  return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + png_chunk("IDAT", data) +
         png_chunk("IEND", "");
}

inline void write_png_bomb(const std::filesystem::path& file, std::uint32_t side,
                           std::uint64_t inflated) {
  std::ofstream(file, std::ios::binary) << png_bomb(side, inflated);
}

}  // namespace zarnu::test_support
