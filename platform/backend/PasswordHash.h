#pragma once
// Passwords are kept only as PBKDF2-HMAC-SHA256 of the password with a random per-user salt; the
// iteration count is stored with each hash so it can be raised without breaking older accounts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Backend {

struct PasswordHash {
    static constexpr int kDefaultIterations = 600000;
    static constexpr std::size_t kSaltBytes = 16;
    static constexpr std::size_t kHashBytes = 32;

    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
    int iterations = 0;

    static PasswordHash Make(std::string_view password, int iterations = kDefaultIterations);
    // Constant-time comparison of the derived key.
    bool Verify(std::string_view password) const;
};

// Cryptographic randomness (throws when the generator fails).
std::vector<std::uint8_t> RandomBytes(std::size_t n);
// Random text of letters and digits, for user ids and tokens.
std::string RandomAlnum(std::size_t n);

}  // namespace Platform::Backend
