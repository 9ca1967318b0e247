// Reading and writing the ID3v2 tag of a file.
#include "media/id3v2.h"

#include "platform/file_system.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace corvanel {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyChunk = 64 * 1024;
constexpr int kTempAttempts = 100;
// The attribute bits kept beside the mode bits, which the new file must carry over.
constexpr std::uint32_t kExtraAttributes =
    platform::kAttrHidden | platform::kAttrSystem | platform::kAttrArchive;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A new file beside `target`, created only if no file of its name exists.
File createTempBeside(const fs::path& target, fs::path& temp) {
  for (int i = 1; i <= kTempAttempts; ++i) {
    temp = target;
    temp += ".corvanel-" + std::to_string(i) + ".tmp";
    if (std::FILE* f = std::fopen(temp.c_str(), "wbx")) return File(f);
    std::error_code ec;
    if (!fs::exists(temp, ec)) return nullptr;  // the folder refuses new files
  }
  return nullptr;
}

// Writes `tag` and then the bytes of `source` from `skip` to its end into `out`.
bool writeContents(std::FILE* out, std::string_view tag, std::ifstream& source, std::uint64_t skip) {
  if (std::fwrite(tag.data(), 1, tag.size(), out) != tag.size()) return false;
  source.clear();
  source.seekg(static_cast<std::streamoff>(skip));
  if (!source) return false;
  std::string buffer(kCopyChunk, '\0');
  while (source) {
    source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(source.gcount());
    if (got > 0 && std::fwrite(buffer.data(), 1, got, out) != got) return false;
  }
  if (!source.eof()) return false;
  return std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace

bool ReadId3v2(std::string_view path, Id3v2Fields& fields) {
  const auto native = platform::NativePath(path);
  if (!native) return false;
  std::ifstream in(fs::path(*native), std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kId3v2HeaderSize)) return false;
  in.seekg(0);
  std::string header(kId3v2HeaderSize, '\0');
  if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return false;
  const auto length = Id3v2BlockLength(header, static_cast<std::uint64_t>(size));
  if (!length) return false;
  std::string block(static_cast<std::size_t>(*length), '\0');
  in.seekg(0);
  if (!in.read(block.data(), static_cast<std::streamsize>(block.size()))) return false;
  ParseId3v2Block(block, fields);
  return true;
}

bool WriteId3v2(std::string_view path, const Id3v2Fields& fields) {
  const auto tag = RenderId3v2(fields);
  if (!tag) return false;
  const auto native = platform::NativePath(path);
  if (!native) return false;
  std::error_code ec;
  fs::path target(*native);
  // Through a symbolic link the file it points to gets the tag; the link stays.
  if (fs::is_symlink(target, ec)) target = fs::canonical(target, ec);
  if (ec || !fs::is_regular_file(target, ec)) return false;
  const auto gbkTarget = platform::PathFromNative(target.string());
  if (!gbkTarget) return false;

  // Opened for writing too, so that a file the user may not change is refused here.
  std::ifstream source;
  {
    std::fstream probe(target, std::ios::binary | std::ios::in | std::ios::out);
    if (!probe) return false;
  }
  source.open(target, std::ios::binary);
  if (!source) return false;
  source.seekg(0, std::ios::end);
  const std::streamoff size = source.tellg();
  if (size < 0) return false;
  source.seekg(0);
  std::string header(kId3v2HeaderSize, '\0');
  source.read(header.data(), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<std::size_t>(source.gcount()));
  std::uint64_t skip = 0;
  if (header.size() >= 3 && header.compare(0, 3, "ID3") == 0) {
    // The old tag goes as far as its size value says; a size past the end of the file
    // cannot be removed.
    skip = header.size() == kId3v2HeaderSize ? DecodeSyncsafe(std::string_view(header).substr(6, 4)) : 0;
    if (skip > static_cast<std::uint64_t>(size)) return false;
  }

  const auto permissions = fs::status(target, ec).permissions();
  if (ec) return false;
  const std::uint32_t attributes = platform::ReadAttributes(*gbkTarget);
  fs::path temp;
  File out = createTempBeside(target, temp);
  if (!out) return false;
  bool ok = writeContents(out.get(), *tag, source, skip);
  ok = std::fclose(out.release()) == 0 && ok;
  source.close();
  if (ok) {
    fs::permissions(temp, permissions, ec);
    ok = !ec;
  }
  if (ok && attributes != platform::kAttrInvalid && (attributes & kExtraAttributes) != 0) {
    const auto gbkTemp = platform::PathFromNative(temp.string());
    ok = gbkTemp && platform::SetAttributes(*gbkTemp, attributes & (kExtraAttributes | platform::kAttrReadOnly));
  }
  if (ok) {
    fs::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(temp, ec);
  return ok;
}

}  // namespace corvanel
