// Sound through SDL2_mixer on the dummy audio driver: a source whose clip has a file sounds and follows
// its source; one without a file stays silent, with no error.
#include <cmath>
#include <cstdint>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixer.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "tests/window/WindowTestKit.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Two seconds of a 440 Hz tone, 16-bit mono.
void WriteWav(const fs::path& file) {
    // Two seconds at 22050 samples a second make 44100 samples, or 88200 bytes of data at two
    // bytes each.
    const std::uint32_t rate = 22050, samples = rate * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the number's bytes as they lie in memory. WAV fields are little-endian, so this needs
    // a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes. The 36 is 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header, giving 88236 here.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(samples * 2);
    // The phase step is 2π × 440 / 22050, about 0.1254 radians. Negative samples wrap to their
    // two's complement bits: -8000 is written as 57536.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * 0.1254))));
}

}  // namespace

TEST(SdlMixer, AClipWithAFileSoundsAndFollowsItsSourceOneWithoutStaysSilent) {
    TestWorld world;
    fs::path clips = WindowTestKit::FreshDir("clips");
    WriteWav(clips / "Beep.wav");
    ASSERT_TRUE(SdlMixer::Open(clips));
    auto* g = GameObject::Create("Speaker");
    auto* beep = g->AddComponent<AudioSource>();
    // Switched off so that the Play() calls below are what starts the sources.
    beep->playOnAwake = false;
    beep->clip = {"Beep", 2};
    auto* quiet = g->AddComponent<AudioSource>();
    quiet->playOnAwake = false;
    quiet->clip = {"NoFile", 2};

    beep->Play();
    quiet->Play();
    world.Step();
    EXPECT_TRUE(SdlMixer::IsSounding(*beep));
    EXPECT_FALSE(SdlMixer::IsSounding(*quiet));
    EXPECT_EQ(SdlMixer::PlayingChannels(), 1);
    world.Steps(10);
    EXPECT_GT(beep->time(), 0.1f);  // its position advances

    beep->Pause();
    world.Step();
    EXPECT_FALSE(SdlMixer::IsSounding(*beep));
    beep->UnPause();
    world.Step();
    EXPECT_TRUE(SdlMixer::IsSounding(*beep));
    // A static flag, not a setting of beep: it silences the source without a Pause() on it. It
    // must go back to false, or it would carry over into later tests in this process.
    AudioListener::pause = true;
    world.Step();
    EXPECT_FALSE(SdlMixer::IsSounding(*beep));
    AudioListener::pause = false;
    world.Step();
    EXPECT_TRUE(SdlMixer::IsSounding(*beep));
    beep->Stop();
    world.Step();
    EXPECT_FALSE(SdlMixer::IsSounding(*beep));
    EXPECT_EQ(SdlMixer::PlayingChannels(), 0);
    EXPECT_FALSE(LogSink::Contains(LogLevel::Error, "NoFile"));
    SdlMixer::Close();
}
