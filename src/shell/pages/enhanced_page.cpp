// The 增强 page: the attribute boxes above, the three file-time rows below (change and
// keep-date boxes, date box, time parts, read-clock link), the help links and the direct
// apply to the current row.
#include "media/enhanced_panel.h"
#include "platform/clock.h"
#include "run/direct_actions.h"
#include "run/panel_registry.h"
#include "shell/pages/pages.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace corvanel::shell {

namespace {

using namespace controls;

// Creates the page's settings type from PanelTable and fills it from the widgets by objectName;
// the caller owns the result.
std::unique_ptr<PanelSettings> readEnhanced(const QWidget* page) {
  auto settings = PanelTable()[kPageEnhanced].makeSettings();
  ReadWidgets(page, *settings);
  return settings;
}

// Reads the page, lets `change` act on its settings and shows the result.
template <class F>
void changeSettings(QWidget* page, F change) {
  // Read, change, write back: WriteWidgets pushes every value back, so any box the rule changed
  // shows at once.
  auto settings = readEnhanced(page);
  change(*settings->As<EnhancedSettings>());
  WriteWidgets(page, *settings);
}

}  // namespace

void BuildEnhancedPage(PageContext& context, QWidget* page, QGroupBox* timeBox) {
  Notifier& n = context.notifier;

  auto* attributeBox = new QGroupBox(page);
  attributeBox->setObjectName(QStringLiteral("分组框文件属性"));
  // The box handed in holds the file times; the attribute group is made above it with the same
  // width, ending 2 pixels over its top.
  attributeBox->setGeometry(0, 0, timeBox->width(), timeBox->y() - 2);
  auto* attributeLink = controls::link(attributeBox, QStringLiteral("链接框文件属性"), QStringLiteral("文件属性"), QRect(8, 0, 52, 16));
  auto* changeAttributes =
      check(attributeBox, kPageEnhanced, "选择框修改属性", QRect(8, 20, 80, 20));
  check(attributeBox, kPageEnhanced, "选择框属性存档", QRect(92, 20, 62, 20));
  check(attributeBox, kPageEnhanced, "选择框属性目录", QRect(156, 20, 62, 20));
  check(attributeBox, kPageEnhanced, "选择框属性系统", QRect(220, 20, 56, 20));
  check(attributeBox, kPageEnhanced, "选择框属性隐藏", QRect(278, 20, 56, 20));
  check(attributeBox, kPageEnhanced, "选择框属性只读", QRect(336, 20, 56, 20));
  auto* direct = controls::link(attributeBox, QStringLiteral("链接框直接更名增强"), QStringLiteral("直接更名"), QRect(406, 22, 52, 16));

  auto* timeLink = controls::link(timeBox, QStringLiteral("链接框文件时间"), QStringLiteral("文件时间"), QRect(8, 0, 52, 16));

  auto* right = new RightClickFilter(page);
  const std::array<QString, 3> words = {QStringLiteral("创建时间"), QStringLiteral("访问时间"),
                                        QStringLiteral("修改时间")};
  std::array<QCheckBox*, 3> changeBoxes{};
  for (int k = 0; k < 3; ++k) {
    const QString& word = words[static_cast<std::size_t>(k)];
    // Rows are 52 pixels apart: check boxes at y 18, 70 and 122, the date and time parts 24 below
    // at 42, 94 and 146.
    const int top = 18 + 52 * k;
    const int second = top + 24;
    // Names are built from the row's word, so the three rows bind to separate settings, such as
    // 选择框修改创建时间 for the first.
    changeBoxes[static_cast<std::size_t>(k)] =
        check(timeBox, QStringLiteral("选择框修改") + word, QStringLiteral("修改") + word, QRect(8, top, 112, 20));
    check(timeBox, QStringLiteral("选择框") + word + QStringLiteral("_不改日期"),
          QStringLiteral("不修改日期(时间部分为空的不修改)"), QRect(124, top, 250, 20));
    auto* clock = controls::link(timeBox, QStringLiteral("读电脑时间_") + word, QStringLiteral("读电脑时间"), QRect(388, top + 2, 64, 16));

    auto* date = new QDateTimeEdit(timeBox);
    date->setObjectName(QStringLiteral("日期框") + word + QStringLiteral("_日期"));
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    date->setGeometry(26, second, 112, 22);
    // Each date box is watched so that a right click toggles its calendar popup.
    right->Watch(date);

    const struct {
      const char16_t* part;
      const char16_t* unit;
      int left, width;
    } parts[] = {{u"_小时", u"时", 146, 36}, {u"_分钟", u"分", 202, 36}, {u"_秒", u"秒", 258, 36}, {u"_毫秒", u"毫", 314, 44}};
    for (const auto& p : parts) {
      auto* e = new QLineEdit(timeBox);
      // Each time part gets an edit named by the word plus the part, with its unit label 2 pixels
      // to its right.
      e->setObjectName(QStringLiteral("编辑框") + word + QString::fromUtf16(p.part));
      e->setGeometry(p.left, second, p.width, 22);
      auto* unit = new QLabel(QString::fromUtf16(p.unit), timeBox);
      unit->setGeometry(p.left + p.width + 2, second, 16, 22);
    }

    // k is captured by value, so each link reads the clock into its own row: 0 creation, 1 access,
    // 2 modification, the order of words.
    QObject::connect(clock, &LinkLabel::clicked, page, [page, k] {
      changeSettings(page, [k](EnhancedSettings& s) { ReadClockIntoRow(s, k, platform::LocalTimeNow()); });
    });
  }

  // A time change and an attribute change exclude each other.
  QObject::connect(changeAttributes, &QCheckBox::clicked, page, [page](bool ticked) {
    // Only a tick acts, and the exclusion itself is applied by TickChangeAttributes and
    // TickChangeTime; unticking changes nothing else.
    if (ticked) changeSettings(page, [](EnhancedSettings& s) { TickChangeAttributes(s); });
  });
  for (int k = 0; k < 3; ++k) {
    QObject::connect(changeBoxes[static_cast<std::size_t>(k)], &QCheckBox::clicked, page, [page, k](bool ticked) {
      if (ticked) changeSettings(page, [k](EnhancedSettings& s) { TickChangeTime(s, k); });
    });
  }

  // A right click on a date box switches between the calendar and the spin style.
  QObject::connect(right, &RightClickFilter::rightClicked, page, [](QWidget* w) {
    // qobject_cast yields null for any other widget, and only the date boxes are watched.
    if (auto* date = qobject_cast<QDateTimeEdit*>(w)) date->setCalendarPopup(!date->calendarPopup());
  });

  ConnectHelp(attributeLink, n, EnhancedAttributesHelp);
  ConnectHelp(timeLink, n, EnhancedTimesHelp);

  // The direct apply runs as an operation, so the window stays responsive.
  QObject::connect(direct, &LinkLabel::clicked, page,
                   [page, ws = context.workspace, selectedRow = context.selectedRow, run = context.runOperation] {
                     // Without a workspace or runOperation the click does nothing.
                     if (!ws || !run) return;
                     // Settings and the row are read here on the window thread and copied into the
                     // work, so the worker never touches the widgets; row is -1 when nothing is
                     // highlighted or selectedRow is unset. The result of run is not checked here;
                     // runOperation shows its own balloon on refusal.
                     const EnhancedSettings settings = *readEnhanced(page)->As<EnhancedSettings>();
                     const int row = selectedRow ? selectedRow() : -1;
                     run([ws, settings, row] { DirectApplyEnhanced(*ws, settings, row); });
                   });
}

}  // namespace corvanel::shell
