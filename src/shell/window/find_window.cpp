/*
 * Builds the fixed-size find window from absolutely placed controls and exposes their state
 * through Settings and two signals. The find button and Return in the text field both emit
 * findClicked, and every edit of the text emits textChanged. Closing only hides the window, so its
 * controls keep their settings between uses.
 */
#include "shell/window/find_window.h"

#include "shell/text.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvanel::shell {

FindWindow::FindWindow(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("查找定位"));
  setWindowTitle(QStringLiteral("查找定位"));
  // The fixed size matches the absolute geometry of the controls, which does not adapt to
  // resizing.
  setFixedSize(391, 107);

  auto* columnLabel = controls::label(this, u"查找列：", QRect(10, 12, 60, 20));
  columnLabel->setObjectName(QStringLiteral("标签1"));
  column_ = controls::combo(this, u"组合框查找列", QRect(72, 10, 100, 22));
  // The order of the titles gives the indices 0 to 8 that Settings reports as the column.
  for (const char16_t* title : {u"文件名称", u"文件预览", u"文件大小", u"文件类型", u"文件属性", u"创建时间",
                                u"访问时间", u"修改时间", u"所属目录"})
    column_->addItem(QString::fromUtf16(title));
  column_->setCurrentIndex(0);
  // The buddy ties each label to the control it describes.
  columnLabel->setBuddy(column_);
  allColumns_ = controls::check(this, u"选择框查找全部列", u"查找全部列", QRect(182, 12, 95, 20));
  wildcard_ = controls::check(this, u"选择框应用通配符", u"应用通配符查找", QRect(280, 12, 110, 20));

  auto* textLabel = controls::label(this, u"查找字符串：", QRect(10, 44, 80, 20));
  textLabel->setObjectName(QStringLiteral("标签2"));
  text_ = controls::edit(this, u"编辑框查找字符串", QRect(90, 42, 187, 22));
  textLabel->setBuddy(text_);
  caseSensitive_ = controls::check(this, u"选择框区分大小写", u"区分大小写", QRect(282, 44, 100, 20));

  find_ = new QPushButton(QStringLiteral("开始查找定位"), this);
  find_->setObjectName(QStringLiteral("按钮查找"));
  find_->setGeometry(140, 74, 111, 26);

  // These names are set explicitly and without colons, so a later naming walk that fills only
  // empty names keeps them.
  column_->setAccessibleName(QStringLiteral("查找列"));
  allColumns_->setAccessibleName(allColumns_->text());
  wildcard_->setAccessibleName(wildcard_->text());
  text_->setAccessibleName(QStringLiteral("查找字符串"));
  caseSensitive_->setAccessibleName(caseSensitive_->text());
  find_->setAccessibleName(find_->text());

  connect(find_, &QPushButton::clicked, this, &FindWindow::findClicked);
  connect(text_, &QLineEdit::textChanged, this, &FindWindow::textChanged);
  connect(text_, &QLineEdit::returnPressed, this, &FindWindow::findClicked);
}

FindSettings FindWindow::Settings() const {
  FindSettings s;
  // A text that cannot be held as GBK becomes an empty search string.
  s.text = ToGbk(text_->text()).value_or(std::string());
  // An empty combo box reports index -1, which is read as column 0.
  s.column = column_->currentIndex() >= 0 ? column_->currentIndex() : 0;
  s.allColumns = allColumns_->isChecked();
  s.wildcard = wildcard_->isChecked();
  s.caseSensitive = caseSensitive_->isChecked();
  return s;
}

bool FindWindow::TextEmpty() const { return text_->text().isEmpty(); }

void FindWindow::closeEvent(QCloseEvent* event) {
  hide();
  // Ignoring the event keeps the window alive after hiding it.
  event->ignore();
}

}  // namespace corvanel::shell
