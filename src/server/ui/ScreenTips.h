#pragma once

// The tips of the login panel, the sign-up screen and the server-name panel go through
// here to the tip bar; an observer (tests) hears each one too.

#include <functional>
#include <string>

namespace server::ui {

// `key` is a key of the user-alert table or a free title; a non-empty message replaces
// the table's.
void showTip(const std::string& key, const std::string& message = {});

using TipObserver = std::function<void(const std::string& key, const std::string& message)>;
void setTipObserver(TipObserver observer);

}  // namespace server::ui
