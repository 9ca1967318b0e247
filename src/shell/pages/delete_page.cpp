// The 删除 page: object, mode and side radios, the target and replacement texts, and the
// mode handlers that switch the target box between free text and a position number.
#include "engine/delete_panel.h"
#include "shell/pages/pages.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace corvanel::shell {

namespace {

using namespace controls;

// A borderless frame holding one group of radio buttons, so that the group is exclusive on
// its own.
QFrame* radioFrame(QWidget* parent, QRect r) {
  // Auto-exclusive radios only exclude siblings with the same parent, so each frame makes its pair
  // a choice of its own, apart from the object radios in the box.
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::NoFrame);
  f->setGeometry(r);
  return f;
}

// Free text, left-aligned, or an integer, centred.
void setSourceInput(QLineEdit* source, const DeleteSourceInput& input) {
  if (input.integerOnly) {
    // The validator is installed only when none is present, so repeated clicks on the position
    // radio do not pile up validators.
    if (!source->validator())
      source->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), source));
  } else if (const QValidator* v = source->validator()) {
    // Detached before it is deleted, so the edit never keeps a pointer to a freed validator.
    source->setValidator(nullptr);
    delete v;
  }
  source->setAlignment(input.centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
}

}  // namespace

void BuildDeletePage(PageContext& context, QWidget* page, QGroupBox* box) {
  Notifier& n = context.notifier;
  auto* link = controls::link(box, QStringLiteral("超级链接框6"), QStringLiteral("删除"), QRect(8, 0, 28, 16));

  label(box, u"删除对象：", QRect(8, 20, 64, 20));
  radio(box, kPageDelete, "单选框删除文件名", QRect(72, 20, 92, 20));
  radio(box, kPageDelete, "单选框删除主名", QRect(168, 20, 68, 20));
  radio(box, kPageDelete, "单选框删除扩展名", QRect(240, 20, 80, 20));

  label(box, u"删除模式：", QRect(8, 44, 64, 20));
  // Mode radios and side radios each sit in their own frame; the object radios stay directly in
  // the box.
  QFrame* modes = radioFrame(box, QRect(72, 44, 176, 20));
  auto* byText = radio(modes, kPageDelete, "单选框删除目标字符串", QRect(0, 0, 92, 20));
  auto* byPosition = radio(modes, kPageDelete, "单选框删除目标位置", QRect(96, 0, 80, 20));
  auto* source = new QLineEdit(box);
  source->setObjectName(QStringLiteral("编辑框删除源"));
  source->setGeometry(252, 43, 108, 22);

  check(box, kPageDelete, "选择框逆向寻找", QRect(8, 68, 80, 20));
  label(box, u"的>>>", QRect(92, 68, 40, 20));
  QFrame* sides = radioFrame(box, QRect(136, 68, 192, 20));
  radio(sides, kPageDelete, "单选框删除左边字符串", QRect(0, 0, 92, 20));
  radio(sides, kPageDelete, "单选框删除右边字符串", QRect(96, 0, 92, 20));

  check(box, kPageDelete, "选择框保留目标字符串", QRect(8, 92, 120, 20));
  label(box, u"删除部分代替为：", QRect(136, 92, 104, 20));
  auto* replacement = new QLineEdit(box);
  replacement->setObjectName(QStringLiteral("编辑框代替文本"));
  replacement->setGeometry(240, 91, 120, 22);

  check(box, kPageDelete, "选择框目标字符串区分大小写", QRect(8, 116, 160, 20));
  check(box, kPageDelete, "选择框目标位置按字节", QRect(172, 116, 190, 20));

  // Only the two mode flags matter here: DeleteSourceInputFor turns them into the integer and
  // centring choice. It runs on clicked, which Qt emits on user clicks and not on setChecked.
  auto applyMode = [source, byPosition] {
    DeleteSettings s;
    s.targetPosition = byPosition->isChecked();
    s.targetText = !s.targetPosition;
    setSourceInput(source, DeleteSourceInputFor(s));
  };
  QObject::connect(byText, &QRadioButton::clicked, page, applyMode);
  QObject::connect(byPosition, &QRadioButton::clicked, page, applyMode);
  ConnectHelp(link, n, DeleteHelp);
}

}  // namespace corvanel::shell
