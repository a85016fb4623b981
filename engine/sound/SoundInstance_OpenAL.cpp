// Sections: controls and state; queueing (WAV, OGG whole, OGG streamed); the per-frame stream service.
#include "engine/sound/SoundInstance_OpenAL.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/sound/SoundDataBuffer.h"

#include <cstdio>
#include <cstring>

namespace Orvane
{
SoundInstance_OpenAL::SoundInstance_OpenAL() = default;

// Tears down in order of dependency: the source is stopped, its buffers are detached and deleted,
// the decoder is closed, and the source goes last because delete_buffers still needs it for the
// detaching.
SoundInstance_OpenAL::~SoundInstance_OpenAL()
{
    if (source_made)
        alSourceStop(source);
    delete_buffers();
    refresh_state();
    stop_requested = true;
    close_stream();
    if (source_made)
    {
        alDeleteSources(1, &source);
        source_made = false;
    }
}

// Copies the source's state from OpenAL into al_state and the public state field. is_stopped and
// is_playing answer from this copy, so whatever changes the source has to call here afterwards, or
// they report the old state.
void SoundInstance_OpenAL::refresh_state()
{
    if (!source_made)
    {
        al_state = AL_STOPPED;
        state = SOUND_STATE_STOPPED;
        return;
    }
    // Stands if the query fails, so an error reads as stopped.
    ALint value = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &value);
    switch (value)
    {
    case AL_PLAYING:
        al_state = AL_PLAYING;
        state = SOUND_STATE_PLAYING;
        break;
    case AL_PAUSED:
        al_state = AL_PAUSED;
        state = SOUND_STATE_PAUSED;
        break;
    case AL_STOPPED:
        al_state = AL_STOPPED;
        state = SOUND_STATE_STOPPED;
        break;
    default:
        // AL_INITIAL: queued but never started counts as stopped.
        al_state = AL_STOPPED;
        break;
    }
}

// On a source that has run to its end this starts the queue again from the first buffer, which is
// what restart_if_looping relies on.
void SoundInstance_OpenAL::play()
{
    if (source_made)
        alSourcePlay(source);
    refresh_state();
}

// Goes by the state kept from the last refresh. If the source has ended since then, alSourcePause
// has no effect on it and the refresh corrects the kept state.
void SoundInstance_OpenAL::pause()
{
    if (!is_playing())
        return;
    alSourcePause(source);
    refresh_state();
}

// alSourcePlay continues a paused source where it halted but would start a stopped or playing one
// from the beginning, so anything not paused is turned away.
void SoundInstance_OpenAL::resume()
{
    if (!is_paused())
        return;
    alSourcePlay(source);
    refresh_state();
}

// Also drops the buffers, so the sound has to be queued again before it can play. stop_requested
// then keeps update from refilling the stream or restarting a loop until the next queue clears it.
void SoundInstance_OpenAL::stop()
{
    if (source_made)
        alSourceStop(source);
    delete_buffers();
    refresh_state();
    stop_requested = true;
}

// Answers from the last refresh without asking OpenAL. update refreshes as its last step, so the
// SoundManager, which asks right after it, gets the current state.
bool SoundInstance_OpenAL::is_stopped()
{
    return al_state == AL_STOPPED;
}

bool SoundInstance_OpenAL::is_playing()
{
    return al_state == AL_PLAYING;
}

// Unlike the other two queries this asks OpenAL first, and so brings the kept state up to date as
// a side effect.
bool SoundInstance_OpenAL::is_paused()
{
    refresh_state();
    return al_state == AL_PAUSED;
}

// Before the first queue there is no source to carry a gain, and the value is dropped, not
// remembered.
void SoundInstance_OpenAL::set_volume(float gain)
{
    if (source_made)
        alSourcef(source, AL_GAIN, gain);
}

bool SoundInstance_OpenAL::make_source()
{
    if (source_made)
        return true;
    // Reading the error clears one left by an earlier call, which would otherwise be taken for a
    // failure of alGenSources.
    alGetError();
    alGenSources(1, &source);
    source_made = alGetError() == AL_NO_ERROR;
    return source_made;
}

void SoundInstance_OpenAL::delete_buffers()
{
    if (buffers.empty())
        return;
    // Detaching every buffer at once works for processed and pending ones alike, as long as the source is not
    // playing; a source still playing is stopped first, since its buffers are about to go.
    if (source_made)
    {
        ALint value = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &value);
        if (value == AL_PLAYING || value == AL_PAUSED)
            alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    // Comes after the detach because OpenAL refuses to delete a buffer that is still attached to a
    // source, and one refused name makes the whole call delete nothing.
    alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    buffers.clear();
}

// Deletes one buffer and takes it off the list. The caller must have unqueued it, or never queued
// it, since an attached buffer cannot be deleted.
void SoundInstance_OpenAL::delete_buffer(ALuint buffer)
{
    alDeleteBuffers(1, &buffer);
    for (size_t i = 0; i < buffers.size(); ++i)
    {
        if (buffers[i] == buffer)
        {
            buffers.erase(buffers.begin() + static_cast<long>(i));
            break;
        }
    }
}

// The flag limits ov_clear to a stream that was opened and makes a second call do nothing.
void SoundInstance_OpenAL::close_stream()
{
    if (stream_open)
    {
        ov_clear(&stream);
        stream_open = false;
    }
}

// Drops the fade, buffers and decoder of the last play before looking at the new data, so they are
// gone even when this returns false. The file extension picks the decoder. On success the sound is
// queued but not started.
bool SoundInstance_OpenAL::queue(SoundDataBuffer* sound_data)
{
    reset_fade();
    data = sound_data;
    delete_buffers();
    close_stream();
    kind = SOUND_KIND_NONE;
    if (!data)
        return false;
    file_name = data->file_name;
    // stop leaves this set; a reused instance would otherwise neither refill its stream nor loop.
    stop_requested = false;
    streamed = data->mode == SOUND_MODE_STREAMED;
    std::string extension = file_extension(file_name);
    if (extension == "wav")
        kind = SOUND_KIND_WAV;
    else if (extension == "ogg")
        kind = SOUND_KIND_OGG;
    else
    {
        log_message(LogLevel_Error,
                    format_string("Unknown sound extension queued for playback (%s)", extension.c_str()));
        return false;
    }
    if (!make_source())
        return false;
    bool queued = kind == SOUND_KIND_WAV ? queue_wav(data) : queue_ogg(data);
    data = nullptr;
    refresh_state();
    return queued;
}

// One channel is mono, any other count is taken as stereo. 0 marks a depth without a format here:
// 24-bit samples give 0, which make_wav_buffer turns into a failure.
static ALenum wav_format(const WavHeader& header)
{
    bool mono = header.channels == 1;
    if (header.bits_per_sample == 8)
        return mono ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
    if (header.bits_per_sample == 16)
        return mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    return 0;
}

// Reads a canonical WAV file into the data buffer's header and samples. Sizes come from the file, so they are
// checked against what the file holds before anything is allocated.
static bool read_wav_file(SoundDataBuffer* data)
{
    FILE* file = std::fopen(data->file_name.c_str(), "rb");
    if (!file)
    {
        log_message(LogLevel_Error, format_string("Unable to open sound file %s", data->file_name.c_str()));
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    long file_size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    WavHeader header;
    // The size test comes first, so a file shorter than the header is refused unread. The tags are
    // compared at fixed places, so a file with another chunk before its samples fails here.
    bool ok = file_size >= static_cast<long>(sizeof(WavHeader)) &&
              std::fread(&header, sizeof(WavHeader), 1, file) == 1 && std::memcmp(header.riff, "RIFF", 4) == 0 &&
              std::memcmp(header.wave, "WAVE", 4) == 0 && std::memcmp(header.fmt, "fmt ", 4) == 0 &&
              std::memcmp(header.data, "data", 4) == 0;
    if (!ok)
    {
        std::fclose(file);
        log_message(LogLevel_Error,
                    format_string("Unsupported WAV layout in %s (only a 16-byte fmt chunk directly followed by data)",
                                  data->file_name.c_str()));
        return false;
    }
    // A header that claims 1000 bytes of samples with 900 left after it is refused here. Extra
    // bytes behind the samples are accepted and ignored.
    if (static_cast<long>(header.data_size) > file_size - static_cast<long>(sizeof(WavHeader)))
    {
        std::fclose(file);
        log_message(LogLevel_Error,
                    format_string("WAV file %s is shorter than its data size", data->file_name.c_str()));
        return false;
    }
    data->header = header;
    data->samples.assign(header.data_size, 0);
    // fread returns 0 for an item size of 0, so without the first test an empty data chunk would
    // look like a failed read.
    bool read = header.data_size == 0 || std::fread(data->samples.data(), header.data_size, 1, file) == 1;
    std::fclose(file);
    if (!read)
    {
        data->clear_samples();
        log_message(LogLevel_Error, format_string("Unable to read WAV file %s", data->file_name.c_str()));
        return false;
    }
    return true;
}

// Serves freshly read and kept samples alike. alBufferData copies the bytes, so the caller may
// clear them afterwards, as queue_wav does.
bool SoundInstance_OpenAL::make_wav_buffer(SoundDataBuffer* sound_data, const uint8_t* bytes)
{
    WavHeader& header = sound_data->header;
    ALenum format = wav_format(header);
    // Past this test the depth is 8 or 16 bits, so frame_bytes below cannot be zero when it
    // divides.
    if (format == 0 || header.sample_rate == 0)
        return false;
    // Overwrites the tag read from the file. wav_format looks at channels and depth instead, so a
    // replay from kept samples finds the same format.
    header.audio_format = static_cast<uint16_t>(format);
    // OpenAL refuses data that ends inside a sample frame; a torn last frame is dropped.
    ALsizei frame_bytes = (header.channels == 1 ? 1 : 2) * (header.bits_per_sample / 8);
    // For 16-bit stereo a frame is 4 bytes: a data size of 1003 gives 1003 / 4 = 250 frames, so
    // 1000 bytes are passed on.
    ALsizei size = static_cast<ALsizei>(header.data_size) / frame_bytes * frame_bytes;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (buffer == 0)
        return false;
    alBufferData(buffer, format, bytes, size, static_cast<ALsizei>(header.sample_rate));
    buffers.push_back(buffer);
    alSourceQueueBuffers(source, 1, &buffer);
    return true;
}

// Samples kept from an earlier play save reading the file. They are kept in whole mode only, and
// only once a buffer could be made from them.
bool SoundInstance_OpenAL::queue_wav(SoundDataBuffer* sound_data)
{
    if (sound_data->has_samples())
        return make_wav_buffer(sound_data, sound_data->samples.data());
    if (!read_wav_file(sound_data))
        return false;
    bool made = make_wav_buffer(sound_data, sound_data->samples.data());
    if (made && sound_data->mode == SOUND_MODE_WHOLE)
        sound_data->sample_size = static_cast<int>(sound_data->header.data_size);
    else
        sound_data->clear_samples(); // a streamed WAV is read again on every play
    return made;
}

// Kept samples go straight into one buffer. A streamed file gets several buffers filled from its
// start and leaves the decoder open for service_stream. Otherwise the whole file is decoded once
// and stored for later plays.
bool SoundInstance_OpenAL::queue_ogg(SoundDataBuffer* sound_data)
{
    WavHeader& header = sound_data->header;
    // Relies on the audio_format and sample_rate that the decoding further down stores in the
    // header.
    if (sound_data->has_samples())
    {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (buffer == 0)
            return false;
        alBufferData(buffer, header.audio_format, sound_data->samples.data(), sound_data->sample_size,
                     static_cast<ALsizei>(header.sample_rate));
        buffers.push_back(buffer);
        alSourceQueueBuffers(source, 1, &buffer);
        return true;
    }
    if (ov_fopen(sound_data->file_name.c_str(), &stream) != 0)
    {
        log_message(LogLevel_Error, format_string("Unable to open OGG file %s", sound_data->file_name.c_str()));
        return false;
    }
    stream_open = true;
    vorbis_info* info = ov_info(&stream, -1);
    if (!info || info->rate <= 0)
    {
        close_stream();
        return false;
    }
    stream_format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    stream_rate = static_cast<ALsizei>(info->rate);
    header.audio_format = static_cast<uint16_t>(stream_format);
    header.channels = static_cast<uint16_t>(info->channels == 1 ? 1 : 2);
    header.bits_per_sample = 16;
    header.sample_rate = static_cast<uint32_t>(info->rate);
    // Both decode loops write into this block, so it needs its full size before the first ov_read.
    stream_block.resize(SOUND_STREAM_BLOCK_BYTES);

    if (sound_data->mode == SOUND_MODE_STREAMED)
    {
        ALuint names[SOUND_STREAM_BUFFER_COUNT] = {};
        alGenBuffers(SOUND_STREAM_BUFFER_COUNT, names);
        // Only filled buffers are queued: a stream shorter than five blocks leaves the rest unused, and they go.
        for (ALuint buffer : names)
        {
            if (buffer == 0)
                continue;
            buffers.push_back(buffer);
            if (fill_stream_buffer(buffer))
                alSourceQueueBuffers(source, 1, &buffer);
            else
                delete_buffer(buffer);
        }
        // When nothing could be decoded every buffer was deleted again, and the queueing counts as
        // failed.
        return !buffers.empty();
    }

    std::vector<uint8_t> pcm;
    int bitstream = 0;
    for (;;)
    {
        // Asks for little-endian, 2-byte, signed samples, which match the 16-bit formats chosen
        // above. ov_read may return less than a block, so got decides how much is kept; zero at
        // the end or a negative error ends the loop.
        long got = ov_read(&stream, stream_block.data(), SOUND_STREAM_BLOCK_BYTES, 0, 2, 1, &bitstream);
        if (got <= 0)
            break;
        pcm.insert(pcm.end(), stream_block.begin(), stream_block.begin() + got);
    }
    close_stream();
    header.data_size = static_cast<uint32_t>(pcm.size());
    sound_data->sample_size = static_cast<int>(pcm.size());
    sound_data->samples = pcm;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (buffer == 0)
        return false;
    alBufferData(buffer, stream_format, pcm.data(), static_cast<ALsizei>(pcm.size()), stream_rate);
    buffers.push_back(buffer);
    alSourceQueueBuffers(source, 1, &buffer);
    return true;
}

// Decodes up to one block from the stream's current position into a buffer that must not be queued
// at the time. False means nothing was decoded; a partly filled last block still counts as
// success.
bool SoundInstance_OpenAL::fill_stream_buffer(ALuint buffer)
{
    if (!stream_open)
        return false;
    int filled = 0;
    int bitstream = 0;
    // ov_read hands out small pieces, so it is called until the block is full: with 30000 bytes in
    // place it is asked for the remaining 2768.
    while (filled < SOUND_STREAM_BLOCK_BYTES)
    {
        long got =
            ov_read(&stream, stream_block.data() + filled, SOUND_STREAM_BLOCK_BYTES - filled, 0, 2, 1, &bitstream);
        if (got <= 0)
            break;
        filled += static_cast<int>(got);
    }
    if (filled == 0)
        return false;
    alBufferData(buffer, stream_format, stream_block.data(), filled, stream_rate);
    return true;
}

void SoundInstance_OpenAL::restart_if_looping()
{
    // The state is read afresh: the one kept from the last frame can still say playing although the source ran
    // dry since, and the manager would then retire a looping sound before the next frame could restart it.
    refresh_state();
    // stop also leaves the source stopped, so without the stop_requested test a looping sound
    // would start again after it.
    if (!stop_requested && loop && al_state == AL_STOPPED)
        play();
}

// Swaps played blocks for newly decoded ones. At the end of the file a looping stream carries on
// from its start; otherwise the buffers are deleted as they finish, until the source runs out.
void SoundInstance_OpenAL::service_stream()
{
    if (is_paused())
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0)
        return;
    // A whole sound has a single buffer, which counts as processed once it has played out, so all
    // that is left is the loop.
    if (!streamed)
    {
        restart_if_looping();
        return;
    }
    int requeued = 0;
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        // Buffers come off oldest first and go back at the end, which keeps the blocks in file
        // order.
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (buffer == 0)
            break;
        bool refilled = false;
        if (!stop_requested)
        {
            refilled = fill_stream_buffer(buffer);
            // Tried just once, so a file that yields nothing even from its start loses the buffer
            // instead of seeking forever.
            if (!refilled && loop && stream_open)
            {
                ov_time_seek(&stream, 0.0);
                refilled = fill_stream_buffer(buffer);
            }
        }
        if (refilled)
        {
            alSourceQueueBuffers(source, 1, &buffer);
            ++requeued;
        }
        else
        {
            delete_buffer(buffer);
        }
    }
    // A refill can come after the source has played everything and stopped. Queueing alone does
    // not start it again, so a looping one is restarted here.
    if (requeued > 0)
        restart_if_looping();
}

// The fade goes first because its last step may call stop. The code after it then finds no
// processed buffers or stop_requested set, and restarts nothing.
void SoundInstance_OpenAL::update(float& elapsed_ms)
{
    SoundInstance::update(elapsed_ms);
    if (!source_made)
        return;
    // WAV sounds marked to loop are restarted when they stop, the same way as whole OGG sounds.
    if (kind == SOUND_KIND_OGG)
        service_stream();
    else if (kind == SOUND_KIND_WAV && loop && !is_paused())
        restart_if_looping();
    refresh_state();
}
} // namespace Orvane
