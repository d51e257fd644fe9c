// The store's purchases file and the notification schedule as an earlier run (or anything else) left them:
// read at the next start. An input starting with "N" is a schedule, any other a purchases file.
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "platform/notifications/DeviceNotifications.h"
#include "platform/store/LocalStore.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::World().Restart();  // the next start: nothing read yet
    const auto text = Fuzz::Text(data, size);
    const bool schedule = !text.empty() && text[0] == 'N';
    const auto file =
        schedule ? std::filesystem::path(Engine::Application::persistentDataPath()) / "notifications" / "schedule.json"
                 : Platform::Store::LocalStore::PurchasesFile();
    std::filesystem::remove_all(file.parent_path());  // with the copies the input before set aside
    std::filesystem::create_directories(file.parent_path());
    const auto body = schedule ? text.substr(1) : text;
    std::ofstream(file, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
    Fuzz::Refusing([&] {
        if (schedule) Platform::Notifications::DeviceNotifications::Pending();
        else Platform::Store::LocalStore::Purchases();
    });
    return 0;
}
