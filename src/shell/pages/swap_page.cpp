// The 互调 page: the marker, its replacement, the search options, the live example line and
// the hidden box holding the help text.
#include "engine/swap_panel.h"
#include "run/panel_registry.h"
#include "shell/pages/pages.h"
#include "shell/text.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace corvanel::shell {

namespace {

using namespace controls;

// The page's settings as a run would read them.
std::unique_ptr<PanelSettings> readSwapSettings(const QWidget* page) {
  // Starts from a fresh swap settings object and lets ReadWidgets fill it from page's widgets. The
  // caller owns the result.
  auto settings = PanelTable()[kPageSwap].makeSettings();
  ReadWidgets(page, *settings);
  return settings;
}

}  // namespace

void BuildSwapPage(PageContext& context, QWidget* page, QGroupBox* box) {
  Notifier& n = context.notifier;
  auto* link = controls::link(box, QStringLiteral("链接框互调文本"), QStringLiteral("互调文本"), QRect(8, 0, 52, 16));

  auto* markerLabel = new QLabel(QStringLiteral("互调的标志字符串："), box);
  markerLabel->setGeometry(8, 20, 112, 20);
  auto* marker = edit(box, u"编辑框互调标志", QRect(120, 19, 72, 22));
  // This check overload takes both the object name and the caption from the registry entry for the
  // swap page, while edit uses the name it is given.
  auto* change = check(box, kPageSwap, "选择框标志变更为", QRect(204, 20, 136, 20));
  auto* newMarker = edit(box, u"编辑框互调标志代替", QRect(340, 19, 92, 22));

  auto* fromRight = check(box, kPageSwap, "选择框互调标志从右边", QRect(8, 44, 204, 20));
  auto* caseSensitive = check(box, kPageSwap, "选择框互调标志区分大小写", QRect(216, 44, 150, 20));

  auto* example = new QLabel(QStringLiteral("示例："), box);
  example->setObjectName(QStringLiteral("标签示例"));
  example->setGeometry(8, 66, 428, 20);

  // A zero-size edit box parented to page rather than box, and hidden. Nothing in this function
  // writes text into it.
  auto* about = edit(page, u"编辑框关于调转文本", QRect(0, 0, 0, 0));
  about->setVisible(false);

  // Each call re-reads every control, so one handler serves all five inputs connected below.
  // clicked fires only for clicks, not for setChecked, so a checkbox set from code updates the
  // example only when this refresh is run directly.
  auto refresh = [page, example] {
    const auto settings = readSwapSettings(page);
    example->setText(FromGbk(UpdateSwapExample(*settings->As<SwapSettings>())));
  };
  QObject::connect(marker, &QLineEdit::textChanged, page, refresh);
  QObject::connect(newMarker, &QLineEdit::textChanged, page, refresh);
  QObject::connect(change, &QCheckBox::clicked, page, refresh);
  QObject::connect(fromRight, &QCheckBox::clicked, page, refresh);
  QObject::connect(caseSensitive, &QCheckBox::clicked, page, refresh);
  if (context.addExampleRefresh) context.addExampleRefresh(refresh);

  // The help is built from the current settings on every click and shown as a tray balloon with
  // its own icon, not as a popup.
  QObject::connect(link, &LinkLabel::clicked, page, [&n, page] {
    const auto settings = readSwapSettings(page);
    const Refusal help = SwapHelp(*settings->As<SwapSettings>());
    n.TrayBalloon(help.title, help.text, help.icon);
  });
}

}  // namespace corvanel::shell
