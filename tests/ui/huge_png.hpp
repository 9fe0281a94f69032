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
  std::vector<png_byte> row((side + 7) / 8, 0);
  for (png_uint_32 y = 0; y < side; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

inline std::string png_chunk(std::string_view type, std::string_view data) {
  std::string chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(data.size() >> shift);
  chunk.append(type).append(data);
  const auto* bytes = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  const uLong crc = crc32(0, bytes, static_cast<uInt>(chunk.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(crc >> shift);
  return chunk;
}

// The image header chunk's data for side x side pixels, grey of 8 bits unless told otherwise, not
// interlaced.
inline std::string header_data(std::uint32_t side, char depth = 8, char colour_type = 0) {
  std::string header;
  for (int i = 0; i < 2; ++i) {
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(side >> shift);
  }
  // Compression, filter and interlace method.
  return header + depth + colour_type + std::string(3, '\0');
}

// Deflates count zero bytes through stream into out, the last of them with flush.
inline void deflate_zeros(z_stream& stream, std::uint64_t count, int flush, std::string& out) {
  std::vector<Bytef> zeros(std::size_t{1} << 20, 0), piece(std::size_t{1} << 16);
  for (std::uint64_t left = count;;) {
    const std::size_t now = left < zeros.size() ? static_cast<std::size_t>(left) : zeros.size();
    stream.next_in = zeros.data();
    stream.avail_in = static_cast<uInt>(now);
    left -= now;
    const int this_flush = left == 0 ? flush : Z_NO_FLUSH;
    do {
      stream.next_out = piece.data();
      stream.avail_out = static_cast<uInt>(piece.size());
      deflate(&stream, this_flush);
      out.append(reinterpret_cast<const char*>(piece.data()), piece.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    if (left == 0) return;
  }
}

// A PNG whose header says side x side grey pixels of 8 bits, not interlaced, but whose image data
// inflates to inflated zero bytes: about a kilobyte on disk per megabyte.
inline std::string png_bomb(std::uint32_t side, std::uint64_t inflated) {
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
  std::string data;
  deflate_zeros(stream, inflated, Z_FINISH, data);
  deflateEnd(&stream);
  return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header_data(side)) + png_chunk("IDAT", data) +
         png_chunk("IEND", "");
}

// side x side pixels of 16-bit RGBA, all zero, that inflate to 8 bytes a pixel and take about a
// thousandth of that on disk.
inline std::string zero_rgba16_png(std::uint32_t side) {
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
  std::string data;
  deflate_zeros(stream, std::uint64_t{side} * (1 + std::uint64_t{side} * 8), Z_FINISH, data);
  deflateEnd(&stream);
  return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header_data(side, 16, 6)) +
         png_chunk("IDAT", data) + png_chunk("IEND", "");
}

inline void write_png_bomb(const std::filesystem::path& file, std::uint32_t side,
                           std::uint64_t inflated) {
  std::ofstream(file, std::ios::binary) << png_bomb(side, inflated);
}

}  // namespace zarnu::test_support
