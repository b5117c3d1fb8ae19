#include "platform/device/LaunchChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace platform::device {

LaunchChannel::LaunchChannel(QString name) : name_(std::move(name)) {}

LaunchChannel::~LaunchChannel() { close(); }

QString LaunchChannel::defaultName() {
  // A separate channel (tests, a second profile) when asked for.
  QString own = qEnvironmentVariable("DIAGRAMS_LAUNCH_CHANNEL");
  if (!own.isEmpty()) return own;
  return QStringLiteral("diagrams-launch-%1").arg(static_cast<qulonglong>(::getuid()));
}

bool LaunchChannel::sendToRunning(const QStringList& arguments, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  QByteArray message;
  for (const QString& a : arguments) {
    QString arg = a;
    // A relative path means the folder of the launch, which the running editor does not share.
    if (!arg.isEmpty() && !arg.startsWith("file:") && QFileInfo::exists(arg)) arg = QFileInfo(arg).absoluteFilePath();
    message += arg.toUtf8().replace('\n', ' ') + '\n';
  }
  if (message.size() > MAX_MESSAGE) return false;
  message += '\0';  // end of message
  socket.write(message);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // Wait for the running editor's acknowledgement so that the message is not lost when
  // this process ends.
  QElapsedTimer t;
  t.start();
  while (socket.bytesAvailable() < 1 && t.elapsed() < timeoutMs) {
    if (!socket.waitForReadyRead(timeoutMs - static_cast<int>(t.elapsed()))) break;
  }
  return socket.bytesAvailable() >= 1;
}

bool LaunchChannel::listen() {
  close();
  server_ = std::make_unique<QLocalServer>();
  // Only this user may connect.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    // A socket left by an editor that ended without closing it: nobody answers there.
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(200)) {
      server_.reset();
      return false;
    }
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) {
      server_.reset();
      return false;
    }
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] { accept(); });
  return true;
}

void LaunchChannel::close() {
  if (server_) {
    server_->close();
    server_.reset();
  }
}

bool LaunchChannel::isListening() const { return server_ && server_->isListening(); }

void LaunchChannel::accept() {
  while (server_ && server_->hasPendingConnections()) {
    QLocalSocket* socket = server_->nextPendingConnection();
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      *buffer += socket->readAll();
      if (buffer->size() > MAX_MESSAGE + 1) {
        socket->abort();
        return;
      }
      int end = buffer->indexOf('\0');
      if (end < 0) return;
      QByteArray body = buffer->left(end);
      buffer->clear();
      socket->write("1");
      socket->flush();
      QStringList args;
      for (const QByteArray& line : body.split('\n')) {
        if (!line.isEmpty()) args << QString::fromUtf8(line);
      }
      if (onLaunch) onLaunch(args);
    });
  }
}

}  // namespace platform::device
