/*
 * Opens file dialogs without blocking and hands the outcome to a callback. browse and saveAs each
 * set up a dialog and give it to answerOnce, which connects its signals, opens it and returns; the
 * answer comes later from the event loop. The dialog deletes itself on closing. A picker passed to
 * setFilePicker is held by plain pointer, so it must outlive its use here.
 */
#include "server/services/FilePicker.h"

#include "model/services/ShellServices.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace server::host {

namespace {

// With no shell, or a shell without a stage, the active window serves. That may be null too, and
// the dialog then has no parent.
QWidget* dialogParent() {
  QWidget* parent = nullptr;
  if (::services::Shell::get()) parent = ::services::Shell::get()->appStage();
  return parent ? parent : QApplication::activeWindow();
}

// Answers `done` once: with the selected file, or nothing when the dialog closes without one.
void answerOnce(QFileDialog* dialog, std::function<void(std::optional<std::string>)> done) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto answered = std::make_shared<bool>(false);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, answered](const QString& file) {
    *answered = true;
    done(platform::fromQString(file));
  });
  // finished is emitted after a selection as well as on a cancel, so the shared flag keeps a
  // chosen file from being followed by an empty answer.
  QObject::connect(dialog, &QFileDialog::finished, dialog, [done, answered](int) {
    if (!*answered) {
      *answered = true;
      done(std::nullopt);
    }
  });
  dialog->open();
}

class DialogFilePicker : public FilePicker {
 public:
  void browse(const std::vector<FileFilter>& filters, std::function<void(std::optional<std::string>)> done) override {
    QStringList nameFilters;
    for (const FileFilter& f : filters) {
      QString patterns = platform::toQString(f.extension);
      // Qt separates the patterns of one filter by spaces: the description "Text" with
      // "*.txt;*.md" becomes "Text (*.txt *.md)".
      patterns.replace(';', ' ');
      nameFilters << platform::toQString(f.description) + " (" + patterns + ")";
    }
    auto* dialog = new QFileDialog(dialogParent());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    answerOnce(dialog, std::move(done));
  }
};

FilePicker*& installed() {
  static FilePicker* picker = nullptr;
  return picker;
}

}  // namespace

void FilePicker::saveAs(const std::string& suggestedName, std::function<void(std::optional<std::string>)> done) {
  auto* dialog = new QFileDialog(dialogParent());
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile accepts a name that does not exist yet, which a new file needs.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->selectFile(platform::toQString(suggestedName));
  answerOnce(dialog, std::move(done));
}

FilePicker& filePicker() {
  static DialogFilePicker dialog;
  return installed() ? *installed() : dialog;
}

void setFilePicker(FilePicker* picker) { installed() = picker; }

}  // namespace server::host
