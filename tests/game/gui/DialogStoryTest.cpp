#include "game/gui/DialogStory.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
using DialogStoryTest = GuiInputFixture;

TEST_F(DialogStoryTest, ExpiryLetsGoOfThePictureAndCallsBackOnEveryUpdate)
{
    Orvane::Sprite picture("menu", "frame");
    picture.position = Vector2<float>(100.2f, 200.0f);
    DialogStory story;
    float duration = 1000.0f, scale = 1.0f;
    story.show_story("Long ago...", &picture, duration, scale, Orvane::Color(255, 255, 255, 255));
    EXPECT_EQ(story.position, Vector2<float>(101, 125)); // 200 - 50 x 1.5, each rounded up
    EXPECT_TRUE(story.is_visible());

    // Without a callback the caption stays where it is.
    float step = 1000.0f;
    story.update(step);
    EXPECT_EQ(story.get_picture(), nullptr);
    EXPECT_TRUE(story.is_visible());
    EXPECT_TRUE(story.is_enabled());

    int calls = 0;
    struct Counter
    {
        int* calls;
        void on() { ++*calls; }
    } counter{&calls};
    cb::Callback0<void> expired(&counter, &Counter::on);
    story.on_expired = &expired;
    story.update(step);
    story.update(step);
    EXPECT_EQ(calls, 2);
    story.show_story("Then...", &picture, duration, scale, Orvane::Color(255, 255, 255, 255));
    step = 10.0f;
    story.update(step);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(story.get_picture(), &picture);
}

// The caption listens to its picture: one that goes first leaves a caption that still draws where it stood, and a
// caption that goes first leaves nothing behind in its picture.
TEST_F(DialogStoryTest, APictureThatGoesFirstIsForgottenAndACaptionThatGoesFirstLeavesNoTrace)
{
    auto* picture = new Orvane::Sprite("menu", "frame");
    picture->position = Vector2<float>(100, 200);
    DialogStory story;
    story.text_over_picture = false; // the caption below reads the picture's bounds
    float duration = 1000.0f, scale = 1.0f;
    story.show_story("Long ago...", picture, duration, scale, Orvane::Color(255, 255, 255, 255));
    picture->release();
    EXPECT_EQ(story.get_picture(), nullptr);
    story.position += Vector2<float>(1, 0);
    story.draw(); // the sanitizers would see a read of the picture

    auto* kept = new Orvane::Sprite("menu", "frame");
    {
        DialogStory brief;
        brief.show_story("Then...", kept, duration, scale, Orvane::Color(255, 255, 255, 255));
    }
    kept->release(); // tells nobody that is gone
}
} // namespace
