/*
 * Reads and writes the run journal as lines of space-separated words. A format line comes first,
 * then, in format 3, four header lines, then 'd' folder lines, change records ('r', 'a', 't', 'g')
 * and marks ('x', 'i', 'end', 'undo', 's', 'u', 'f'). Texts are written as lowercase hex, with '-'
 * for empty, so no word holds a space or a newline. JournalWriter collects lines in a buffer and
 * hands them to an AppendFile on Flush, after Start or StartUndo has opened it. ReadJournal parses
 * line by line, stops at the first bad or unfinished line, then drops records their run marked
 * failed, keeping each state's file number for marks.
 */
#include "run/journal.h"

#include "platform/clock.h"
#include "platform/native_file.h"
#include "platform/text_codec.h"
#include "platform/user_folders.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvanel {
namespace {

constexpr std::string_view kHeader2 = "corvanel-journal 2\n";
constexpr std::string_view kHeader3 = "corvanel-journal 3\n";

// Two hex digits per byte value.
constexpr std::array<char, 512> makeHexTable() {
  std::array<char, 512> table{};
  constexpr char digits[] = "0123456789abcdef";
  // Byte i fills entries 2*i and 2*i+1 with its high and low nibble digits, e.g. byte 0x3c puts
  // '3' at 120 and 'c' at 121.
  for (int i = 0; i < 256; ++i) {
    table[static_cast<std::size_t>(2 * i)] = digits[i >> 4];
    table[static_cast<std::size_t>(2 * i + 1)] = digits[i & 15];
  }
  return table;
}
constexpr auto kHexTable = makeHexTable();

// Only lowercase digits are accepted, as hex() writes them.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unhex(std::string_view s, std::string& out) {
  out.clear();
  // '-' is the writer's word for an empty text; an empty word or an odd length can be no hex text.
  if (s == "-") return true;
  if (s.empty() || s.size() % 2) return false;
  out.resize(s.size() / 2);
  for (std::size_t i = 0; i < s.size(); i += 2) {
    const int hi = hexValue(s[i]), lo = hexValue(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i / 2] = static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// The words of one line, read left to right.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // Splits at single spaces, so a leading or doubled space yields an empty word, which fails and
  // refuses the line.
  bool Next(std::string_view& word) {
    if (rest_.empty()) return false;
    const auto space = rest_.find(' ');
    word = rest_.substr(0, space);
    rest_ = space == std::string_view::npos ? std::string_view{} : rest_.substr(space + 1);
    return !word.empty();
  }
  template <class T>
  bool Number(T& value) {
    std::string_view word;
    if (!Next(word)) return false;
    // The whole word must parse, so "12x" fails. For an unsigned T a leading '-' fails, and a
    // value out of T's range is an error.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc{} && end == word.data() + word.size();
  }
  bool Hex(std::string& out) {
    std::string_view word;
    return Next(word) && unhex(word, out);
  }
  // Checked after a line's last field so that extra words make the line bad.
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

bool readIdentity(Words& w, platform::FileIdentity& id) {
  if (!w.Number(id.device) || !w.Number(id.inode)) return false;
  // Identity 0 names no file: such a record matches nothing.
  id.valid = id.inode != 0;
  return true;
}

// Reads what follows the kind letter: the identity, the old and new names, then the kind's own
// fields. The record belongs to the folder of the last 'd' line.
bool readRecord(char kind, Words& w, const std::string& folder, int format, UndoRecord& r,
                std::string& tagBlock) {
  r.directory = folder;
  if (!readIdentity(w, r.identity) || !w.Hex(r.oldName) || !w.Hex(r.newName)) return false;
  switch (kind) {
    case 'r': r.kind = ChangeKind::Rename; break;
    case 'a':
      r.kind = ChangeKind::Attributes;
      if (!w.Number(r.oldAttributes)) return false;
      break;
    case 't': {
      r.kind = ChangeKind::Times;
      std::size_t n = 0;
      // At most three times, each as eight numbers, as the writer caps them.
      if (!w.Number(n) || n > 3) return false;
      r.oldTimes.resize(n);
      for (auto& t : r.oldTimes)
        if (!w.Number(t.year) || !w.Number(t.month) || !w.Number(t.dayOfWeek) || !w.Number(t.day) ||
            !w.Number(t.hour) || !w.Number(t.minute) || !w.Number(t.second) || !w.Number(t.milliseconds))
          return false;
      break;
    }
    case 'g': {
      r.kind = ChangeKind::Tags;
      // A format 3 line has a tag block word before the given flag; a format 2 line has none and
      // leaves tagBlock empty.
      if (format >= 3 && !w.Hex(tagBlock)) return false;
      int given = 0;
      if (!w.Number(given) || given < 0 || given > 1) return false;
      if (given) {
        // Flag 1 creates two tag entries and fills the first with every ID3v1 field, then every
        // ID3v2 field, in Field order.
        r.oldTags.assign(2, TagFields{});
        for (int i = 0; i < Id3v1Fields::kCount; ++i)
          if (!w.Hex(r.oldTags[0].id3v1.Field(i))) return false;
        for (int i = 0; i < Id3v2Fields::kCount; ++i)
          if (!w.Hex(r.oldTags[0].id3v2.Field(i))) return false;
      }
      break;
    }
    default: return false;
  }
  return w.AtEnd();
}

// `text` has the digits of `pattern` where it has '9', its other characters where it has them.
bool matchesDigits(std::string_view text, std::string_view pattern) {
  // '9' takes any digit, 'x' a digit or a to f, and every other character must match itself; e.g.
  // pattern "99-x" accepts "07-c" and refuses "7-c" for its length.
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '9' ? !digit : (pattern[i] == 'x' ? !(digit || (text[i] >= 'a' && text[i] <= 'f'))
                                                         : text[i] != pattern[i]))
      return false;
  }
  return true;
}

// The header lines of format 3 after its first line; `at` is left after them.
bool readHeader(std::string_view text, std::size_t& at, JournalHeader& header) {
  // Reads one "key value" line at `at`; a hexed value is decoded, any other value is taken as the
  // raw word. `at` moves past the line only when the key matched and the value was read.
  auto line = [&](std::string_view key, std::string& value, bool hexed) {
    const auto end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    Words w(text.substr(at, end - at));
    std::string_view word;
    if (!w.Next(word) || word != key) return false;
    if (hexed) {
      if (!w.Hex(value)) return false;
    } else {
      if (!w.Next(word)) return false;
      value.assign(word);
    }
    at = end + 1;
    return w.AtEnd();
  };
  // The four lines must come in this order. front must be one of the two fronts, and start and id
  // must have the shapes NewRunHeader writes.
  return line("front", header.front, true) &&
         (header.front == JournalFrontWindow() || header.front == JournalFrontCommandLine()) &&
         line("page", header.page, true) && line("start", header.started, false) &&
         matchesDigits(header.started, "9999-99-99T99:99:99") && line("id", header.id, false) &&
         matchesDigits(header.id, "99999999-999999-xxxx");
}

}  // namespace

std::string JournalFrontWindow() { return platform::Gbk("窗口"); }
std::string JournalFrontCommandLine() { return platform::Gbk("命令行"); }

JournalHeader NewRunHeader(std::string front, std::string page) {
  JournalHeader header;
  header.front = std::move(front);
  header.page = std::move(page);
  // Both texts come from one reading of the clock, so the id's date and time digits agree with
  // started.
  const platform::FileTimeValue t = platform::LocalTimeNow();
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  header.started = text;
  std::random_device random;
  // The value is masked to 16 bits, so %04x gives exactly four lowercase hex digits, the "xxxx"
  // readHeader expects.
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%04x", t.year, t.month, t.day, t.hour, t.minute,
                t.second, static_cast<unsigned>(random() & 0xffffu));
  header.id = text;
  return header;
}

std::optional<std::string> DefaultJournalPath() {
  const std::string base = platform::UserStateFolder();
  // An empty state folder gives no path rather than a relative one.
  if (base.empty()) return std::nullopt;
  return base + "/corvanel/journal";
}

platform::Result<Journal> ReadJournal(const std::string& nativePath) {
  using platform::Reason;
  const auto content = platform::ReadNativeFile(nativePath, kMaxJournalBytes);
  if (!content) {
    const Reason why = content.reason();
    // Every other read failure, a missing file among them, is reported as Missing.
    return why == Reason::NotRegular || why == Reason::TooLarge ? why : Reason::Missing;
  }
  const std::string_view text(*content);
  Journal journal;
  std::size_t at = 0;
  // Format 3 needs its header lines right after the first line, or the whole file is Malformed.
  if (text.substr(0, kHeader3.size()) == kHeader3) {
    at = kHeader3.size();
    if (!readHeader(text, at, journal.header)) return Reason::Malformed;
  } else if (text.substr(0, kHeader2.size()) == kHeader2) {
    journal.format = 2;
    at = kHeader2.size();
  } else {
    // An empty file counts as no journal; any other first line is Malformed.
    return text.empty() ? Reason::Missing : Reason::Malformed;
  }
  const bool format3 = journal.format >= 3;
  std::vector<bool> failed;  // per record of the file, its run's failure mark
  // Per record of the file: its state, kept apart from the records for the ones that failed.
  std::vector<JournalRecordState> states;
  // A folder named again after another folder is listed only once, at its first place.
  std::unordered_set<std::string> folders;
  std::string folder;
  bool haveFolder = false;
  // A bad or unfinished line stops reading, sets truncated and keeps everything read before it.
  while (at < text.size()) {
    const auto end = text.find('\n', at);
    if (end == std::string_view::npos) {  // cut inside a line
      journal.truncated = true;
      break;
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    Words w(line);
    std::string_view word;
    // Format 2 has nothing after its completion mark but an undo's; format 3 has no second one.
    bool ok = w.Next(word) && (!journal.complete || format3 || word == "undo");
    std::size_t index = 0;
    if (!ok) {
    } else if (word == "d") {
      // Sets the folder for every record up to the next 'd' line.
      ok = w.Hex(folder) && w.AtEnd() && !folder.empty();
      haveFolder = ok;
      if (ok && folders.insert(folder).second) journal.folders.push_back(folder);
    } else if (word.size() == 1 && (word[0] == 'r' || word[0] == 'a' || word[0] == 't' || word[0] == 'g')) {
      UndoRecord r;
      JournalRecordState state;
      // A record before any 'd' line is refused. Its state's index is its number among all records
      // of the file, counting those later marked failed, which is the number the writer's Add
      // returned.
      ok = haveFolder && readRecord(word[0], w, folder, journal.format, r, state.tagBlock);
      if (ok) {
        state.index = static_cast<std::uint32_t>(states.size());
        journal.records.push_back(std::move(r));
        states.push_back(std::move(state));
        failed.push_back(false);
      }
    } else if (word == "x") {
      // 'x' names a record by its file number; failed holds one entry per record read so far, so a
      // mark cannot refer ahead.
      ok = w.Number(index) && w.AtEnd() && index < failed.size();
      if (ok) failed[index] = true;
    } else if (word == "i") {
      platform::FileIdentity id;
      // records and states grow together until the loop ends, so this bound is also the file
      // number's.
      ok = w.Number(index) && readIdentity(w, id) && w.AtEnd() && index < journal.records.size();
      if (ok) journal.records[index].identity = id;
    } else if (word == "end") {
      // A second end mark is refused. If the line fails after the number, complete stays false and
      // processedCount is replaced below.
      ok = !journal.complete && w.Number(journal.processedCount) && w.AtEnd();
      journal.complete = ok;
    } else if (word == "undo") {
      // An undo may be started on a journal whose completion mark is missing.
      ok = w.AtEnd();
      if (ok) journal.undoStarted = true;
    } else if (format3 && word == "s") {
      JournalStep step;
      ok = w.Number(index) && w.Hex(step.from) && w.Hex(step.to) && w.AtEnd() && index < states.size() &&
           !step.from.empty() && !step.to.empty();
      if (ok) {
        step.record = static_cast<std::uint32_t>(index);
        journal.steps.push_back(std::move(step));
      }
    } else if (format3 && word == "u") {
      ok = w.Number(index) && w.AtEnd() && index < states.size();
      // A later 'u' or 'f' for the same record overwrites an earlier one, so the last undo's
      // result stands.
      if (ok) states[index].undo = UndoMark::Undone;
    } else if (format3 && word == "f") {
      std::string_view why;
      ok = w.Number(index) && w.Next(why) && w.AtEnd() && index < states.size();
      if (ok) {
        states[index].undo = UndoMark::Failed;
        // The word is the one MarkUndoFailed wrote with ReasonWord.
        states[index].failure = platform::ReasonFromWord(why);
      }
    } else {
      ok = false;
    }
    if (!ok) {
      journal.truncated = true;
      break;
    }
  }
  // A change that failed and changed nothing has nothing to undo.
  std::size_t kept = 0;
  // Compacts in place: with records 0, 1, 2 and "x 1", records 0 and 2 move to positions 0 and 1,
  // and their states keep indices 0 and 2.
  for (std::size_t i = 0; i < journal.records.size(); ++i)
    if (!failed[i]) {
      if (kept != i) {
        journal.records[kept] = std::move(journal.records[i]);
        states[kept] = std::move(states[i]);
      }
      ++kept;
    }
  journal.records.resize(kept);
  states.resize(kept);
  journal.states = std::move(states);
  // row becomes the record's position after compaction, while states[i].index keeps the file
  // number that marks use.
  for (std::size_t i = 0; i < kept; ++i) journal.records[i].row = static_cast<std::int32_t>(i);
  // Without an end mark, every kept record counts as processed.
  if (!journal.complete) journal.processedCount = static_cast<std::int32_t>(journal.records.size());
  return journal;
}

void JournalWriter::number(std::uint64_t value) {
  char digits[24];
  // 24 characters hold any 64-bit value in decimal (at most 20, sign included), so to_chars has
  // room.
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, end);
}

void JournalWriter::signedNumber(std::int64_t value) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, end);
}

void JournalWriter::hex(const std::string& text) {
  if (text.empty()) {
    buffer_ += '-';
    return;
  }
  const std::size_t at = buffer_.size();
  // Each byte becomes two lowercase digits, e.g. bytes 0x0a 0xff give "0aff". An empty text
  // becomes '-', which unhex reads back as empty.
  buffer_.resize(at + 2 * text.size());
  char* out = buffer_.data() + at;
  for (unsigned char c : text) {
    *out++ = kHexTable[2u * c];
    *out++ = kHexTable[2u * c + 1];
  }
}

platform::Status JournalWriter::Start(const std::string& nativePath, const JournalHeader& header) {
  // Resets all state, so count_ restarts at 0 and the first record writes its 'd' line.
  buffer_.clear();
  failed_ = {};
  haveFolder_ = false;
  count_ = 0;
  file_.reset();
  buffer_ += kHeader3;
  buffer_ += "front ";
  hex(header.front);
  buffer_ += "\npage ";
  hex(header.page);
  buffer_ += "\nstart ";
  // started and id are written as plain words, not hex, and readHeader checks their shapes.
  buffer_ += header.started;
  buffer_ += "\nid ";
  buffer_ += header.id;
  buffer_ += '\n';
  // The header goes into the file through Create itself, so buffer_ is emptied for the records.
  const std::string head = buffer_;
  buffer_.clear();
  auto created = platform::AppendFile::Create(nativePath, head, watch_);
  if (!created) {
    // The failure is kept so that every later Flush and Finish returns it.
    failed_ = created.failure();
    return failed_;
  }
  file_ = std::move(*created);
  return {};
}

std::uint32_t JournalWriter::Add(const PlannedChange& change) {
  const Entry& entry = change.entry;
  const Action& action = change.action;
  const std::string& newName = change.newName;
  // A 'd' line is written only when the folder differs from the previous record's, so consecutive
  // records in one folder share it.
  if (!haveFolder_ || entry.directory != lastFolder_) {
    buffer_ += "d ";
    hex(entry.directory);
    buffer_ += '\n';
    lastFolder_ = entry.directory;
    haveFolder_ = true;
  }
  static constexpr char kKinds[] = {'r', 'a', 't', 'g'};
  // The letter is picked by the kind's numeric value; the array's order must yield the letters
  // readRecord maps back to Rename, Attributes, Times and Tags.
  buffer_ += kKinds[static_cast<int>(action.kind)];
  buffer_ += ' ';
  const auto& id = entry.identity;
  // An unknown identity is written as 0 0, which readIdentity reads back as not valid.
  number(id.valid ? id.device : 0);
  buffer_ += ' ';
  number(id.valid ? id.inode : 0);
  buffer_ += ' ';
  hex(entry.oldName);
  buffer_ += ' ';
  // Records that are not renames repeat the old name in the new-name field.
  hex(action.kind == ChangeKind::Rename ? newName : entry.oldName);
  switch (action.kind) {
    case ChangeKind::Rename: break;
    case ChangeKind::Attributes:
      buffer_ += ' ';
      number(action.oldAttributes);
      break;
    case ChangeKind::Times: {
      // Only the first three times are written, since the reader refuses more.
      const std::size_t n = std::min<std::size_t>(action.oldTimes.size(), 3);
      buffer_ += ' ';
      number(n);
      for (std::size_t k = 0; k < n; ++k) {
        const auto& t = action.oldTimes[k];
        for (std::int32_t v : {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds}) {
          buffer_ += ' ';
          signedNumber(v);
        }
      }
      break;
    }
    case ChangeKind::Tags:
      buffer_ += " -";  // no saved tag block
      buffer_ += action.oldTagsGiven ? " 1" : " 0";
      if (action.oldTagsGiven) {
        for (int i = 0; i < Id3v1Fields::kCount; ++i) {
          buffer_ += ' ';
          hex(action.oldTags.id3v1.Field(i));
        }
        for (int i = 0; i < Id3v2Fields::kCount; ++i) {
          buffer_ += ' ';
          hex(action.oldTags.id3v2.Field(i));
        }
      }
      break;
  }
  buffer_ += '\n';
  // Returns the record's number in file order: the number ReadJournal gives its state, and the one
  // MarkFailed and MarkIdentity take.
  return count_++;
}

void JournalWriter::MarkFailed(std::uint32_t index) {
  // Marks stay in the buffer until the next Flush.
  buffer_ += "x ";
  number(index);
  buffer_ += '\n';
}

void JournalWriter::MarkIdentity(std::uint32_t index, const platform::FileIdentity& identity) {
  buffer_ += "i ";
  number(index);
  buffer_ += ' ';
  number(identity.valid ? identity.device : 0);
  buffer_ += ' ';
  number(identity.valid ? identity.inode : 0);
  buffer_ += '\n';
}

platform::Status JournalWriter::Flush() {
  // Status is true when ok, so a stored failure is returned unchanged and nothing is written.
  if (!failed_) return failed_;
  if (!file_) return platform::Reason::Other;
  if (buffer_.empty()) return {};
  platform::Status written = file_->Append(buffer_);
  if (written) written = file_->Sync();
  // The buffer is dropped even when the write failed; its lines are not tried again.
  buffer_.clear();
  if (!written) failed_ = written;
  return written;
}

platform::Status JournalWriter::Finish(std::int32_t processedCount) {
  if (!failed_) return failed_;
  if (!file_) return platform::Reason::Other;
  buffer_ += "end ";
  signedNumber(processedCount);
  buffer_ += '\n';
  platform::Status written = Flush();
  // The file is closed whether or not the flush worked, so a later Flush without a new Start
  // returns Other.
  file_.reset();
  return written;
}

platform::Status JournalWriter::StartUndo(const std::string& nativePath) {
  // count_ and the folder state are left untouched; only the buffer, the stored failure and the
  // file are reset.
  buffer_.clear();
  failed_ = {};
  file_.reset();
  auto opened = platform::AppendFile::OpenExisting(nativePath, watch_);
  if (!opened) {
    failed_ = opened.failure();
    return failed_;
  }
  file_ = std::move(*opened);
  buffer_ += "undo\n";
  // The undo line is flushed at once, so it is on disk before any change is reverted and before
  // any mark is added.
  return Flush();
}

void JournalWriter::MarkUndone(std::uint32_t index) {
  buffer_ += "u ";
  number(index);
  buffer_ += '\n';
}

void JournalWriter::MarkUndoFailed(std::uint32_t index, platform::Reason why) {
  buffer_ += "f ";
  number(index);
  buffer_ += ' ';
  // One word, which ReadJournal turns back into the reason with ReasonFromWord.
  buffer_ += platform::ReasonWord(why);
  buffer_ += '\n';
}

platform::Status ClearJournal(const std::string& nativePath) { return platform::RemoveNativeFile(nativePath); }

}  // namespace corvanel
