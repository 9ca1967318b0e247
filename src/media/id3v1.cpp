// Reading and writing the ID3v1 block of a file.
#include "media/id3v1.h"

#include "platform/file_system.h"

#include <filesystem>
#include <fstream>

namespace corvanel {

bool ReadId3v1(std::string_view path, Id3v1Fields& fields) {
  const auto native = platform::NativePath(path);
  if (!native) return false;
  std::ifstream in(std::filesystem::path(*native), std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kId3v1Size)) return false;
  in.seekg(size - static_cast<std::streamoff>(kId3v1Size));
  std::string block(kId3v1Size, '\0');
  if (!in.read(block.data(), static_cast<std::streamsize>(block.size()))) return false;
  return ParseId3v1(block, fields);
}

bool WriteId3v1(std::string_view path, const Id3v1Fields& fields) {
  const auto block = RenderId3v1(fields);
  if (!block) return false;
  const auto native = platform::NativePath(path);
  if (!native) return false;
  const std::filesystem::path file(*native);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!io) return false;
  io.seekg(0, std::ios::end);
  const std::streamoff size = io.tellg();
  if (size < 0) return false;
  const auto blockSize = static_cast<std::streamoff>(kId3v1Size);
  bool replace = false;
  if (size >= blockSize) {
    io.seekg(size - blockSize);
    char head[3] = {};
    replace = io.read(head, 3) && std::string_view(head, 3) == "TAG";
    io.clear();
  }
  io.seekp(replace ? size - blockSize : size);
  io.write(block->data(), static_cast<std::streamsize>(block->size()));
  io.flush();
  const bool written = static_cast<bool>(io);
  io.close();
  if (written && !io.fail()) return true;
  // An append that stopped part way (disk full) is taken back, so the file ends as before.
  if (!replace) std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size), ec);
  return false;
}

}  // namespace corvanel
