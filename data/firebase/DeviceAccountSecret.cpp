/*
 * Finds or makes the install's account secret in one pass: an existing file is narrowed to owner
 * access, read and checked for form, and a missing or malformed one leads to a fresh random secret
 * written to the same path. A new secret is returned only once it has been stored, since one the
 * next run could not read back would lock the install out of the account created with it.
 */
#include "data/firebase/DeviceAccountSecret.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"

namespace Panterra::DataHelper {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kSecretBytes = 32;

std::string NewSecret() {
    unsigned char bytes[kSecretBytes];
    // No weaker source is tried: a failed generator gives an empty string, which GetOrCreate
    // reports as an error.
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: byte 0xA7 becomes "a7".
        out += hex[b >> 4];
        out += hex[b & 0xF];
    }
    return out;
}

bool ValidSecret(const std::string& s) {
    // 32 bytes make 64 lowercase hex digits, so uppercase digits or a trailing newline (65
    // characters) count as unreadable.
    if (s.size() != kSecretBytes * 2) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Owner-only access from the first byte: the temporary is made 0600 and renamed over the target.
bool WritePrivate(const fs::path& file, const std::string& content, std::string& why) {
    if (!Engine::Files::MakeFolders(file.parent_path(), &why)) return false;
    ::chmod(file.parent_path().c_str(), 0700);
    return Engine::Files::WriteAtomic(file, content, Engine::Files::kPrivate, Engine::Files::Durability::Durable, &why);
}
}  // namespace

fs::path DeviceAccountSecret::FilePath() {
    return fs::path(Engine::Application::persistentDataPath()) / "secrets" / "device_account";
}

std::optional<std::string> DeviceAccountSecret::GetOrCreate(std::string* error) {
    const fs::path file = FilePath();
    std::string why;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        struct stat st {};
        // Mode 0644 & 077 leaves 044, so access is narrowed; 0600 leaves 0.
        if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            Engine::LogWarning("The device account secret was readable by others; access narrowed to the user");
            ::chmod(file.c_str(), 0600);
        }
        auto text = Engine::Assets::ReadFile(file);
        if (text && ValidSecret(*text)) return *text;
        // An unreadable secret cannot be recovered; a new one only locks this install out of the old account,
        // which the sign-in then reports.
        why = "the stored device account secret is unreadable";
        Engine::Files::SetAside(file, "is no readable device account secret; a new one is made");
    }
    std::string secret = NewSecret();
    if (secret.empty()) {
        why = "no random bytes for the device account secret";
    } else if (WritePrivate(file, secret, why)) {
        return secret;
    }
    Engine::LogError("Device account secret: " + why);
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace Panterra::DataHelper
