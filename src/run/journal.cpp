#include "run/journal.h"

#include "platform/native_file.h"
#include "platform/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace corvanel {
namespace {

constexpr const char* kMagic = "corvanel-journal 1";

// Texts are stored as hex of their GBK bytes so that any name survives exactly.
std::string hex(const std::string& s) {
  if (s.empty()) return "-";
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool unhex(const std::string& s, std::string& out) {
  out.clear();
  if (s == "-") return true;
  if (s.size() % 2) return false;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < s.size(); i += 2) {
    int hi = value(s[i]), lo = value(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

void writeTags(std::ostream& out, const TagFields& t) {
  for (int i = 0; i < Id3v1Fields::kCount; ++i) out << ' ' << hex(t.id3v1.Field(i));
  for (int i = 0; i < Id3v2Fields::kCount; ++i) out << ' ' << hex(t.id3v2.Field(i));
}

bool readTags(std::istream& in, TagFields& t) {
  std::string word;
  for (int i = 0; i < Id3v1Fields::kCount; ++i)
    if (!(in >> word) || !unhex(word, t.id3v1.Field(i))) return false;
  for (int i = 0; i < Id3v2Fields::kCount; ++i)
    if (!(in >> word) || !unhex(word, t.id3v2.Field(i))) return false;
  return true;
}

// The file keeps no kind: a record's kind follows from which old values it holds.
ChangeKind kindOf(const UndoRecord& r) {
  if (r.oldAttributes != 0) return ChangeKind::Attributes;
  if (r.oldTimes.size() == 3) return ChangeKind::Times;
  if (r.oldTags.size() <= 1) return ChangeKind::Rename;
  return ChangeKind::Tags;
}

}  // namespace

std::string DefaultJournalPath() { return platform::UserStateFolder() + "/corvanel/journal"; }

std::optional<Journal> ReadJournal(const std::string& nativePath) {
  const auto content = platform::ReadNativeFile(nativePath);
  if (!content) return std::nullopt;
  std::istringstream file(*content);
  std::string line;
  if (!std::getline(file, line) || line != kMagic) return std::nullopt;
  Journal journal;
  std::string word;
  if (!(file >> word) || word != "processed" || !(file >> journal.processedCount)) return std::nullopt;
  while (file >> word) {
    if (word != "record") return std::nullopt;
    UndoRecord r;
    std::string dir, oldName, newName;
    std::size_t times = 0, tags = 0;
    if (!(file >> dir >> oldName >> newName >> r.row >> r.identity.device >> r.identity.inode >>
          r.identity.valid >> r.oldAttributes >> times))
      return std::nullopt;
    if (!unhex(dir, r.directory) || !unhex(oldName, r.oldName) || !unhex(newName, r.newName))
      return std::nullopt;
    if (times > 3) return std::nullopt;
    r.oldTimes.resize(times);
    for (auto& t : r.oldTimes)
      if (!(file >> t.year >> t.month >> t.dayOfWeek >> t.day >> t.hour >> t.minute >> t.second >>
            t.milliseconds))
        return std::nullopt;
    if (!(file >> tags) || tags > 2) return std::nullopt;
    r.oldTags.assign(tags, TagFields{});
    for (auto& t : r.oldTags)
      if (!readTags(file, t)) return std::nullopt;
    r.kind = kindOf(r);
    journal.records.push_back(std::move(r));
  }
  return journal;
}

bool WriteJournal(const std::string& nativePath, const Journal& journal) {
  std::ostringstream out;
  out << kMagic << "\nprocessed " << journal.processedCount << '\n';
  for (const auto& r : journal.records) {
    out << "record " << hex(r.directory) << ' ' << hex(r.oldName) << ' ' << hex(r.newName) << ' '
        << r.row << ' ' << r.identity.device << ' ' << r.identity.inode << ' ' << r.identity.valid
        << ' ' << r.oldAttributes << ' ' << r.oldTimes.size();
    for (const auto& t : r.oldTimes)
      out << ' ' << t.year << ' ' << t.month << ' ' << t.dayOfWeek << ' ' << t.day << ' ' << t.hour
          << ' ' << t.minute << ' ' << t.second << ' ' << t.milliseconds;
    out << ' ' << r.oldTags.size();
    for (const auto& t : r.oldTags) writeTags(out, t);
    out << '\n';
  }
  return platform::ReplaceNativeFile(nativePath, out.str());
}

}  // namespace corvanel
