// The 插入 page: the object radios, the direction, the character position and the text.
#include "engine/insert_panel.h"
#include "shell/pages/pages.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace corvanel::shell {

void BuildInsertPage(PageContext& context, QWidget*, QGroupBox* box) {
  Notifier& n = context.notifier;
  // The help link sits above the first row at y 0; ConnectHelp at the end makes a click show the
  // insert help as a tray balloon.
  auto* link = controls::link(box, QStringLiteral("链接框全局插入"), QStringLiteral("插入更名"), QRect(8, 0, 52, 16));

  auto* target = new QLabel(QStringLiteral("插入对象："), box);
  target->setGeometry(8, 20, 64, 20);
  const struct {
    const char16_t* name;
    int left, width;
  } radios[] = {{u"单选框插入文件名", 72, 92},
                {u"单选框插入主名", 168, 68},
                {u"单选框插入扩展名", 240, 80}};
  // Each radio's objectName is its registry control name, which lets ReadWidgets and WriteWidgets
  // find it. Its caption comes from the registry, and RegistryCaption stops the program if the
  // name is unknown there.
  for (const auto& r : radios) {
    auto* b = new QRadioButton(RegistryCaption(kPageInsert, QString::fromUtf16(r.name).toStdString()), box);
    b->setObjectName(QString::fromUtf16(r.name));
    b->setGeometry(r.left, 20, r.width, 20);
  }
  auto* skip = new QCheckBox(QStringLiteral("越位则不插入"), box);
  skip->setObjectName(QStringLiteral("选择框全部越位不插"));
  skip->setGeometry(344, 20, 112, 20);

  // The direction box is created with no items; WriteWidgets fills it from the control's items
  // when BuildPage writes the settings, because it finds it empty.
  auto* direction = new QComboBox(box);
  direction->setObjectName(QStringLiteral("组合框全部插入方向"));
  direction->setGeometry(8, 47, 96, 22);
  auto* at = new QLabel(QStringLiteral("在第"), box);
  at->setGeometry(110, 48, 28, 20);
  auto* position = new QLineEdit(box);
  position->setObjectName(QStringLiteral("编辑框全部插入位置"));
  position->setGeometry(138, 47, 44, 22);
  position->setAlignment(Qt::AlignCenter);
  // Accepts an optional leading minus and then digits, so an empty box, a lone "-" and negative
  // positions such as "-3" are all allowed while typing.
  position->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), position));
  auto* insertHere = new QLabel(QStringLiteral("个字符处插入"), box);
  insertHere->setGeometry(186, 48, 80, 20);
  auto* text = new QLineEdit(box);
  text->setObjectName(QStringLiteral("编辑框全部插入字符"));
  text->setGeometry(268, 47, 188, 22);

  ConnectHelp(link, n, InsertHelp);
}

}  // namespace corvanel::shell
