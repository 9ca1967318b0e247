// The 元变量 page: the list of meta-variables with their parameters, the box for the
// selected one's parameter and the read-only box with its description. The list is filled
// from the definitions text the first time the page is shown; edited parameters live only
// in the list.
#include "run/meta_variables.h"
#include "run/panel_registry.h"
#include "shell/pages/pages.h"
#include "shell/text.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <vector>

namespace corvanel::shell {

namespace {

class MetaVariablePage final : public QObject {
 public:
  MetaVariablePage(QWidget* page, QGroupBox* box) : QObject(page), page_(page) {
    box->setTitle(QStringLiteral("元变量配置"));

    // The definitions text, hidden; the list is read from the same built-in text.
    definitions_ = new QPlainTextEdit(page);
    definitions_->setObjectName(QStringLiteral("编辑框元变量文本"));
    definitions_->setPlainText(FromGbk(MetaVariableDefinitions()));
    definitions_->setGeometry(0, 0, 0, 0);
    definitions_->setVisible(false);

    list_ = new QTableWidget(0, 2, box);
    list_->setObjectName(QStringLiteral("列表框元变量"));
    list_->setHorizontalHeaderLabels({QStringLiteral("元变量名称"), QStringLiteral("参数配置")});
    list_->setColumnWidth(0, 100);
    list_->setColumnWidth(1, 250);
    list_->verticalHeader()->setVisible(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setGeometry(8, 18, 432, 150);

    auto* parameterLabel = new QLabel(QStringLiteral("参数："), box);
    parameterLabel->setGeometry(8, 176, 40, 20);
    parameter_ = new QLineEdit(box);
    parameter_->setObjectName(QStringLiteral("编辑框修改参数"));
    parameter_->setGeometry(48, 174, 392, 22);

    auto* descriptionLabel = new QLabel(QStringLiteral("元变量及参数说明："), box);
    descriptionLabel->setGeometry(8, 200, 200, 20);
    description_ = new QPlainTextEdit(box);
    description_->setObjectName(QStringLiteral("编辑框元变量说明"));
    description_->setReadOnly(true);
    description_->setGeometry(8, 220, 432, 84);

    QObject::connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    page->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == page_ && event->type() == QEvent::Show) load();
    return false;
  }

 private:
  // Only while no description is loaded, so once per run.
  void load() {
    if (!descriptions_.empty()) return;
    const auto variables = ParseMetaVariables(MetaVariableDefinitions());
    for (const MetaVariable& v : variables) {
      const int row = list_->rowCount();
      list_->insertRow(row);
      list_->setItem(row, 0, new QTableWidgetItem(FromGbk(v.name)));
      list_->setItem(row, 1, new QTableWidgetItem(FromGbk(v.parameter)));
      descriptions_.push_back(FromGbk(v.description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
  }

  void selectionChanged() {
    if (previousRow_ > 0 && previousRow_ <= list_->rowCount())
      list_->item(previousRow_ - 1, 1)->setText(parameter_->text());
    const auto selected = list_->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.front().row();
    parameter_->setText(row < 0 ? QString() : list_->item(row, 1)->text());
    previousRow_ = row + 1;
    if (row >= 0 && row < static_cast<int>(descriptions_.size()))
      description_->setPlainText(descriptions_[static_cast<std::size_t>(row)]);
  }

  QWidget* page_;
  QPlainTextEdit* definitions_ = nullptr;
  QTableWidget* list_ = nullptr;
  QLineEdit* parameter_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  std::vector<QString> descriptions_;
  int previousRow_ = 0;  // the row selected before, plus one; 0 for none
};

}  // namespace

void BuildMetaVariablePage(PageContext&, QWidget* page, QGroupBox* box) {
  new MetaVariablePage(page, box);
}

}  // namespace corvanel::shell
