#pragma once

namespace contacts {

// Hands the shell the makers of the share screen, the contacts panel and the profile form,
// and sets the network picture loader of the framed pictures. Called once at start-up.
void registerOnlineScreens();

}  // namespace contacts
