#pragma once
#include "engine/graphics/Resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane
{
enum AnimPlayMode
{
    AnimPlayMode_PlayOnce = 0,
    AnimPlayMode_PlayOnceReverse = 1,
    AnimPlayMode_PingPong = 2,
};

enum FrameTrigger
{
    FrameTrigger_None = 0,
    FrameTrigger_Fx = 1,
};

// One frame of an animation: which sheet area it shows, for how long, and what it sets off when shown.
struct SpriteAnimFrame
{
    std::string area_name;
    float duration = 0.0f;
    int32_t area_index = -1;
    std::string trigger_data;
    int32_t trigger = FrameTrigger_None;
};

// A named list of frames read from an animation bank; belongs to its bank and must outlive the animations playing it.
class SpriteAnimDefinition : public Resource
{
public:
    SpriteAnimDefinition();
    ~SpriteAnimDefinition() override = default;

    int32_t play_mode = AnimPlayMode_PlayOnce;
    std::vector<SpriteAnimFrame> frames;
    std::string sprite_sheet;
    bool loop = true;
    float speed = 100.0f;
};
} // namespace Orvane
