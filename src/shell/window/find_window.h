// 查找定位: the small non-modal find window owned by the main window. It is created at its
// first use and never destroyed: closing it only hides it.
#pragma once

#include "run/list_find.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace corvanel::shell {

class FindWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit FindWindow(QWidget* owner);

  // The controls as a search reads them (GBK text; an unconvertible text reads as empty).
  FindSettings Settings() const;
  // The search text is empty.
  bool TextEmpty() const;

 Q_SIGNALS:
  void findClicked();
  void textChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QComboBox* column_;
  QCheckBox* allColumns_;
  QCheckBox* wildcard_;
  QLineEdit* text_;
  QCheckBox* caseSensitive_;
  QPushButton* find_;
};

}  // namespace corvanel::shell
