// collab_peer --user NAME --doc ID --broker URI [--users A,B,...] [--page FILE] [--send-log FILE]
//             [--replay-log FILE] [--lag-log FILE]
// (the session id, the broker password, comes in the environment as COLLAB_PEER_SESSION;
// --users are the document's users, which the peer has no server to ask for; --lag-log gets
// a line "<time µs> <lag µs>" every 20 ms: how late the event loop ran a 20 ms timer)
//
// Commands, one a line on standard input:
//   open                      start collaboration and announce presence
//   close                     announce the close
//   add ID X Y W H            add a rectangle (recorded and published like a palette insertion)
//   move ID X Y               move an object (as the end of a drag)
//   resize ID X Y W H         resize an object (as the end of a handle drag)
//   soak N [RATE]             N operations, RATE a second (0 or none: as fast as the event
//                             loop takes them)
//   dump FILE                 write the page's content tree
//   state                     print "state online=<n> present=<0|1> pending=<n> objects=<n> sent=<n>
//                             accounted=<n> merged=<n> dropped=<n>" (accounted: operations
//                             replayed or merged; merged: moves that gave way to a later one;
//                             dropped: messages the checks refused)
//   quit
// Reports on standard output: "ready", "subscribed", "online <n>", "replayed <action> <ids>",
// "merged MoveOperation <ids>",
// "soak-sent <n>", "progress <n>", "dumped", "state ...".

#include "business/DocCollabrations.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "model/namespaces/KVNamespace.h"
#include "operations/Operations.h"
#include "operations/services/CollaborationServices.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "view/Editor.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using business::DocCollabrations;
using model::ManageModel;

long long nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string n(double v) { return platform::formatNumber(v); }

std::string rectangle(const std::string& id, double x, double y, double w, double h) {
  return "<svg kv:id=\"" + id + "\" type=\"shape\" name=\"Rectangle\" x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" +
         n(w) + "\" height=\"" + n(h) + "\" gluepoints=\"0," + n(h / 2) + " " + n(w / 2) + ",0 " + n(w) + "," +
         n(h / 2) + " " + n(w / 2) + "," + n(h) + "\"><g transform=\"translate(0,0)\"><g transform=\"translate(0,0)\">" +
         "<rect width=\"" + n(w) + "\" height=\"" + n(h) + "\" fill=\"#FFFFFF\" stroke=\"#000000\"/></g></g></svg>";
}

const char* kEmptyPage =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/>"
    "<g kv:id=\"0\" kv:name=\"page\"/></svg>";

// Soak operations carry their sequence number in their geometry, so that the receiving side
// can tell every operation apart: additions by id, moves by x, resizes by width.
constexpr double kSeqScale = 16384.0;
double moveX(int seq) { return 100 + seq / kSeqScale; }
double scaleW(int seq) { return 50 + seq / kSeqScale; }
int seqOfMove(double x) { return static_cast<int>(std::lround((x - 100) * kSeqScale)); }
int seqOfScale(double w) { return static_cast<int>(std::lround((w - 50) * kSeqScale)); }
int seqOfId(const std::string& id) { return id.size() > 1 && id[0] == 's' ? std::atoi(id.c_str() + 1) : -1; }

std::string firstIdOfXml(const std::string& xml) {
  auto parsed = platform::xml::parse(xml);
  return parsed ? model::kv::id(parsed.root()) : std::string();
}

// Stands between the operations and the collaboration client, writing down when each
// operation goes out.
class TimedPublisher : public operations::CollaborationPublisher {
 public:
  bool boolVexaUpdate() override { return DocCollabrations::instance().boolVexaUpdate(); }
  void sendOperation(const platform::Record& payload) override {
    {
      int seq = -1;
      const std::string name = payload.at("name").toText();
      if (name == "AddControlOperation") {
        if (auto* a = payload.at("arrShapesXml").array(); a && !a->empty()) {
          const std::string id = firstIdOfXml(a->front().toText());
          seq = seqOfId(id);
          publishedAdds.push_back(id);
        }
      } else if (name == "MoveOperation") {
        if (auto* a = payload.at("arrCurrMoveCoords").array(); a && !a->empty()) seq = seqOfMove(a->front().get("x").toNumber());
      } else if (name == "ScaleOperation") {
        if (auto* a = payload.at("arrCurrScaleCoords").array(); a && !a->empty())
          seq = seqOfScale(a->front().get("width").toNumber());
      }
      if (log) std::fprintf(log, "%d %lld\n", seq, nowUs());
    }
    ++sent;
    DocCollabrations::instance().sendOperation(payload);
  }
  std::FILE* log = nullptr;
  int sent = 0;
  // Objects whose addition has gone out, in order.
  std::vector<std::string> publishedAdds;
};

class Peer {
 public:
  Peer() {
    host_.resize(1040, 741);
    view::Editor& e = view::Editor::instance();
    e.setParent(&host_);
    e.setGeometry(40, 41, 1000, 700);
    host_.show();
  }

  bool load(const std::string& page) {
    model::KVDiagramModel& doc = model::KVDiagramModel::instance();
    if (!doc.loadDocContent(page)) return false;
    doc.isDocOpen = true;
    view::Editor::instance().enforcePermissions();
    view::Editor::instance().initDocumentRendering();
    return true;
  }

  void command(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    view::Editor& e = view::Editor::instance();
    DocCollabrations& c = DocCollabrations::instance();
    if (cmd == "open") {
      c.startFerrow();
      c.documentUsers().set(users);
      c.sendDocOpen();
    } else if (cmd == "close") {
      c.sendDocClose();
    } else if (cmd == "add") {
      std::string id;
      double x, y, w, h;
      in >> id >> x >> y >> w >> h;
      add(id, x, y, w, h);
    } else if (cmd == "move") {
      std::string id;
      double x, y;
      in >> id >> x >> y;
      move(id, x, y);
    } else if (cmd == "resize") {
      std::string id;
      double x, y, w, h;
      in >> id >> x >> y >> w >> h;
      resize(id, x, y, w, h);
    } else if (cmd == "soak") {
      in >> soakTotal_;
      if (!(in >> soakRate_)) soakRate_ = 0;
      soakNext_ = 0;
      soakStart_ = std::chrono::steady_clock::now();
      QTimer::singleShot(0, [this] { soakStep(); });
    } else if (cmd == "dump") {
      std::string path;
      in >> path;
      QFile f(QString::fromStdString(path));
      if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::fromStdString(platform::xml::serialize(e.xmlPage())));
      f.close();
      say("dumped");
    } else if (cmd == "state") {
      say("state online=" + std::to_string(c.numOnlineUsers()) + " present=" + (c.boolVexaUpdate() ? "1" : "0") +
          " pending=" + std::to_string(c.client() ? c.client()->pendingCount() : 0) +
          " objects=" + std::to_string(e.numTotalControls()) + " sent=" + std::to_string(publisher.sent) +
          " accounted=" + std::to_string(replays) + " merged=" + std::to_string(c.replays().merged()) +
          " dropped=" + std::to_string(drops));
    } else if (cmd == "quit") {
      QApplication::quit();
    }
  }

  void add(const std::string& id, double x, double y, double w, double h) {
    auto holder = std::make_shared<pugi::xml_document>();
    const std::string text = rectangle(id, x, y, w, h);
    holder->load_buffer(text.data(), text.size());
    keep_.push_back(holder);
    view::Editor::instance().createShapes({holder->first_child()}, true, true, true);
  }
  view::Box boxOf(const std::string& id) {
    pugi::xml_node el = model::kv::childById(view::Editor::instance().xmlPage(), id);
    return view::Box::full(el.attribute("x").as_double(), el.attribute("y").as_double(),
                           el.attribute("width").as_double(), el.attribute("height").as_double());
  }
  void move(const std::string& id, double x, double y) {
    auto op = view::Operations::get()->moveShapes(view::Editor::instance().xmlPage(), {id}, {boxOf(id)},
                                                  {view::Box::position(x, y)});
    op->setUndoable(true);
    op->setCollaboration(true);
    op->doOperation();
  }
  void resize(const std::string& id, double x, double y, double w, double h) {
    auto op = view::Operations::get()->scaleShapes({id}, {boxOf(id)}, {view::Box::full(x, y, w, h)});
    op->setUndoable(true);
    op->setCollaboration(true);
    op->doOperation();
  }

  // A mix of additions, moves and resizes, a slice per turn of the event loop.
  void soakStep() {
    int due = 25;
    if (soakRate_ > 0) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - soakStart_).count();
      due = std::max(0, static_cast<int>(elapsed * soakRate_) + 1 - soakNext_);
    }
    for (int i = 0; i < due && soakNext_ < soakTotal_; ++i, ++soakNext_) {
      const int seq = soakNext_;
      const auto& out = publisher.publishedAdds;
      if (seq % 3 == 0 || out.empty()) {
        add("s" + std::to_string(seq), (seq * 37) % 3800, (seq * 53) % 3800, 60, 40);
      } else {
        // Only objects whose addition has gone out can be moved on the other side.
        const std::string id = out[(static_cast<size_t>(seq) * 7) % out.size()];
        const view::Box b = boxOf(id);
        if (seq % 3 == 1)
          move(id, moveX(seq), (seq * 11) % 3800);
        else
          resize(id, b.x, b.y, scaleW(seq), 40);
      }
    }
    if (soakNext_ < soakTotal_)
      QTimer::singleShot(soakRate_ > 0 ? 5 : 0, [this] { soakStep(); });
    else
      QTimer::singleShot(500, [this] { say("soak-sent " + std::to_string(publisher.sent)); });
  }

  TimedPublisher publisher;
  std::vector<std::string> users;
  int replays = 0, drops = 0;

 private:
  QWidget host_;
  std::vector<std::shared_ptr<pugi::xml_document>> keep_;
  int soakTotal_ = 0, soakNext_ = 0;
  double soakRate_ = 0;
  std::chrono::steady_clock::time_point soakStart_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];

  ManageModel& m = ManageModel::instance();
  m.strUserName = opt["--user"];
  m.strSessionId = qEnvironmentVariable("COLLAB_PEER_SESSION").toStdString();
  m.strDocId = opt["--doc"];
  m.arrChannels = std::vector<ManageModel::Channel>{{"stream", opt["--broker"]}};
  m.isNetStatus = true;

  operations::registerOperations();
  Peer peer;
  operations::Collaboration::set(&peer.publisher);
  std::string page = kEmptyPage;
  if (!opt["--page"].empty()) {
    QFile f(QString::fromStdString(opt["--page"]));
    if (f.open(QIODevice::ReadOnly)) page = f.readAll().toStdString();
  }
  if (!peer.load(page)) {
    say("error page");
    return 2;
  }
  for (std::stringstream list(opt["--users"]); list.good();) {
    std::string user;
    std::getline(list, user, ',');
    if (!user.empty()) peer.users.push_back(user);
  }
  std::FILE* sendLog = opt["--send-log"].empty() ? nullptr : std::fopen(opt["--send-log"].c_str(), "w");
  std::FILE* lagLog = opt["--lag-log"].empty() ? nullptr : std::fopen(opt["--lag-log"].c_str(), "w");
  QTimer lag;
  long long lagDue = nowUs() + 20000;
  if (lagLog) {
    QObject::connect(&lag, &QTimer::timeout, [&] {
      const long long now = nowUs();
      std::fprintf(lagLog, "%lld %lld\n", now, std::max(0LL, now - lagDue));
      std::fflush(lagLog);
      lagDue = now + 20000;
    });
    lag.setTimerType(Qt::PreciseTimer);
    lag.start(20);
  }
  std::FILE* replayLog = opt["--replay-log"].empty() ? nullptr : std::fopen(opt["--replay-log"].c_str(), "w");
  peer.publisher.log = sendLog;

  DocCollabrations& c = DocCollabrations::instance();
  int& replays = peer.replays;
  c.onDropped = [&](const std::string&) { ++peer.drops; };
  // Every operation of the other's is accounted for once: replayed, or (a move) given way to
  // a later move of the same objects while it waited; the replay log does not tell the two
  // apart, and "progress" counts both.
  auto account = [&](const std::string& action, const QJsonObject& data, bool merged) {
    ++replays;
    std::string ids;
    int seq = -1;
    if (action == "AddControlOperation") {
      for (const auto& x : data.value("arrShapesXml").toArray()) ids += " " + firstIdOfXml(x.toString().toStdString());
      seq = seqOfId(ids.size() > 1 ? ids.substr(1) : "");
    } else {
      for (const auto& x : data.value("arrShapesID").toArray()) ids += " " + x.toString().toStdString();
      const char* coords = action == "MoveOperation" ? "arrCurrMoveCoords" : "arrCurrScaleCoords";
      QJsonObject first = data.value(coords).toArray().at(0).toObject();
      seq = action == "MoveOperation" ? seqOfMove(first.value("x").toDouble()) : seqOfScale(first.value("width").toDouble());
    }
    if (replayLog) {
      std::fprintf(replayLog, "%d %lld\n", seq, nowUs());
      if (replays % 500 == 0) {
        std::fflush(replayLog);
        say("progress " + std::to_string(replays));
      }
    } else {
      say((merged ? "merged " : "replayed ") + action + ids);
    }
  };
  c.onReplayed = [&](const std::string& action, const QJsonObject& data) { account(action, data, false); };
  c.onMerged = [&](const QJsonObject& data) { account("MoveOperation", data, true); };

  // Reports of the connection and of who is present, as they change.
  bool subscribed = false;
  int online = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const bool s = c.client() && c.client()->isSubscribed();
    if (s && !subscribed) say("subscribed");
    subscribed = s;
    if (c.numOnlineUsers() != online) {
      online = c.numOnlineUsers();
      say("online " + std::to_string(online));
    }
  });
  watch.start(20);

  std::string buffer;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[4096];
    ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) {
      input.setEnabled(false);
      QApplication::quit();
      return;
    }
    buffer.append(chunk, static_cast<size_t>(got));
    for (size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
      std::string line = buffer.substr(0, nl);
      buffer.erase(0, nl + 1);
      peer.command(line);
    }
  });
  say("ready");
  int rc = app.exec();
  if (replayLog) std::fclose(replayLog);
  if (sendLog) std::fclose(sendLog);
  if (lagLog) std::fclose(lagLog);
  c.resetForTests();
  return rc;
}
