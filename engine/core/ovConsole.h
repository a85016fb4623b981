#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Reference.h"
#include "engine/core/iLogger.h"

#include <string>
#include <vector>

namespace Orvane
{
// The developer console: a panel over the top of the screen showing log lines and taking typed commands.
// It is created disabled and closed; the "-console" argument enables it, and the keyboard opens and closes it.
// While open it is registered as a logger. The engine root releases it at shut-down (it deletes itself).
//
// This holds the console's life cycle and state so far: its panel, font and commands come with the console's
// drawing, which needs the sprite batch and fonts.
class ovConsole : public Reference, public iLogger, public AnimationController
{
public:
    struct ConsoleLine
    {
        std::string text;
        int level;
    };

    static ovConsole* instance;

    ovConsole();
    ~ovConsole() override;

    // Nothing while disabled. Without its font the console cannot show anything, so it stays closed and says so.
    void set_open(bool open);
    bool is_open() const { return open; }
    bool is_disabled() const { return disabled; }
    void set_disabled(bool value) { disabled = value; }

    void write(int level, const std::string& text) override;
    void update(float& elapsed_ms) override;
    // Drawn last every frame, on top of everything; nothing while closed.
    void draw(bool own_batch);
    // Called by the keyboard while the console is open.
    void process_keys();
    void scroll_keys();

    const std::vector<ConsoleLine>& get_lines() const { return lines; }

private:
    std::vector<ConsoleLine> lines;
    bool open = false;
    bool disabled = true;
    bool has_font = false;
};
} // namespace Orvane
