// The 常用 page: the main-name and extension groups above the numbering group, with the
// focus moves, the symbol check and the number example.
#include "engine/common_panel.h"
#include "run/panel_registry.h"
#include "shell/pages/pages.h"
#include "shell/text.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace corvanel::shell {

namespace {

using namespace controls;

// The pattern allows only an optional minus followed by digits, so an empty box or a lone minus is
// still accepted; the validator is a child of the edit and is deleted with it.
void integerOnly(QLineEdit* e) {
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), e));
}

// Builds a fresh settings object of this page's type from PanelTable, fills it from the widgets by
// objectName and returns a copy of its CommonSettings, so handlers judge what the page shows now.
CommonSettings readSettings(const QWidget* page) {
  auto settings = PanelTable()[kPageCommon].makeSettings();
  ReadWidgets(page, *settings);
  return *settings->As<CommonSettings>();
}

}  // namespace

void BuildCommonPage(PageContext& context, QWidget* page, QGroupBox* box) {
  Notifier& n = context.notifier;

  // The main-name and extension groups sit on the page above the numbering box, side by side at x
  // 0 and 210, each 205 wide.
  auto* mainGroup = new QGroupBox(page);
  mainGroup->setObjectName(QStringLiteral("分组框设置主名"));
  mainGroup->setGeometry(0, 0, 205, 140);
  auto* mainLink = controls::link(mainGroup, QStringLiteral("链接框设置主名"), QStringLiteral("设置主名"), QRect(8, 0, 52, 16));
  radio(mainGroup, kPageCommon, "单选框主名不变", QRect(8, 20, 192, 20));
  radio(mainGroup, kPageCommon, "单选框原主名递增", QRect(8, 44, 192, 20));
  radio(mainGroup, kPageCommon, "单选框新主名递增", QRect(8, 68, 192, 20));
  label(mainGroup, u"新主名：", QRect(8, 99, 52, 20));
  edit(mainGroup, u"编辑框主名", QRect(60, 98, 136, 22));

  auto* extGroup = new QGroupBox(page);
  extGroup->setObjectName(QStringLiteral("分组框设置扩展名"));
  extGroup->setGeometry(210, 0, 205, 140);
  auto* extLink = controls::link(extGroup, QStringLiteral("链接框设置扩展名"), QStringLiteral("设置扩展名"), QRect(8, 0, 64, 16));
  radio(extGroup, kPageCommon, "单选框扩展名不变", QRect(8, 20, 192, 20));
  radio(extGroup, kPageCommon, "单选框原扩展名递增", QRect(8, 44, 192, 20));
  radio(extGroup, kPageCommon, "单选框新扩展名递增", QRect(8, 68, 192, 20));
  radio(extGroup, kPageCommon, "单选框扩展名统一命名", QRect(8, 99, 120, 20));
  edit(extGroup, u"编辑框扩展名", QRect(128, 98, 68, 22));

  box->setTitle(QStringLiteral("设置递增的执行方式"));
  check(box, kPageCommon, "选择框递增左边", QRect(8, 18, 200, 20));
  check(box, kPageCommon, "选择框递增字母", QRect(8, 40, 200, 20));
  check(box, kPageCommon, "选择框递增大写", QRect(8, 62, 200, 20));
  check(box, kPageCommon, "选择框数位相等", QRect(8, 84, 200, 20));
  check(box, kPageCommon, "选择框数字到金额", QRect(210, 18, 200, 20));
  check(box, kPageCommon, "选择框数字到简体", QRect(210, 40, 200, 20));
  auto* attach = check(box, kPageCommon, "选择框附加符号", QRect(210, 62, 150, 20));
  auto* symbol = edit(box, u"编辑框附加符号", QRect(360, 61, 48, 22));
  check(box, kPageCommon, "选择框符号于左边", QRect(210, 84, 200, 20));

  label(box, u"开始值：", QRect(8, 113, 48, 20));
  auto* start = edit(box, u"编辑框数字起始值", QRect(56, 112, 50, 22));
  // Start and step take signed integers only; the digit count box has no validator.
  integerOnly(start);
  label(box, u"增加值：", QRect(112, 113, 48, 20));
  auto* step = edit(box, u"编辑框数字间隔值", QRect(160, 112, 50, 22));
  integerOnly(step);
  label(box, u"位数：", QRect(216, 113, 36, 20));
  auto* digits = edit(box, u"编辑框数字位数", QRect(252, 112, 44, 22));
  label(box, u"示例：", QRect(302, 113, 36, 20));
  auto* example = edit(box, u"编辑框数字示例", QRect(338, 112, 70, 22));
  // Read-only: only the refresh below writes it.
  example->setReadOnly(true);

  // Group help.
  ConnectHelp(mainLink, n, CommonMainHelp);
  ConnectHelp(extLink, n, CommonExtHelp);

  // A click on an option that needs a text puts the keyboard focus into that text's box.
  for (const char16_t* name : {u"单选框新主名递增", u"单选框新扩展名递增", u"单选框扩展名统一命名", u"选择框附加符号"}) {
    // Each option and its text box are found by name; CommonFocusTarget maps the option's name to
    // the edit box's name, and a box not found leaves the click doing nothing.
    auto* button = page->findChild<QAbstractButton*>(QString::fromUtf16(name));
    const std::string target(CommonFocusTarget(QString::fromUtf16(name).toStdString()));
    auto* targetBox = page->findChild<QLineEdit*>(QString::fromStdString(target));
    QObject::connect(button, &QAbstractButton::clicked, page, [targetBox] {
      if (targetBox) targetBox->setFocus(Qt::OtherFocusReason);
    });
  }

  // An attached symbol may not stay empty.
  auto* focus = new FocusOutFilter(page);
  focus->Watch(symbol);
  QObject::connect(focus, &FocusOutFilter::focusLost, page, [&n, page, attach] {
    if (const auto warning = CheckSymbolOnFocusLoss(readSettings(page))) {
      attach->setChecked(false);
      n.TrayBalloon(warning->title, warning->text, warning->icon);
    }
  });

  // The example shows the run's second number.
  auto refresh = [page, example] { example->setText(FromGbk(UpdateNumberExample(readSettings(page)))); };
  // Any edit of start, step or digits rewrites the example; registering the same refresh through
  // addExampleRefresh lets start-up run it too.
  for (QLineEdit* e : {start, step, digits}) QObject::connect(e, &QLineEdit::textChanged, page, refresh);
  if (context.addExampleRefresh) context.addExampleRefresh(refresh);
}

}  // namespace corvanel::shell
