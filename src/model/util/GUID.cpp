/*
 * Builds object ids by joining four inputs into one text, hashing it with SHA-1 and keeping the
 * front of the digest. One process-wide state holds the replaceable sources, the running counter
 * and the random engine, so ids depend on how many were made before. create() reads the sources,
 * joinInputs() fixes the text form, and idFromText() hashes it by way of hashedBytes() and
 * sha1Hex(). The counter keeps the joined text changing even when clock and random number repeat.
 */
#include "model/util/GUID.h"

#include <openssl/evp.h>

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>
#include <QtGlobal>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/Text.h"

namespace model {

namespace {

struct State {
  GUID::Sources sources;
  std::uint64_t counter = 0;
  std::mt19937_64 engine{std::random_device{}()};
};

State& state() {
  static State s;
  return s;
}

double defaultClock() {
  return std::floor(platform::Clock::instance().epochMs());
}

double defaultRandom() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(state().engine);
}

// A number as the runtime writes it: plain decimal digits for whole milliseconds, the
// shortest round-trip form with an exponent for huge values ("1.2345e+308").
std::string runtimeNumberText(double v) {
  // Below 1e21 the plain formatter does the work; from there on the text needs a signed exponent,
  // so 1e21 becomes "1e+21".
  if (std::isfinite(v) && std::fabs(v) >= 1e21) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    size_t e = s.find('e');
    if (e != std::string::npos && e + 1 < s.size() && s[e + 1] != '-' && s[e + 1] != '+')
      s.insert(e + 1, "+");
    // to_chars writes at least two exponent digits; the runtime writes none in front.
    if (e != std::string::npos) {
      size_t d = e + 2;
      while (d + 1 < s.size() && s[d] == '0') s.erase(d, 1);
    }
    return s;
  }
  return platform::formatNumber(v);
}

}  // namespace

GUID& GUID::getInstance() {
  static GUID instance;
  return instance;
}

void GUID::setSources(Sources sources) {
  state().sources = std::move(sources);
}

std::uint64_t GUID::counter() {
  return state().counter;
}

std::string GUID::joinInputs(double timeMs, const std::string& device, double random, std::uint64_t counter) {
  // The random number is stretched over the whole double range, so 0.5 becomes about 8.99e+307 and
  // is written with an exponent. Changing the order or form of these four parts changes every id
  // made from the same inputs.
  return runtimeNumberText(std::floor(timeMs)) + device +
         runtimeNumberText(random * std::numeric_limits<double>::max()) + std::to_string(counter);
}

std::string GUID::sha1Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 0x0F]);
  }
  return out;
}

std::string GUID::hashedBytes(const std::string& text) {
  // The runtime hashes one byte per character of its UTF-16 text; for the ASCII text that
  // create() joins this is the text itself.
  QString units = platform::toQString(text);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(units.size()));
  // A character outside ASCII shrinks to one byte: U+00E9 gives E9, although its UTF-8 form has
  // two bytes.
  for (QChar c : units) bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
  return bytes;
}

std::string GUID::idFromText(const std::string& text) {
  return "_ZRWP_" + sha1Hex(hashedBytes(text)).substr(0, 26);
}

std::string GUID::deviceDescription() {
  QString screen = "0x0";
  double dpi = 0;
  // Only a GUI application has screens; under a plain core application the text keeps "0x0" and a
  // dpi of 0.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      screen = QString("%1x%2").arg(s->size().width()).arg(s->size().height());
      dpi = s->logicalDotsPerInch();
    }
  }
  QString list =
      QString("V=%1&OS=%2&KV=%3&AR=%4&L=%5&R=%6&DP=%7")
          .arg(QString::fromLatin1(qVersion()), QSysInfo::prettyProductName(), QSysInfo::kernelVersion(),
               QSysInfo::currentCpuArchitecture(), QLocale::system().name(), screen, QString::number(dpi));
  // The whole list is URL-encoded, keeping "=" and "&" as separators.
  return QUrl::toPercentEncoding(list, "=&").toStdString();
}

std::string GUID::create() {
  State& s = state();
  double time = s.sources.clockMs ? s.sources.clockMs() : defaultClock();
  // Computed on the first call, even when a deviceText source is set, and kept until the program
  // ends. A first call before the GUI application exists therefore fixes the screen part at "0x0".
  static const std::string defaultDevice = deviceDescription();
  std::string device = s.sources.deviceText ? s.sources.deviceText() : defaultDevice;
  double random = s.sources.random ? s.sources.random() : defaultRandom();
  // The old value is hashed and the new one stored, so the first id uses 0.
  std::uint64_t n = s.counter++;
  return idFromText(joinInputs(time, device, random, n));
}

}  // namespace model
