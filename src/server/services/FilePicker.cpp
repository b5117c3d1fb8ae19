#include "server/services/FilePicker.h"

#include "model/services/ShellServices.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace server::host {

namespace {

class DialogFilePicker : public FilePicker {
 public:
  void browse(const std::vector<FileFilter>& filters, std::function<void(std::optional<std::string>)> done) override {
    QStringList nameFilters;
    for (const FileFilter& f : filters) {
      QString patterns = platform::toQString(f.extension);
      patterns.replace(';', ' ');
      nameFilters << platform::toQString(f.description) + " (" + patterns + ")";
    }
    QWidget* parent = nullptr;
    if (::services::Shell::get()) parent = ::services::Shell::get()->appStage();
    if (!parent) parent = QApplication::activeWindow();
    auto* dialog = new QFileDialog(parent);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, answered](const QString& file) {
      *answered = true;
      done(platform::fromQString(file));
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [done, answered](int) {
      if (!*answered) {
        *answered = true;
        done(std::nullopt);
      }
    });
    dialog->open();
  }
};

FilePicker*& installed() {
  static FilePicker* picker = nullptr;
  return picker;
}

}  // namespace

FilePicker& filePicker() {
  static DialogFilePicker dialog;
  return installed() ? *installed() : dialog;
}

void setFilePicker(FilePicker* picker) { installed() = picker; }

}  // namespace server::host
