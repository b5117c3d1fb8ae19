#pragma once

// The platform's file picker: the user chooses one file under named type filters, or
// cancels. The real picker is a file dialog on the application window; tests install a
// double that answers at once.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace server::host {

struct FileFilter {
  std::string description;  // "Images (*.jpg,*.png )"
  std::string extension;    // "*.jpg;*.png"
};

class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // Calls `done` once, later, with the chosen file's path or nothing on a cancel.
  virtual void browse(const std::vector<FileFilter>& filters, std::function<void(std::optional<std::string>)> done) = 0;
  // Calls `done` once, later, with the path the user chose to save under (the suggested
  // file name preset) or nothing on a cancel. The default is the save dialog.
  virtual void saveAs(const std::string& suggestedName, std::function<void(std::optional<std::string>)> done);
};

// The picker in use: the one installed with setFilePicker, else the file dialog.
FilePicker& filePicker();
void setFilePicker(FilePicker* picker);

}  // namespace server::host
