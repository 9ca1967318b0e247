// Controls of the rule pages as data: each page's settings are a plain struct, and a table
// binds the pages' control names to its fields. The window fills the struct from its
// widgets, the command line from --set and presets, through the same table.
//
// Control names, combo items and the texts given to ParseControlValue are UTF-8 (they
// come from the command line or from widget names); edit-box values are stored as GBK.
#pragma once

#include "platform/file_time.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvanel {

enum class ControlKind { CheckBox, RadioButton, ComboBox, DateBox, EditBox, CheckList, WriteList };

// bool: check box, radio button; int: combo item index (-1 none); string: edit box (GBK);
// FileTimeValue: date box; vector<bool>: checkable list; vector<string>: write list (GBK).
using ControlValue = std::variant<bool, int, std::string, platform::FileTimeValue,
                                  std::vector<bool>, std::vector<std::string>>;

// The whole numbers an edit box takes (its text may also stay empty).
struct NumberRange {
  long long minimum = 0;
  long long maximum = 0;
};

struct ControlInfo {
  std::string name;                // UTF-8
  ControlKind kind = ControlKind::CheckBox;
  std::string group;               // radio group; empty otherwise
  std::vector<std::string> items;  // combo or list items, UTF-8
  // As the window shows it (UTF-8): a button's own text; for a box, the text that names it
  // on its page (the label before it, without the closing colon). Empty only for the
  // hidden boxes that hold a help text.
  std::string caption;
  std::optional<NumberRange> number;  // set for edit boxes that take a whole number
};

// A short Chinese word for the kind ("选择框", "单选框", ...), as `panels` prints it.
const char* ControlKindWord(ControlKind kind);

// The whole numbers a 32-bit counter field takes.
inline constexpr NumberRange kInt32Range{-2147483648LL, 2147483647LL};

// One page's settings, type-erased.
class PanelSettings {
 public:
  virtual ~PanelSettings() = default;
  virtual std::unique_ptr<PanelSettings> Clone() const = 0;
  virtual const std::vector<ControlInfo>& Controls() const = 0;
  virtual bool Get(std::string_view name, ControlValue& value) const = 0;
  // The values of every member bound to the name (a write list binds its checks and its
  // item values under one name); empty when the name is unknown.
  virtual std::vector<ControlValue> GetAll(std::string_view name) const = 0;
  // False when the name is unknown or the value has the wrong type or size. Setting a
  // radio button clears the other buttons of its group.
  virtual bool Set(std::string_view name, const ControlValue& value) = 0;

  const ControlInfo* Find(std::string_view name) const;

  template <class S>
  const S* As() const;
  template <class S>
  S* As();
};

// Parses the text form of a value (command line, preset file) for a control. `item` is
// the 1-based item of a write list (NAME[k]=VALUE), 0 otherwise. On failure `error` says
// why (UTF-8).
bool ParseControlValue(const PanelSettings& settings, const ControlInfo& control,
                       std::string_view text, int item, ControlValue& value, std::string& error);

// Binding of a control name to a member of the settings struct S.
template <class S>
struct Binding {
  using Member = std::variant<bool S::*, int S::*, std::string S::*, platform::FileTimeValue S::*,
                              std::vector<bool> S::*, std::vector<std::string> S::*>;
  ControlInfo info;
  Member member;
};

template <class S>
class SettingsOf final : public PanelSettings {
 public:
  SettingsOf(const std::vector<Binding<S>>& table, std::shared_ptr<const std::vector<ControlInfo>> infos)
      : table_(&table), infos_(std::move(infos)) {}

  S value{};

  std::unique_ptr<PanelSettings> Clone() const override { return std::make_unique<SettingsOf>(*this); }
  const std::vector<ControlInfo>& Controls() const override { return *infos_; }

  bool Get(std::string_view name, ControlValue& out) const override {
    for (const auto& b : *table_) {
      if (b.info.name != name) continue;
      std::visit([&](auto m) { out = value.*m; }, b.member);
      return true;
    }
    return false;
  }

  std::vector<ControlValue> GetAll(std::string_view name) const override {
    std::vector<ControlValue> out;
    for (const auto& b : *table_)
      if (b.info.name == name) std::visit([&](auto m) { out.emplace_back(value.*m); }, b.member);
    return out;
  }

  bool Set(std::string_view name, const ControlValue& in) override {
    for (const auto& b : *table_) {
      if (b.info.name != name) continue;
      bool ok = std::visit(
          [&](auto m) {
            using T = std::remove_reference_t<decltype(value.*m)>;
            if (!std::holds_alternative<T>(in)) return false;
            value.*m = std::get<T>(in);
            return true;
          },
          b.member);
      if (!ok) continue;  // a name may be bound twice, to members of different kinds
      if (b.info.kind == ControlKind::RadioButton && std::get<bool>(in)) {
        for (const auto& other : *table_) {
          if (&other == &b || other.info.kind != ControlKind::RadioButton ||
              other.info.group != b.info.group)
            continue;
          value.*std::get<bool S::*>(other.member) = false;
        }
      }
      return true;
    }
    return false;
  }

 private:
  const std::vector<Binding<S>>* table_;
  std::shared_ptr<const std::vector<ControlInfo>> infos_;
};

template <class S>
const S* PanelSettings::As() const {
  auto* typed = dynamic_cast<const SettingsOf<S>*>(this);
  return typed ? &typed->value : nullptr;
}
template <class S>
S* PanelSettings::As() {
  auto* typed = dynamic_cast<SettingsOf<S>*>(this);
  return typed ? &typed->value : nullptr;
}

// A factory for settings of type S with the form defaults, bound by `table` (a static).
template <class S>
std::unique_ptr<PanelSettings> MakeSettings(const std::vector<Binding<S>>& table) {
  static const auto infos = [&table] {
    auto list = std::make_shared<std::vector<ControlInfo>>();
    for (const auto& b : table)
      if (std::none_of(list->begin(), list->end(), [&](const ControlInfo& c) { return c.name == b.info.name; }))
        list->push_back(b.info);
    return std::shared_ptr<const std::vector<ControlInfo>>(std::move(list));
  }();
  return std::make_unique<SettingsOf<S>>(table, infos);
}

}  // namespace corvanel
