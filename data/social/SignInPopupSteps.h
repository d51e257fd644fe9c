#pragma once
// The steps the two sign-in popups share: the link after the popup closed, and the way out without one.
#include <functional>

#include "data/userdata/UserDataResolveResponse.h"

class PopupBase;

namespace SignInPopupSteps {

// Closes `popup`, then starts the account link with `finish` and `reload`; without the social service the
// link cannot start: logged, and `fail` runs.
void CloseThenLink(PopupBase& popup, std::function<void(ResolveDataResult)> finish, bool reload,
                   std::function<void()> fail);
// With `askLife` and the map's controller registered, the get-more-lives popup through the map's lives
// button; then closes `popup` and, once closed, runs `fail`.
void CloseWithoutLink(PopupBase& popup, bool askLife, std::function<void()> fail);

}  // namespace SignInPopupSteps
