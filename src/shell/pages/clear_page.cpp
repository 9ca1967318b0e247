// The 清除 page: the object radios, the character class boxes, the two help links and the
// handler that keeps "all half-width" and "all full-width" from being cleared together.
#include "engine/clear_panel.h"
#include "shell/pages/pages.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace corvanel::shell {

namespace {

using namespace controls;

}  // namespace

void BuildClearPage(PageContext& context, QWidget* page, QGroupBox* box) {
  Notifier& n = context.notifier;
  auto* link = controls::link(box, QStringLiteral("链接框全局清除"), QStringLiteral("清除"), QRect(8, 0, 28, 16));
  auto* exampleLink = controls::link(box, QStringLiteral("链接框清除全半角示例"), QStringLiteral("全半角示例"), QRect(44, 0, 64, 16));

  auto* target = new QLabel(QStringLiteral("清除对象："), box);
  target->setGeometry(8, 20, 64, 20);
  const struct {
    const char16_t* name;
    int left, width;
  } radios[] = {{u"单选框清除文件名", 72, 92},
                {u"单选框清除主名", 168, 68},
                {u"单选框清除扩展名", 240, 80}};
  for (const auto& r : radios) {
    auto* b = new QRadioButton(RegistryCaption(kPageClear, QString::fromUtf16(r.name).toStdString()), box);
    b->setObjectName(QString::fromUtf16(r.name));
    b->setGeometry(r.left, 20, r.width, 20);
  }

  // Half-width classes on the left, their full-width partners beside them, letter case on
  // the right.
  auto* half = check(box, kPageClear, "选择框清除半角字符", QRect(8, 46, 104, 20));
  auto* full = check(box, kPageClear, "选择框清除全角字符", QRect(116, 46, 104, 20));
  check(box, kPageClear, "选择框清除半角数字", QRect(8, 70, 104, 20));
  check(box, kPageClear, "选择框清除全角数字", QRect(116, 70, 104, 20));
  check(box, kPageClear, "选择框清除半角字母", QRect(8, 94, 104, 20));
  check(box, kPageClear, "选择框清除全角字母", QRect(116, 94, 104, 20));
  check(box, kPageClear, "选择框清除半角符号", QRect(8, 118, 104, 20));
  check(box, kPageClear, "选择框清除全角符号", QRect(116, 118, 104, 20));
  check(box, kPageClear, "选择框清除大写字母", QRect(224, 46, 104, 20));
  check(box, kPageClear, "选择框清除小写字母", QRect(224, 70, 104, 20));

  auto exclusion = [&n, half, full] {
    ClearSettings s;
    s.halfWidth = half->isChecked();
    s.fullWidth = full->isChecked();
    if (const auto warning = ClearWidthExclusion(s)) {
      full->setChecked(s.fullWidth);
      n.TrayBalloon(warning->title, warning->text, warning->icon);
    }
  };
  QObject::connect(half, &QCheckBox::clicked, page, exclusion);
  QObject::connect(full, &QCheckBox::clicked, page, exclusion);
  ConnectHelp(link, n, ClearHelp);
  ConnectHelp(exampleLink, n, ClearWidthExampleHelp);
}

}  // namespace corvanel::shell
