#pragma once
// Sound test fixtures: WAV and OGG files made on the spot from synthesised tones, bank files, and a sound manager
// on OpenAL Soft's loopback device, which mixes only when asked so nothing waits for real time.
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundDevice_OpenAL.h"
#include "engine/sound/SoundManager.h"
#include "support/PlatformFixture.h"
#include "support/TempFolder.h"

#include <vorbis/vorbisenc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace SoundTest
{
constexpr int MIX_RATE = 44100;

// A sine tone as 16-bit samples, the channels interleaved (same signal on each).
inline std::vector<int16_t> tone(int rate, int channels, float seconds, float hz = 440.0f)
{
    int frames = static_cast<int>(static_cast<float>(rate) * seconds);
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
    {
        auto value = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * i / rate));
        for (int c = 0; c < channels; ++c)
            samples.push_back(value);
    }
    return samples;
}

inline void put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

struct WavLayout
{
    int channels = 1;
    int bits = 16;
    int rate = MIX_RATE;
    bool list_chunk = false; // an extra "LIST" chunk between "fmt " and "data"
    int claimed_extra = 0;   // added to the data size field without adding the bytes
};

// The bytes of a WAV file holding `data`.
inline std::string wav_bytes(const std::string& data, const WavLayout& layout)
{
    std::string out = "RIFF";
    put32(out, static_cast<uint32_t>(36 + data.size() + (layout.list_chunk ? 12 : 0)));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(layout.channels));
    put32(out, static_cast<uint32_t>(layout.rate));
    int block = layout.channels * layout.bits / 8;
    put32(out, static_cast<uint32_t>(layout.rate * block));
    put16(out, static_cast<uint16_t>(block));
    put16(out, static_cast<uint16_t>(layout.bits));
    if (layout.list_chunk)
    {
        out += "LIST";
        put32(out, 4);
        out += "INFO";
    }
    out += "data";
    put32(out, static_cast<uint32_t>(data.size() + static_cast<size_t>(layout.claimed_extra)));
    out += data;
    return out;
}

inline std::string pcm_bytes(const std::vector<int16_t>& samples)
{
    return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
}

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void write_wav(const std::string& path, float seconds, const WavLayout& layout = {})
{
    write_file(path, wav_bytes(pcm_bytes(tone(layout.rate, layout.channels, seconds)), layout));
}

// Encodes a tone to an Ogg Vorbis file with libvorbisenc. Returns false when the encoder refuses the settings.
inline bool write_ogg(const std::string& path, int channels, int rate, float seconds)
{
    std::vector<int16_t> samples = tone(rate, channels, seconds);
    int frames = static_cast<int>(samples.size()) / channels;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state ogg;
    ogg_stream_init(&ogg, 1234);
    std::string out;
    ogg_page page;
    auto write_pages = [&](bool flush)
    {
        while (flush ? ogg_stream_flush(&ogg, &page) : ogg_stream_pageout(&ogg, &page))
        {
            out.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len));
            out.append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
        }
    };
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&ogg, &header);
    ogg_stream_packetin(&ogg, &header_comment);
    ogg_stream_packetin(&ogg, &header_code);
    write_pages(true);
    const int chunk = 4096;
    for (int start = 0; start <= frames; start += chunk)
    {
        int count = std::min(chunk, frames - start);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[static_cast<size_t>((start + i) * channels + c)] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, count > 0 ? count : 0);
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&ogg, &packet);
                write_pages(false);
            }
        }
        if (count <= 0)
            break;
    }
    write_pages(true);
    ogg_stream_clear(&ogg);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    write_file(path, out);
    return true;
}

// Where the fixture's bank lookup reads "<name>.soundbank" files from, and how often it was asked.
inline std::string& bank_folder()
{
    static std::string folder;
    return folder;
}
inline int& bank_fetches()
{
    static int count = 0;
    return count;
}
// Stands in for the resource manager: a bank per fetch, owned by the test's list.
inline std::vector<Orvane::SoundBank*>& fetched_banks()
{
    static std::vector<Orvane::SoundBank*> banks;
    return banks;
}
// Like the resource manager, it finds the file before it reads it: a missing file is no bank.
inline Orvane::SoundBank* fetch_test_bank(const std::string& name)
{
    ++bank_fetches();
    std::string path = bank_folder() + name + ".soundbank";
    if (!std::ifstream(path).good())
        return nullptr;
    Orvane::SoundBank* bank = Orvane::load_sound_bank_file(name, path);
    fetched_banks().push_back(bank);
    return bank;
}

// A sound manager on a loopback device, with a temporary folder for its files and a recording logger.
class LoopbackFixture : public testing::Test
{
protected:
    LoopbackFixture()
    {
        log.add_logger(&logger);
        bank_folder() = temp.path();
        bank_fetches() = 0;
        previous_fetch = Orvane::SoundManager::fetch_bank;
        Orvane::SoundManager::fetch_bank = fetch_test_bank;
        auto* device = new Orvane::SoundDevice_OpenAL();
        loopback_ok = device->open_loopback(MIX_RATE);
        this->device = device;
        manager = new Orvane::SoundManager(device);
    }
    ~LoopbackFixture() override
    {
        delete manager;
        for (Orvane::SoundBank* bank : fetched_banks())
            delete bank;
        fetched_banks().clear();
        Orvane::SoundManager::fetch_bank = previous_fetch;
    }
    void SetUp() override { ASSERT_TRUE(loopback_ok) << "OpenAL Soft's loopback device is needed"; }

    void write_bank(const std::string& name, const std::string& sounds_xml)
    {
        write_file(temp / (name + ".soundbank"), "<sounds>" + sounds_xml + "</sounds>");
    }

    // Mixes the given time and returns the loudest sample heard (full scale 1.0).
    float render_peak(float seconds)
    {
        int frames = static_cast<int>(MIX_RATE * seconds);
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        device->render_samples(out.data(), frames);
        float peak = 0.0f;
        for (float s : out)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    // Mixes the time in frames of step seconds, with a manager update after each; returns the last step's peak.
    float run(float seconds, float step = 0.1f)
    {
        float peak = 0.0f;
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
        {
            peak = render_peak(step);
            manager->update(step * 1000.0f);
        }
        return peak;
    }

    TestSupport::RecordingLogger logger;
    Orvane::LogManager log;
    TestSupport::TempFolder temp;
    Orvane::SoundDevice_OpenAL* device = nullptr;
    Orvane::SoundManager* manager = nullptr;
    bool loopback_ok = false;
    Orvane::SoundManager::BankFetcher previous_fetch = nullptr;
};
} // namespace SoundTest
