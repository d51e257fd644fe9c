#pragma once
// The process-wide instance of a platform service: the local stand-in, made on first use from the settings
// given, or whatever a test or a host installed in its place.
#include <memory>

namespace Platform {

template <class Interface, class Local, class Settings>
class ServiceInstance {
public:
    Interface& Instance() {
        if (!instance_) {
            instance_ = std::make_unique<Local>(settings_);
            local_ = true;
        }
        return *instance_;
    }
    // The stand-in when it is the one in use; null when another was installed.
    Local* LocalInstance() {
        if (!instance_) Instance();
        return local_ ? static_cast<Local*>(instance_.get()) : nullptr;
    }
    void Install(std::unique_ptr<Interface> instance) {
        instance_ = std::move(instance);
        local_ = false;
    }
    // New settings drop the instance; the next use makes a stand-in with them.
    void Configure(const Settings& settings) {
        instance_.reset();
        local_ = false;
        settings_ = settings;
    }
    const Settings& CurrentSettings() const { return settings_; }
    void Reset() { Configure(Settings{}); }

private:
    Settings settings_;
    std::unique_ptr<Interface> instance_;
    bool local_ = false;
};

}  // namespace Platform
