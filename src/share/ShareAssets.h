#pragma once

// Pictures of the sharing and contacts screens (our own SVG files under assets/icons/ui/),
// the address of a user's avatar, and the "userAlert" report every form of these screens
// sends.

#include "platform/EventDispatcher.h"
#include "server/RequestResult.h"

#include <QImage>

class QLabel;

#include <string>

namespace share {

// The interface picture of that name rendered at the size; a null image when it is missing.
QImage uiPicture(const std::string& name, int width, int height);
// appBaseURL + "getProfileImage.do?email=" + the address, URL-encoded.
std::string avatarUrl(const std::string& email);
// Shows the text in the label on one line, cut with "..." when it is wider, the whole text as
// the label's tip.
void setElidedText(QLabel* label, const std::string& text);
// Sends the bubbling "userAlert" {type, message} from the dispatcher.
void sendUserAlert(platform::EventDispatcher& from, const std::string& type, const std::string& message);
// The same with a failed request's kind as the title and its message as the text.
void sendUserAlert(platform::EventDispatcher& from, const server::RequestResultPtr& result);

}  // namespace share
