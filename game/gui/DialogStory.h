#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Color.h"
#include "game/gui/DialogBalloon.h"

namespace Murkhollow
{
// A caption of the story screens and the tutorial, over or under its picture. Only the words are drawn. When its
// time runs out it lets go of the picture and calls on_expired, on every update from then on, until its screen
// shows the next caption or stops the timer; without a callback the caption simply stays. It listens to its
// picture, which may go first: the caption then stays where it stands.
class DialogStory : public DialogBalloon
{
public:
    DialogStory();
    ~DialogStory() override;

    virtual void show_story(const std::string& words, Orvane::Object2d* picture, float& duration_ms, float& scale,
                            const Orvane::Color& text_color);
    void update(float& elapsed_ms) override;
    void draw() override;
    void unlink(Orvane::Reference* other) override;

    Orvane::Object2d* get_picture() const { return picture; }

    cb::Callback0<void>* on_expired = nullptr; // not owned
    bool text_over_picture = true;

private:
    bool compact() const;
    // Stops listening to the picture held, if any, and listens to the new one.
    void set_picture(Orvane::Object2d* new_picture);

    Orvane::Object2d* picture = nullptr; // not owned; the caption listens to it
};
} // namespace Murkhollow
