/*
 * Small helpers shared by the sharing forms: they load pictures, build the avatar address, fit
 * text into labels and report messages to the user. They keep no state; paths, base URL and label
 * sizes are read at each call.
 */
#include "share/ShareAssets.h"

#include "components/framework/Icons.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"
#include "platform/net/UrlEncoding.h"

#include <QDir>
#include <QLabel>
#include <QTextDocument>
#include <QPainter>
#include <QSvgRenderer>

namespace share {

QImage uiPicture(const std::string& name, int width, int height) {
  // A name with a slash would lead out of the icon folder, so it yields a null image, as an empty
  // one does.
  if (name.empty() || name.find('/') != std::string::npos) return {};
  QSvgRenderer svg(QDir(platform::paths::applicationFolder()).filePath("assets/icons/ui/" + platform::toQString(name) + ".svg"));
  // Without a readable SVG the built-in icon of that name is used, in its own size and not the one
  // asked for.
  if (!svg.isValid()) return components::Icons::get(name);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  svg.render(&p);
  return image;
}

std::string avatarUrl(const std::string& email) {
  return model::ManageModel::instance().appBaseURL + model::ManageConstants::STR_URL_GET_PROFILE_IMAGE +
         "?email=" + platform::net::percentEncode(email);
}

void setElidedText(QLabel* label, const std::string& text) {
  if (!label) return;
  const QString full = platform::toQString(text);
  // Uses the label's current width, so callers must call again after a resize.
  const int room = std::max(0, label->width() - 2);
  label->setText(label->fontMetrics().elidedText(full, Qt::ElideRight, room));
  // Tips are read as rich text when they look like it; server texts never are.
  label->setToolTip(Qt::convertFromPlainText(full));
}

void sendUserAlert(platform::EventDispatcher& from, const std::string& type, const std::string& message) {
  platform::Record r;
  r["type"] = type;
  r["message"] = message;
  from.dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_USER_ALERT, true, false, platform::Value(std::move(r))));
}

void sendUserAlert(platform::EventDispatcher& from, const server::RequestResultPtr& result) {
  // Without a result there is nothing to report, and no event is sent.
  if (!result) return;
  sendUserAlert(from, result->type, result->message);
}

}  // namespace share
