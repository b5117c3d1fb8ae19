#pragma once

// Picks a file with the platform's file picker (optionally reading and decoding it as a
// picture) and uploads a file to the server as a multipart form POST.
//
// Events: "fileCanceled", "fileSelected", "selectedFileLoadComplete" {file, bmpd};
// "uploading" (percentage below 100), "processing" (the upload reached 100 %), "timeOut"
// (no answer within the wait after that, or the whole upload not done within the request
// time limit), and, bubbling, "result" (the RequestResult of the answer; a server failure
// for an answer past its bound or a redirect away from the server) or "fault" ("Please
// check your internet connection"). Exactly one of "result", "timeOut" and "fault" ends an
// upload. A picked picture is decoded only when its header keeps it within the picture
// limits (platform/Pictures.h); another one counts as no choice.

#include "platform/Clock.h"
#include "platform/EventDispatcher.h"
#include "server/services/FilePicker.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNetworkReply;

namespace server {

// The file in use: where it lies, its name and size, and its bytes once read.
struct FileReference {
  std::string path;
  std::string name;
  qint64 size = 0;
  std::optional<QByteArray> data;
};
using FileReferencePtr = std::shared_ptr<FileReference>;

class FileUploader : public platform::EventDispatcher {
 public:
  // The wait for the server's answer once an upload reached 100 % while no capabilities
  // answer has set one.
  static constexpr int INT_DEFAULT_UPLOAD_WAIT_SECONDS = 60;

  explicit FileUploader(bool loadFile = true);
  ~FileUploader() override;

  void openBrowseDialogue(const std::vector<host::FileFilter>& filters, FileReferencePtr file);
  void initUpload(const std::string& url, const std::string& fieldName, FileReferencePtr file);

  FileReferencePtr fileUpload;

  // The wait applied after 100 %, in milliseconds.
  static double waitMilliseconds();

 private:
  void progress(qint64 sent, qint64 total);
  void answered();
  void timedOut();
  void endUpload();

  bool loadFile_;
  bool listeningProgress_ = false;
  platform::Clock::TimerId waitTimer_ = 0;
  QPointer<QNetworkReply> reply_;
  QObject context_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace server
