// The 大小写 page: what to convert (whole name, main name, extension) and the three
// conversions, each with its own options.
#include "engine/case_panel.h"
#include "shell/pages/pages.h"
#include "shell/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace corvanel::shell {

void BuildCasePage(PageContext& context, QWidget*, QGroupBox* box) {
  Notifier& n = context.notifier;
  // The group title is a link; ConnectHelp at the end makes its click show the case help balloon.
  auto* link = controls::link(box, QStringLiteral("链接框全局大小写"), QStringLiteral("大小写"), QRect(8, 0, 40, 16));

  // Each entry's name is both the widget's objectName, which ReadWidgets and WriteWidgets match,
  // and the key for its registry caption; group picks which of the three button groups a radio
  // joins.
  const struct {
    const char16_t* name;
    int group;  // -1: a check box
    QRect rect;
  } controls[] = {
      {u"单选框大小写文件名", 0, QRect(20, 35, 88, 20)},
      {u"单选框大小写主名", 0, QRect(112, 35, 68, 20)},
      {u"单选框大小写扩展名", 0, QRect(184, 35, 84, 20)},
      {u"选择框字母大小写", -1, QRect(8, 56, 92, 20)},
      {u"单选框字母大写", 1, QRect(104, 56, 80, 20)},
      {u"单选框字母小写", 1, QRect(188, 56, 80, 20)},
      {u"选择框数字到大写", -1, QRect(8, 76, 92, 20)},
      {u"选择框到金额", -1, QRect(104, 76, 80, 20)},
      {u"选择框到简体", -1, QRect(188, 76, 80, 20)},
      {u"选择框繁简转换", -1, QRect(8, 96, 92, 20)},
      {u"单选框到繁体", 2, QRect(104, 96, 80, 20)},
      {u"单选框到简体", 2, QRect(188, 96, 80, 20)},
  };
  auto* target = new QLabel(QStringLiteral("大小写对象："), box);
  target->setGeometry(8, 16, 100, 18);
  // Three radio groups share the box.
  QButtonGroup* groups[3];
  // Without these groups, all six radios would exclude one another, because they share the box as
  // parent and Qt's auto-exclusive siblings act as one set; each group keeps one choice of its
  // own.
  for (auto*& g : groups) g = new QButtonGroup(box);
  for (const auto& c : controls) {
    QAbstractButton* b = nullptr;
    if (c.group < 0) {
      b = new QCheckBox(RegistryCaption(kPageCase, QString::fromUtf16(c.name).toStdString()), box);
    } else {
      b = new QRadioButton(RegistryCaption(kPageCase, QString::fromUtf16(c.name).toStdString()), box);
      groups[c.group]->addButton(b);
    }
    // The objectName is set from the same table name as the caption, so the widget and its
    // registry entry stay paired.
    b->setObjectName(QString::fromUtf16(c.name));
    b->setGeometry(c.rect);
  }

  ConnectHelp(link, n, CaseHelp);
}

}  // namespace corvanel::shell
