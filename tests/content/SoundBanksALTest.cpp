// The committed sound banks: they name every effect and track the game plays, their files are in the layouts the
// engine reads, and every sound decodes and is heard through OpenAL Soft's loopback device.
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundDevice_OpenAL.h"
#include "engine/sound/SoundInstance_OpenAL.h"
#include "engine/sound/SoundManager.h"
#include "support/PlatformFixture.h"

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
const std::string RESOURCES = std::string(MKH_SOURCE_DIR) + "/GameResources";
constexpr int MIX_RATE = 44100;

// Every effect the code plays from the bank "fx" by a fixed name.
const char* const GAME_EFFECTS[] = {
    "ingame_door_open", "ingame_door_close", "ingame_door_unlock", "ingame_chest_open", "ingame_shrine_activate",
    "ingame_teleport", "ingame_resource_fountain", "in_game_monster_spawned", "ability_teleport",
    "ingame_attack_sword", "ingame_attack_mace", "ingame_attack_staff", "ingame_attack_bow", "monster_dying_1",
    "monster_dying_2", "monster_dying_3", "monster_dying_4", "monster_dying_5", "in_game_level_up", "hero_dies",
    "ingame_skill_learned", "quest_new", "quest_completed", "general_menu_selected", "general_menu_toggle",
    "general_menu_open", "mainbar_action_type_changed", "save_slot_toggle", "ingame_menus_bar_button",
    "in_game_walk_stairs", "ingame_coins_sound", "ingamemenu_place_item", "ingame_drink", "ingame_eat",
    "ingame_store_purchase", "intro_scratch", "evil_laugh", "ingame_lost", "checkbox_toggle",
};

// Every track the code plays from the bank "music", with the three floor tracks of the normal playlist.
const char* const GAME_TRACKS[] = {
    "cave-amb",      "floor_ambient_1", "floor_ambient_2", "floor_ambient_3",  "boss_battle",    "boss_battle_2",
    "store",         "end_music",       "main_menu_sounds", "intro_music",     "intro_campfire",
};

struct BankCase
{
    const char* bank;
    const char* category;
    bool looping_streams; // tracks loop and stream; effects do neither
    float longest_seconds; // effects stay short; tracks are heard for this long
};
const BankCase BANKS[] = {
    {"fx", "fx", false, 4.0f},
    {"music", "music", true, 2.0f},
};

uint32_t read32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t read16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The game's banks read through the resource manager from the sound folder, as the game registers it, and a
// sound manager on a loopback device that mixes only when asked.
class ContentSoundTest : public TestSupport::PlatformFixture
{
protected:
    ContentSoundTest()
    {
        resources.set_root_folder(RESOURCES);
        resources.add_folder(ResourceType_SoundBank, "sound", false);
        auto* loopback = new SoundDevice_OpenAL();
        loopback_ok = loopback->open_loopback(MIX_RATE);
        device = loopback;
        manager = new SoundManager(device);
        logger.lines.clear(); // the set-up's own lines; what the banks log is what counts
    }
    ~ContentSoundTest() override { delete manager; }
    void SetUp() override { ASSERT_TRUE(loopback_ok) << "OpenAL Soft's loopback device is needed"; }

    SoundBank* bank(const std::string& name) { return static_cast<SoundBank*>(resources.get_sound_bank(name)); }

    // Mixes until the instance stops or the time is up, updating the manager as a frame would; the loudest
    // sample heard and how long it played.
    struct Heard
    {
        float peak = 0.0f;
        float seconds = 0.0f;
        bool stopped = false;
    };
    Heard listen(SoundInstance* instance, float limit_seconds)
    {
        constexpr float STEP = 0.05f;
        const int frames = static_cast<int>(MIX_RATE * STEP);
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        Heard heard;
        float elapsed_ms = STEP * 1000.0f;
        while (heard.seconds < limit_seconds && !heard.stopped)
        {
            device->render_samples(out.data(), frames);
            for (float s : out)
                heard.peak = std::max(heard.peak, std::fabs(s));
            heard.seconds += STEP;
            instance->update(elapsed_ms);
            heard.stopped = instance->is_stopped();
        }
        return heard;
    }

    ResourceManager resources;
    SoundDevice_OpenAL* device = nullptr;
    SoundManager* manager = nullptr;
    bool loopback_ok = false;
};
} // namespace

TEST_F(ContentSoundTest, BanksNameEverySoundTheGamePlaysWithItsCategoryAndFlags)
{
    for (const BankCase& expected : BANKS)
    {
        SCOPED_TRACE(expected.bank);
        SoundBank* sounds = bank(expected.bank);
        ASSERT_NE(sounds, nullptr);
        ASSERT_FALSE(sounds->sounds.empty());
        std::set<std::string> names;
        for (Sound* sound : sounds->sounds)
        {
            SCOPED_TRACE(sound->name);
            EXPECT_TRUE(names.insert(sound->name).second) << "named twice";
            EXPECT_EQ(sound->category_name, expected.category);
            EXPECT_EQ(sound->loop, expected.looping_streams);
            EXPECT_EQ(sound->stream, expected.looping_streams);
            std::string file = sound->file_path.substr(sound->file_path.rfind('/') + 1);
            EXPECT_EQ(file, to_lower(file));
            EXPECT_TRUE(std::filesystem::is_regular_file(sound->file_path));
        }
    }
    SoundBank* fx = bank("fx");
    for (const char* name : GAME_EFFECTS)
        EXPECT_NE(fx->find_sound(name), nullptr) << "effect " << name;
    SoundBank* music = bank("music");
    for (const char* name : GAME_TRACKS)
        EXPECT_NE(music->find_sound(name), nullptr) << "track " << name;
    EXPECT_TRUE(logger.lines.empty()) << logger.lines.front();
}

TEST_F(ContentSoundTest, EveryFileOfTheSoundFolderBelongsToABankInTheLayoutItsDecoderReads)
{
    std::set<std::string> named;
    for (const BankCase& expected : BANKS)
        for (Sound* sound : bank(expected.bank)->sounds)
            named.insert(std::filesystem::path(sound->file_path).lexically_normal().string());

    for (const auto& entry : std::filesystem::recursive_directory_iterator(RESOURCES + "/sound"))
    {
        std::string path = entry.path().lexically_normal().string();
        std::string extension = entry.path().extension().string();
        if (extension != ".wav" && extension != ".ogg")
            continue;
        SCOPED_TRACE(path);
        EXPECT_EQ(named.count(path), 1u) << "a sound file no bank names";
        std::string bytes = read_file(path);
        ASSERT_GE(bytes.size(), 44u);
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        if (extension == ".ogg")
        {
            EXPECT_EQ(bytes.compare(0, 4, "OggS"), 0);
            EXPECT_NE(bytes.find("\x01vorbis"), std::string::npos);
            continue;
        }
        // The canonical layout: 16-bit PCM in a 16-byte "fmt " chunk with "data" right after it, sizes that
        // match the file. The reader only checks the tags, so a float or 24-bit file would play as noise.
        EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
        EXPECT_EQ(read32(b + 4), bytes.size() - 8);
        EXPECT_EQ(bytes.compare(8, 8, "WAVEfmt "), 0);
        EXPECT_EQ(read32(b + 16), 16u);
        EXPECT_EQ(read16(b + 20), 1); // PCM
        uint16_t channels = read16(b + 22);
        EXPECT_TRUE(channels == 1 || channels == 2);
        uint32_t rate = read32(b + 24);
        EXPECT_EQ(read16(b + 34), 16);
        EXPECT_EQ(read16(b + 32), channels * 2);
        EXPECT_EQ(read32(b + 28), rate * channels * 2);
        EXPECT_EQ(bytes.compare(36, 4, "data"), 0);
        EXPECT_EQ(read32(b + 40), bytes.size() - 44);
    }
}

TEST_F(ContentSoundTest, EverySoundDecodesAndIsHeard)
{
    for (const BankCase& expected : BANKS)
    {
        std::vector<std::string> names;
        for (Sound* sound : bank(expected.bank)->sounds)
            names.push_back(sound->name);
        for (const std::string& name : names)
        {
            SCOPED_TRACE(std::string(expected.bank) + " " + name);
            manager->play(expected.bank, name);
            ASSERT_FALSE(manager->get_playing().empty());
            auto* instance = static_cast<SoundInstance_OpenAL*>(manager->get_playing().back());
            EXPECT_TRUE(instance->is_playing());
            EXPECT_GT(instance->get_buffer_count(), 0);
            Heard heard = listen(instance, expected.longest_seconds);
            EXPECT_GT(heard.peak, 0.1f);
            EXPECT_LE(heard.peak, 1.0f);
            if (expected.looping_streams)
                EXPECT_FALSE(heard.stopped) << "a track ended after " << heard.seconds << " s";
            else
                EXPECT_TRUE(heard.stopped) << "an effect still playing after " << heard.seconds << " s";
            manager->stop_all();
            manager->update(0.0f);
        }
    }
    // The first play of each bank says it loaded it; nothing else is logged.
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"2:Loaded SoundBank fx", "2:Loaded SoundBank music"}));
}

namespace
{
// The whole stream as 16-bit samples, channels interleaved; empty when it cannot be opened.
std::vector<int16_t> decode_ogg(const std::string& path, int& channels)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return {};
    channels = ov_info(&file, -1)->channels;
    std::vector<int16_t> samples;
    char block[32768];
    int bitstream = 0;
    long got = 0;
    while ((got = ov_read(&file, block, sizeof(block), 0, 2, 1, &bitstream)) > 0)
    {
        const auto* values = reinterpret_cast<const int16_t*>(block);
        samples.insert(samples.end(), values, values + got / 2);
    }
    ov_clear(&file);
    return samples;
}
} // namespace

// A track's end runs into its start when it loops. A loop cut in step with the music joins without a click: the
// step across the seam stays within a few times the steps the music takes almost everywhere (a few, because the
// codec's error at the stream's two ends is not continuous across the seam). A cut out of step, or one that
// starts in the silence before the music, makes a far larger step.
TEST_F(ContentSoundTest, TracksLoopWithoutAClick)
{
    for (Sound* track : bank("music")->sounds)
    {
        SCOPED_TRACE(track->name);
        int channels = 0;
        std::vector<int16_t> samples = decode_ogg(track->file_path, channels);
        ASSERT_GT(channels, 0);
        size_t frames = samples.size() / static_cast<size_t>(channels);
        ASSERT_GT(frames, 1000u);
        for (int c = 0; c < channels; ++c)
        {
            std::vector<int> steps;
            steps.reserve(frames);
            for (size_t i = 1; i < frames; ++i)
                steps.push_back(std::abs(samples[i * channels + c] - samples[(i - 1) * channels + c]));
            auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
            std::nth_element(steps.begin(), p99, steps.end());
            int seam = std::abs(samples[static_cast<size_t>(c)] - samples[(frames - 1) * channels + c]);
            EXPECT_LE(seam, 3 * *p99) << "channel " << c;
        }
    }
}
