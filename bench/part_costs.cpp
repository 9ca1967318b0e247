// What two parts of a rename cost on their own, in this process, for COUNT names: putting
// a folder's names in name order (order keys and the sort), and writing the write-ahead
// journal (records in batches of 512, one write and one fsync per batch). Not a test:
// prints the medians of RUNS runs in milliseconds, for bench/run_bench.sh's table.
//
// Usage: part_costs FOLDER_FOR_THE_JOURNAL [COUNT] [RUNS]
#include "engine/panel.h"
#include "platform/name_order.h"
#include "run/journal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

std::string nameOf(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%07d.txt", i);
  return name;
}

// As the folder listing does it: keys into one buffer, then a sort of indexes by key.
double nameOrder(const std::vector<std::string>& names) {
  const auto start = Clock::now();
  corvanel::platform::NameOrderKeys keys;
  for (const auto& n : names) keys.Add(n);
  const auto order = keys.Order([&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
  const double ms = msSince(start);
  return order.size() == names.size() ? ms : -1;
}

double journal(const std::string& path, const std::vector<std::string>& names) {
  const auto start = Clock::now();
  corvanel::JournalWriter writer;
  if (!writer.Start(path, corvanel::NewRunHeader(corvanel::JournalFrontCommandLine(), "bench"))) return -1;
  corvanel::PlannedChange change;
  corvanel::Entry& entry = change.entry;
  entry.directory = "/dev/shm/corvanel-bench/files/";
  for (std::size_t i = 0; i < names.size(); ++i) {
    entry.oldName = names[i];
    entry.row = static_cast<int>(i);
    entry.identity = corvanel::platform::FileIdentity{64, 1000 + i, true};
    change.newName = names[i].substr(0, names[i].size() - 3) + "dat";
    writer.Add(change);
    if ((i + 1) % 512 == 0 && !writer.Flush()) return -1;
  }
  if (!writer.Finish(static_cast<std::int32_t>(names.size()))) return -1;
  return msSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: part_costs FOLDER_FOR_THE_JOURNAL [COUNT] [RUNS]\n");
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/part-costs.journal";
  const int count = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(nameOf(i));
  std::vector<double> order, written;
  for (int r = 0; r < runs; ++r) {
    order.push_back(nameOrder(names));
    written.push_back(journal(path, names));
  }
  std::remove(path.c_str());
  std::printf("%.1f %.1f\n", median(order), median(written));
  return 0;
}
