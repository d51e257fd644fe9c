/*
 * Credentials made here carry a provider id, so IsValid holds for them even when the e-mail,
 * password or token is empty; HasProvider scans the linked providers and is false when there are
 * none.
 */
#include "platform/backend/Auth.h"

#include <algorithm>

namespace Platform::Backend {

bool UserInfo::HasProvider(const std::string& id) const {
    return std::any_of(providerData.begin(), providerData.end(),
                       [&](const ProviderInfo& p) { return p.providerId == id; });
}

Credential Credential::Email(std::string email, std::string password) {
    Credential c;
    c.providerId_ = kPasswordProviderId;
    c.email_ = std::move(email);
    c.secret_ = std::move(password);
    return c;
}

Credential Credential::Facebook(std::string accessToken) {
    Credential c;
    c.providerId_ = kFacebookProviderId;
    c.secret_ = std::move(accessToken);
    return c;
}

}  // namespace Platform::Backend
