#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Orvane
{
// The canonical 44-byte RIFF WAVE header: a 16-byte "fmt " chunk followed directly by the "data" chunk. Other
// layouts (extra chunks, extended fmt chunks) are refused. For OGG sounds the format, rate and data size fields are
// filled from the stream; audio_format always ends up holding the OpenAL format enum in use.
struct WavHeader
{
    char riff[4] = {};
    uint32_t riff_size = 0;
    char wave[4] = {};
    char fmt[4] = {};
    uint32_t fmt_size = 0;
    uint16_t audio_format = 0;
    uint16_t channels = 0;
    uint32_t sample_rate = 0;
    uint32_t byte_rate = 0;
    uint16_t block_align = 0;
    uint16_t bits_per_sample = 0;
    char data[4] = {};
    uint32_t data_size = 0;
};
static_assert(sizeof(WavHeader) == 44, "WavHeader must match the file layout byte for byte");

constexpr int SOUND_MODE_STREAMED = 0;
constexpr int SOUND_MODE_WHOLE = 1;

// One per Sound, shared by all of its plays: the file to read, how to play it, and the samples kept between plays
// of a whole sound. Instances read it only while they queue a play.
class SoundDataBuffer
{
public:
    virtual ~SoundDataBuffer() = default;

    // Forgets the cached samples, so the next play reads the file again.
    void clear_samples();
    bool has_samples() const { return sample_size > 0; }

    int mode = SOUND_MODE_WHOLE;
    std::vector<uint8_t> samples; // WAV data or decoded 16-bit OGG PCM
    int sample_size = 0;          // bytes cached; 0 means nothing is
    WavHeader header;
    std::string file_name;
};
} // namespace Orvane
