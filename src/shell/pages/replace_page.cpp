// The 替换 page.
#include "engine/replace_panel.h"
#include "shell/pages/pages.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace corvanel::shell {

// The page widget is not used here. Every control is a child of box, and the link's help is wired
// through ConnectHelp.
void BuildReplacePage(PageContext& context, QWidget*, QGroupBox* box) {
  Notifier& n = context.notifier;
  auto* link = controls::link(box, QStringLiteral("链接框全局替换"), QStringLiteral("替换"), QRect(8, 0, 28, 16));

  auto* target = new QLabel(QStringLiteral("替换对象："), box);
  target->setGeometry(8, 20, 64, 20);
  // The three target buttons share the row at y 20: lefts 72, 160 and 224 with widths 88, 64 and
  // 76 run edge to edge up to 300. Each UTF-16 name is both the object name and, converted to a
  // UTF-8 std::string, the registry key for the caption.
  const struct {
    const char16_t* name;
    int left, width;
  } radios[] = {{u"单选框替换文件名", 72, 88},
                {u"单选框替换主名", 160, 64},
                {u"单选框替换扩展名", 224, 76}};
  for (const auto& r : radios) {
    auto* b = new QRadioButton(RegistryCaption(kPageReplace, QString::fromUtf16(r.name).toStdString()), box);
    b->setObjectName(QString::fromUtf16(r.name));
    b->setGeometry(r.left, 20, r.width, 20);
  }

  auto* from = new QLabel(QStringLiteral("将其中的"), box);
  from->setGeometry(8, 45, 52, 20);
  auto* source = new QLineEdit(box);
  source->setObjectName(QStringLiteral("编辑框替换源"));
  source->setGeometry(60, 44, 92, 22);
  auto* to = new QLabel(QStringLiteral("替换为"), box);
  to->setGeometry(158, 45, 40, 20);
  auto* replacement = new QLineEdit(box);
  replacement->setObjectName(QStringLiteral("编辑框替换标"));
  replacement->setGeometry(200, 44, 96, 22);

  // The caption also carries the text for the count box, so the checkbox is 232 wide and the count
  // edit at x 240 continues the same line.
  auto* caseSensitive = new QCheckBox(QStringLiteral("区分大小写   替换次数(小1替换全部)："), box);
  caseSensitive->setObjectName(QStringLiteral("选择框替换区分大小写"));
  caseSensitive->setGeometry(8, 70, 232, 20);
  auto* limit = new QLineEdit(box);
  limit->setObjectName(QStringLiteral("编辑框替换次数"));
  limit->setGeometry(240, 69, 56, 22);
  // Accepts an optional minus sign followed by digits, including an empty box or a lone "-" while
  // typing. It does not bound the value; the caption says counts under 1 replace every match.
  limit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), limit));

  ConnectHelp(link, n, ReplaceHelp);
}

}  // namespace corvanel::shell
