#include "engine/graphics/SpriteAnimation.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "tests/engine/graphics/AnimationTestFixture.h"

#include <string>
#include <utility>
#include <vector>

using namespace Orvane;

namespace
{
// Counts how often its animation reports the end.
class WatchedSprite : public Sprite
{
public:
    void on_animation_finished() override { ++finished_calls; }
    int finished_calls = 0;
};

std::vector<std::pair<std::string, std::string>>& played_sounds()
{
    static std::vector<std::pair<std::string, std::string>> sounds;
    return sounds;
}

void record_sound(const std::string& bank, const std::string& sound)
{
    played_sounds().emplace_back(bank, sound);
}

// Frames of 100 ms over areas a, b, c, d in order.
std::string frames(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string("<frame>") + static_cast<char>('a' + i) + "</frame>";
    return out;
}

std::string anim(const std::string& name, const std::string& mode, const std::string& loop, int frame_count)
{
    return "<anim name=\"" + name + "\" sprite_sheet=\"tiles\" play_mode=\"" + mode + "\" loop=\"" + loop + "\">" +
           frames(frame_count) + "</anim>";
}

class SpriteAnimationTest : public AnimTest::AnimFixture
{
protected:
    SpriteAnimationTest()
    {
        played_sounds().clear();
        saved_player = SpriteAnimation::play_sound;
        SpriteAnimation::play_sound = record_sound;
        sprite.name = "hero";
    }
    ~SpriteAnimationTest() override { SpriteAnimation::play_sound = saved_player; }

    // Frame indices after each of `steps` updates of `elapsed` ms, starting with the frame shown at once.
    static std::vector<int> run(SpriteAnimation& animation, int steps, float elapsed = 100.0f)
    {
        std::vector<int> seen{animation.frame};
        for (int i = 0; i < steps; ++i)
        {
            animation.update(elapsed);
            seen.push_back(animation.frame);
        }
        return seen;
    }

    // The sprite animations in the manager's update list (its tween pools are listed too).
    size_t listed_animations() const
    {
        size_t count = 0;
        for (AnimationController* controller : animations.get_controllers())
            if (dynamic_cast<SpriteAnimation*>(controller) != nullptr)
                ++count;
        return count;
    }

    WatchedSprite sprite;
    SpriteAnimation::SoundPlayer saved_player = nullptr;
};
} // namespace

TEST_F(SpriteAnimationTest, PlayOnceReportsTheEndExactlyOnceOneUpdateAfterTheLastFrame)
{
    write_bank("hero", anim("die", "play_once", "false", 3));
    SpriteAnimation animation("hero", "die", &sprite, false);
    EXPECT_EQ(animation.name, "die");
    EXPECT_TRUE(animation.is_enabled());
    EXPECT_EQ(sprite.get_area_name(), "a"); // frame 0 at once
    float step = 100.0f;
    animation.update(step);
    EXPECT_EQ(sprite.get_area_name(), "b");
    animation.update(step);
    EXPECT_EQ(sprite.get_area_name(), "c");

    animation.update(step); // runs out: nothing reported yet, the last frame stays
    EXPECT_TRUE(animation.is_finished());
    EXPECT_TRUE(animation.is_enabled());
    EXPECT_EQ(sprite.finished_calls, 0);
    EXPECT_EQ(sprite.get_area_name(), "c");

    animation.update(step);
    EXPECT_FALSE(animation.is_enabled());
    EXPECT_EQ(sprite.finished_calls, 1);
    animation.update(step); // an owner ticking on does not hear the end again
    animation.update(step);
    EXPECT_EQ(sprite.finished_calls, 1);
    EXPECT_EQ(sprite.get_area_name(), "c");
}

TEST_F(SpriteAnimationTest, FrameOrderByPlayModeAndLoop)
{
    struct Case
    {
        const char* mode;
        const char* loop;
        int frame_count;
        std::vector<int> expected; // the frame shown at once, then after each 100 ms update
        bool ends;
    };
    const Case cases[] = {
        {"play_once", "true", 3, {0, 1, 2, 0, 1, 2, 0, 1}, false},
        {"ping_pong", "false", 4, {0, 1, 2, 3, 2, 1, 0, 1, 2}, false},
        {"ping_pong", "true", 1, {0, 0, 0, 0, 0}, false},
        {"ping_pong", "false", 2, {0, 1, 0, 1, 0}, false},
        // Reverse runs from the last frame back to the first; it ends there unless it loops.
        {"play_once_reverse", "false", 3, {2, 1, 0, 0, 0}, true},
        {"play_once_reverse", "true", 3, {2, 1, 0, 2, 1, 0, 2}, false},
        {"unknown", "false", 2, {0, 1, 0, 0}, true},
    };
    std::string body;
    for (size_t i = 0; i < std::size(cases); ++i)
        body += anim("case" + std::to_string(i), cases[i].mode, cases[i].loop, cases[i].frame_count);
    write_bank("modes", body);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.mode) + " loop " + c.loop + " frames " + std::to_string(c.frame_count));
        WatchedSprite target;
        SpriteAnimation animation("modes", "case" + std::to_string(i), &target, false);
        EXPECT_EQ(run(animation, static_cast<int>(c.expected.size()) - 1), c.expected);
        float step = 100.0f;
        for (int k = 0; k < 3; ++k)
            animation.update(step);
        EXPECT_EQ(target.finished_calls, c.ends ? 1 : 0);
        EXPECT_EQ(animation.is_enabled(), !c.ends);
    }
}

TEST_F(SpriteAnimationTest, FrameDurationsAndOneFramePerUpdate)
{
    write_bank("timing", R"(<anim name="t" sprite_sheet="tiles" speed="200" play_mode="play_once" loop="true">
                            <frame>a</frame><frame duration="50">b</frame><frame>c</frame></anim>)");
    SpriteAnimation animation("timing", "t", &sprite, false);
    float step = 199.0f;
    animation.update(step);
    EXPECT_EQ(animation.frame, 0);
    step = 1.0f;
    animation.update(step); // exactly 200 ms: on to the 50 ms frame
    EXPECT_EQ(animation.frame, 1);
    step = 49.0f;
    animation.update(step);
    EXPECT_EQ(animation.frame, 1);
    step = 1.0f;
    animation.update(step);
    EXPECT_EQ(animation.frame, 2);
    step = 10000.0f; // a long hitch still moves one frame, and the overshoot is dropped
    animation.update(step);
    EXPECT_EQ(animation.frame, 0);
    EXPECT_FLOAT_EQ(animation.time_left, 200.0f);

    animation.speed_factor = 0.5f; // scales each frame from the next one shown
    animation.set_frame(1);
    EXPECT_FLOAT_EQ(animation.time_left, 25.0f);
}

TEST_F(SpriteAnimationTest, FxFramesPlayTheirSoundFromTheFxBank)
{
    write_bank("sfx", R"(<anim name="swing" sprite_sheet="tiles" play_mode="play_once" loop="false">
                         <frame trigger="fx" trigger_data="whoosh">a</frame><frame trigger="FX" trigger_data="no">b</frame>
                         <frame trigger="fx" trigger_data="hit">nowhere</frame></anim>)");
    SpriteAnimation animation("sfx", "swing", &sprite, false);
    using Sounds = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(played_sounds(), (Sounds{{"fx", "whoosh"}}));
    run(animation, 2);
    // A frame whose area is missing keeps the picture but still plays its sound.
    EXPECT_EQ(played_sounds(), (Sounds{{"fx", "whoosh"}, {"fx", "hit"}}));
    EXPECT_EQ(sprite.get_area_name(), "b");

    animation.set_frame(0);
    animation.play(); // running: shows the frame again without its sound
    EXPECT_EQ(played_sounds().size(), 3u);
    run(animation, 4);
    ASSERT_TRUE(animation.is_finished());
    played_sounds().clear();
    animation.play(); // finished: restarts at frame 0, whose sound plays
    EXPECT_EQ(played_sounds(), (Sounds{{"fx", "whoosh"}}));
    EXPECT_TRUE(animation.is_enabled());
    EXPECT_EQ(animation.frame, 0);
}

TEST_F(SpriteAnimationTest, PlayResumesAPausedAnimationWhereItWas)
{
    write_bank("hero", anim("walk", "play_once", "true", 4));
    SpriteAnimation animation("hero", "walk", &sprite, false);
    float step = 100.0f;
    animation.update(step);
    step = 30.0f;
    animation.update(step);
    animation.set_enabled(false);
    animation.update(step); // paused: an owner's tick changes nothing
    EXPECT_EQ(animation.frame, 1);
    EXPECT_FLOAT_EQ(animation.time_left, 70.0f);
    animation.play();
    EXPECT_TRUE(animation.is_enabled());
    EXPECT_EQ(animation.frame, 1);
    EXPECT_FLOAT_EQ(animation.time_left, 70.0f);
}

TEST_F(SpriteAnimationTest, MissingBanksAndAnimationsLeaveItAsItWas)
{
    write_bank("hero", anim("walk", "play_once", "true", 2));
    SpriteAnimation empty("nobank", "walk", &sprite, true);
    EXPECT_FALSE(empty.is_enabled());
    EXPECT_EQ(empty.definition, nullptr);
    EXPECT_EQ(empty.sprite, nullptr);
    float step = 100.0f;
    empty.update(step);
    empty.play();
    empty.set_frame(0);
    EXPECT_FALSE(empty.is_enabled());

    SpriteAnimation animation("hero", "walk", &sprite, false);
    animation.update(step);
    animation.set_animation("hero", "run", &sprite);
    EXPECT_TRUE(logger.has("0:NULL Pointer animation sent to sprite hero "));
    EXPECT_EQ(animation.name, "walk");
    EXPECT_EQ(animation.frame, 1);
    animation.set_animation("nobank", "walk", &sprite);
    EXPECT_EQ(animation.frame, 1);

    // A definition without frames stays still instead of reading past its list.
    write_bank("hollow", R"(<anim name="none" sprite_sheet="tiles" play_mode="ping_pong" loop="true"/>)");
    SpriteAnimation hollow("hollow", "none", &sprite, true);
    hollow.update(step);
    hollow.play();
    EXPECT_FALSE(hollow.is_enabled());
    EXPECT_TRUE(listed_animations() == 0);
}

TEST_F(SpriteAnimationTest, SpritePlaysStopsAndOwnsItsAnimation)
{
    write_bank("hero", anim("walk", "play_once", "true", 3) + anim("die", "play_once", "false", 2));
    {
        auto* owner = new WatchedSprite();
        owner->play_animation("hero", "walk", true);
        ASSERT_NE(owner->animation, nullptr);
        EXPECT_EQ(listed_animations(), 1u);
        animations.update(100.0f); // the manager drives registered animations
        EXPECT_EQ(owner->get_area_name(), "b");

        owner->stop_animation();
        EXPECT_TRUE(listed_animations() == 0);
        SpriteAnimation* kept = owner->animation;
        owner->play_animation("hero", "walk", true); // same name: resumes
        EXPECT_EQ(owner->animation, kept);
        EXPECT_EQ(kept->frame, 1);
        EXPECT_EQ(listed_animations(), 1u);

        owner->play_animation("hero", "die", false); // another name: switches and restarts
        EXPECT_EQ(owner->animation, kept);
        EXPECT_EQ(kept->name, "die");
        EXPECT_EQ(owner->get_area_name(), "a");
        float step = 100.0f;
        for (int i = 0; i < 3; ++i)
            kept->update(step);
        EXPECT_EQ(owner->finished_calls, 1);
        delete owner; // releases the animation; the sanitizer build sees nothing leak or dangle
        EXPECT_TRUE(listed_animations() == 0);
    }

    // An animation released by someone else is forgotten by its sprite.
    sprite.play_animation("hero", "walk", true);
    sprite.animation->release();
    EXPECT_EQ(sprite.animation, nullptr);
    EXPECT_TRUE(listed_animations() == 0);
    sprite.stop_animation();
}

TEST_F(SpriteAnimationTest, AnimationForgetsASpriteThatGoesAway)
{
    write_bank("hero", anim("walk", "play_once", "true", 2));
    auto* target = new WatchedSprite();
    SpriteAnimation animation("hero", "walk", target, true);
    target->add_listener(&animation);
    delete target;
    EXPECT_EQ(animation.sprite, nullptr);
    EXPECT_FALSE(animation.is_enabled());
    EXPECT_TRUE(listed_animations() == 0);
}
