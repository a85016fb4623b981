#pragma once
#include "engine/sound/SoundInstance.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <vector>

namespace Orvane
{
constexpr int SOUND_KIND_NONE = 0;
constexpr int SOUND_KIND_WAV = 1;
constexpr int SOUND_KIND_OGG = 2;

// Bytes decoded per ov_read call and per stream buffer.
constexpr int SOUND_STREAM_BLOCK_BYTES = 32768;
// Buffers kept queued on a streaming source; refilled in update.
constexpr int SOUND_STREAM_BUFFER_COUNT = 5;

// A SoundInstance on one OpenAL source. The source is made on the first queue and kept across reuses of the
// instance; the buffers are made per queue and deleted by the next queue, by stop and by destruction.
//
// Looping: OpenAL's own AL_LOOPING is not used. A streamed OGG seeks back to its start when a refill finds the end;
// a whole OGG or a WAV restarts its source when update finds it stopped. WAV sounds marked to loop therefore loop
// the same way as whole OGG sounds (with up to one frame of silence between rounds).
class SoundInstance_OpenAL : public SoundInstance
{
public:
    SoundInstance_OpenAL();
    ~SoundInstance_OpenAL() override;

    bool queue(SoundDataBuffer* data) override;
    void play() override;
    void pause() override;
    void stop() override;
    void resume() override;
    bool is_stopped() override;
    bool is_playing() override;
    bool is_paused() override;
    void update(float& elapsed_ms) override;
    void set_volume(float gain) override;

    void refresh_state();
    bool has_source() const { return source_made; }
    ALuint get_source() const { return source; }
    int get_kind() const { return kind; }
    // Buffers this instance holds (queued on its source).
    int get_buffer_count() const { return static_cast<int>(buffers.size()); }

private:
    bool make_source();
    void delete_buffers();
    void delete_buffer(ALuint buffer);
    void close_stream();
    bool queue_wav(SoundDataBuffer* data);
    bool queue_ogg(SoundDataBuffer* data);
    bool make_wav_buffer(SoundDataBuffer* data, const uint8_t* bytes);
    bool fill_stream_buffer(ALuint buffer);
    void service_stream();
    void restart_if_looping();

    ALuint source = 0;
    bool source_made = false; // no source until the first queue
    ALint al_state = AL_STOPPED;
    bool stop_requested = false;
    SoundDataBuffer* data = nullptr; // not owned; only read while queueing
    OggVorbis_File stream = {};
    bool stream_open = false;
    int kind = SOUND_KIND_NONE;

    // Kept here rather than read from the data buffer later, because the sound (and its buffer) may go away
    // with its bank while this instance still streams.
    ALenum stream_format = 0;
    ALsizei stream_rate = 0;
    std::vector<ALuint> buffers;
    std::vector<char> stream_block;
};
} // namespace Orvane
