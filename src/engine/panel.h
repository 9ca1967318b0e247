// The rule panels: pages of the tab control 选择夹, each with its settings and, for the
// eleven rule panels, a routine that computes new values entry by entry.
#pragma once

#include "engine/change_kind.h"
#include "engine/controls.h"
#include "engine/notifier.h"
#include "engine/tag_fields.h"
#include "platform/file_system.h"
#include "platform/file_time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanel {

// The pages of 选择夹 that code names, numbered from 0 as the page registry orders them
// (run/panel_registry.h, which also counts them).
enum Page : int {
  kPageFilter = 0,
  kPageCommon = 1,
  kPageReplace = 2,
  kPageDelete = 3,
  kPageCase = 4,
  kPageClear = 5,
  kPageInsert = 6,
  kPageEnhanced = 7,
  kPageMedia = 8,
  kPageSwap = 9,
  kPagePinyin = 10,
  kPageOther = 11,
  kPageRegex = 12,
  kPageMetaVariable = 13,
};

// The entry being handled, as LoadRow fills it; the routine sets newMain and newExt.
struct Entry {
  std::string directory;  // ends with "/"
  std::string oldName;
  std::string newMain;
  std::string newExt;
  bool isFolder = false;
  int row = 0;  // 0-based
  platform::FileIdentity identity;

  std::string Path() const { return directory + oldName; }
};

// What a run's apply step does with an entry: a rename to the entry's new name (the default),
// or, for the panels that set `kind`, a change of attributes, times or tags.
struct Action {
  ChangeKind kind = ChangeKind::Rename;
  std::uint32_t newAttributes = 0;
  std::uint32_t oldAttributes = 0;
  std::vector<platform::FileTimeValue> newTimes;
  std::vector<platform::FileTimeValue> oldTimes;
  TagFields newTags;
  TagFields oldTags;
  bool oldTagsGiven = false;
  int tagVersion = 2;  // which tag a tag write writes: 1 (ID3v1) or 2 (ID3v2)
  // Which of the created, accessed, modified columns a time change rewrites.
  std::array<bool, 3> timeColumns{true, true, true};
};

enum class Step {
  Apply,  // plan the entry's change with this action
  Skip,   // leave this entry, go on with the next
  Stop,   // leave the loop
};

// One run of a panel, created after its settings were accepted.
class PanelRoutine {
 public:
  virtual ~PanelRoutine() = default;
  virtual Step Compute(Entry& entry, Action& action) = 0;
};

// A refused setting: a warning balloon with these texts (GBK).
struct Refusal {
  std::string title;
  std::string text;
  BalloonIcon icon = BalloonIcon::Warning;
};

struct PanelStart {
  std::unique_ptr<PanelRoutine> routine;  // set when accepted
  std::optional<Refusal> refusal;         // set when refused
};

struct PanelContext {
  Notifier& notifier;
};

// One entry of the page registry: what the window, the command line and presets share
// about a page (the window's buttons and boxes are the window's own). The controls, their
// captions, defaults and values come from the settings that makeSettings returns.
struct PanelDef {
  int page = 0;
  std::string title;  // UTF-8, as on the page tab
  std::string summary;  // UTF-8, one line on what the page does (the button's hint)
  std::function<std::unique_ptr<PanelSettings>()> makeSettings;
  // Validates the settings and starts a routine; empty for pages that are no rule panel.
  std::function<PanelStart(const PanelSettings&, PanelContext&)> start;
};

// The start of a page whose settings are of type S: refused when `validate` finds fault
// with them, else the routine that `make` builds from them.
template <class S, class Make>
std::function<PanelStart(const PanelSettings&, PanelContext&)> ValidatedRoutine(
    std::function<std::optional<Refusal>(const S&)> validate, Make make) {
  return [validate, make](const PanelSettings& settings, PanelContext&) {
    PanelStart start;
    const S* s = settings.As<S>();
    if (!s) {
      start.refusal = Refusal{};
      return start;
    }
    if (auto refusal = validate(*s)) {
      start.refusal = std::move(refusal);
      return start;
    }
    start.routine = make(*s);
    return start;
  };
}

// The same for routines that are a plain function of settings and entry.
template <class S, class F>
std::function<PanelStart(const PanelSettings&, PanelContext&)> SimpleRoutine(
    std::function<std::optional<Refusal>(const S&)> validate, F compute) {
  class Routine final : public PanelRoutine {
   public:
    Routine(S settings, F f) : settings_(std::move(settings)), f_(std::move(f)) {}
    Step Compute(Entry& entry, Action& action) override { return f_(settings_, entry, action); }

   private:
    S settings_;
    F f_;
  };
  return ValidatedRoutine<S>(std::move(validate), [compute](const S& s) -> std::unique_ptr<PanelRoutine> {
    return std::make_unique<Routine>(s, compute);
  });
}

}  // namespace corvanel
