// The 拼音 page: the four letter styles, the separator and the live example line.
#include "media/pinyin_panel.h"
#include "run/panel_registry.h"
#include "shell/pages/pages.h"
#include "shell/text.h"
#include "shell/widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace corvanel::shell {

// Builds the controls inside box. page is the object whose widgets are read for the example, and
// it owns every connection made here, so they end when page is destroyed.
void BuildPinyinPage(PageContext& context, QWidget* page, QGroupBox* box) {
  Notifier& n = context.notifier;
  auto* link = controls::link(box, QStringLiteral("链接框汉字转拼音"), QStringLiteral("汉字转拼音"), QRect(8, 0, 64, 16));

  // The help text lives in a hidden box.
  const Refusal help = PinyinHelp();
  // The help text is converted from GBK and kept in a hidden edit box. The link handler reads it
  // back from there and converts it to GBK again.
  auto* helpText = new QLineEdit(FromGbk(help.text), box);
  helpText->setObjectName(QStringLiteral("编辑框汉字转拼音"));
  helpText->hide();

  // Names and captions of the four styles come from the page registry.
  const char* const styles[] = {"单选框拼音全部大写", "单选框拼音全部小写", "单选框拼音全首大写",
                                "单选框拼音字首大写"};
  std::vector<QRadioButton*> radios;
  int left = 8;
  // Each style's button sits 84 pixels right of the previous one: lefts 8, 92, 176 and 260, each
  // 80 wide. The last ends at 340, before the separator label at 352.
  for (const char* name : styles) {
    const ControlInfo& info = RegistryControl(kPagePinyin, name);
    auto* b = new QRadioButton(QString::fromStdString(info.caption), box);
    b->setObjectName(QString::fromStdString(info.name));
    b->setGeometry(left, 22, 80, 20);
    radios.push_back(b);
    left += 84;
  }
  auto* separatorLabel = new QLabel(QStringLiteral("间隔符："), box);
  separatorLabel->setGeometry(352, 22, 52, 20);
  auto* separator = new QLineEdit(box);
  separator->setObjectName(QStringLiteral("编辑框拼音间隔符"));
  separator->setGeometry(404, 21, 100, 22);

  auto* example = new QLabel(QStringLiteral("示例"), box);
  example->setObjectName(QStringLiteral("标签拼音示例"));
  example->setGeometry(8, 52, 496, 20);

  // n is captured by reference, so the notifier in context must outlive page.
  QObject::connect(link, &LinkLabel::clicked, page, [&n, helpText] {
    n.InfoPopup(PinyinHelp().title, GbkOf(helpText->text()), {}, {});
  });

  // Each call makes a fresh pinyin settings object and fills it from the page's current widgets,
  // so the example shows unsaved edits. As<PinyinSettings> relies on the pinyin entry of
  // PanelTable making that type.
  auto refresh = [page, example] {
    auto settings = PanelTable()[kPagePinyin].makeSettings();
    ReadWidgets(page, *settings);
    example->setText(FromGbk(UpdatePinyinExample(*settings->As<PinyinSettings>())));
  };
  QObject::connect(separator, &QLineEdit::textChanged, page, refresh);
  for (auto* b : radios) QObject::connect(b, &QRadioButton::clicked, page, refresh);
  // The same refresh is handed to the context's hook when one is set, so it can also be run from
  // outside this page's own signals.
  if (context.addExampleRefresh) context.addExampleRefresh(refresh);
}

}  // namespace corvanel::shell
