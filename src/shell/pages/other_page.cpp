// The 其他 page: names from a line of a text file or from a web page's title.
#include "engine/other_panel.h"
#include "shell/pages/pages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace corvanel::shell {

// Lays out two radios that choose where the new name comes from, the line-number box and the
// skip-empty check. Their objectNames are registry control names, so the page's values move
// through ReadWidgets and WriteWidgets by those names.
void BuildOtherPage(PageContext&, QWidget*, QGroupBox* box) {
  // box is not null here: the page table gives this page a main group box name, so BuildPage
  // creates the box before calling this builder.
  box->setTitle(QStringLiteral("其他"));

  auto* lineText = new QRadioButton(QStringLiteral("以第N行文本更改文本文件名"), box);
  lineText->setObjectName(QStringLiteral("单选框其他行文本"));
  lineText->setGeometry(8, 20, 190, 20);
  auto* pageTitle = new QRadioButton(QStringLiteral("以网页标题更改网页文件名"), box);
  pageTitle->setObjectName(QStringLiteral("单选框其他网页标题"));
  pageTitle->setGeometry(204, 20, 190, 20);

  auto* lineLabel = new QLabel(QStringLiteral("行数(留空则首行)："), box);
  lineLabel->setGeometry(8, 48, 112, 20);
  auto* line = new QLineEdit(box);
  // Unlike the insert position box, this box has no validator, so any typed text reaches the
  // settings.
  line->setObjectName(QStringLiteral("编辑框行数"));
  line->setGeometry(120, 47, 60, 22);
  auto* skipEmpty = new QCheckBox(QStringLiteral("若指定行空则取下一行"), box);
  skipEmpty->setObjectName(QStringLiteral("选择框空则取下一行"));
  skipEmpty->setGeometry(204, 48, 190, 20);
}

}  // namespace corvanel::shell
