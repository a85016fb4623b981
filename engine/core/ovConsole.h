#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Callback.h"
#include "engine/core/Color.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Vector2.h"
#include "engine/core/iLogger.h"
#include "engine/graphics/AnimLinearMoveTo.h"

#include <map>
#include <string>
#include <vector>

namespace Orvane
{
class Font;
class Sprite;

// The developer console: a panel over the top of the screen that shows log lines coloured by level, takes a typed
// command line with history and tab completion, and runs named commands that any part of the program may add.
//
// It is created disabled and closed; the "-console" argument enables it and the keyboard opens and closes it.
// While open it is one of the log manager's loggers and the keyboard hands it every key instead of the keyboard
// listeners. It owns its font and background; its scene owns the camera. The engine root releases it at shut-down
// (it deletes itself); the log manager never does.
class ovConsole : public Scene2d, public iLogger, public AnimationController
{
public:
    // A command gets its arguments lower-cased and may change the vector it is handed.
    using CommandCallback = cb::Callback1<void, std::vector<std::string>&>;

    struct ConsoleLine
    {
        std::string text;
        Color color;
    };

    struct ConsoleCommand
    {
        std::string name; // lower-cased
        std::string help;
        CommandCallback callback; // may be empty: the line is then only echoed
    };

    static ovConsole* instance;

    // The lines a console keeps reserved room for, and the lines of history kept before it starts again.
    static constexpr size_t LINE_RESERVE = 2048;
    static constexpr size_t HISTORY_SIZE = 50;
    // Typed characters are appended only while the input is shorter than this many bytes.
    static constexpr size_t INPUT_LIMIT = 80;
    static constexpr int MIN_VISIBLE = 10;
    static constexpr int MAX_VISIBLE = 30;
    // Milliseconds: after handled keys, between backspace repeats, between cursor blinks, for the panel's slide.
    static constexpr float KEY_DELAY = 35.0f;
    static constexpr float BACKSPACE_DELAY = 70.0f;
    static constexpr float BLINK_DELAY = 600.0f;
    static constexpr float MOVE_DURATION = 200.0f;

    ovConsole();
    ~ovConsole() override;

    // Forgets the background's texture when it goes: the engine frees its resources before the console.
    void unlink(Reference* other) override;

    // Nothing while disabled. Without its font the console could not show anything while it took every key, so
    // it stays closed and says so (and tries again on the next call).
    void set_open(bool open);
    bool is_open() const { return open; }
    bool is_disabled() const { return disabled; }
    void set_disabled(bool value) { disabled = value; }

    // Appends a line coloured by its LogLevel and scrolls to the end. Also how commands answer: their answers
    // reach the console only, not the log file.
    void write(int level, const std::string& text) override;
    // Advances the panel's slide, the key timers and the cursor blink.
    void update(float& elapsed_ms) override;
    // Drawn last every frame, on top of everything, while open or sliding away.
    void draw(bool own_batch) override;
    // Called by the keyboard while the console is open: the first on frames where a key is held, the second
    // every frame.
    void process_keys();
    void scroll_keys();

    // Runs a command line: echoed and run when the name is known (in any case), reported when not; recorded in
    // the history either way. An empty line does nothing.
    void execute(const std::string& line);
    // Sizes the panel to the back buffer's width and visible_count + 3 lines of the font.
    void layout();
    void scroll_to_end();
    void scroll_down();

    // The name is lower-cased; a name already registered keeps its first command.
    void register_command(const std::string& command_name, const std::string& help, const CommandCallback& callback);
    // Nothing when there is no command of that (lower-cased) name.
    void unregister_command(const std::string& command_name);

    const std::vector<ConsoleLine>& get_lines() const { return lines; }
    const std::map<std::string, ConsoleCommand>& get_commands() const { return commands; }
    const std::vector<std::string>& get_history() const { return history; }
    const std::string& get_input() const { return input; }
    void set_input(const std::string& text) { input = text; }
    const std::string& get_prompt() const { return prompt; }
    int get_first_visible() const { return first_visible; }
    int get_end_visible() const { return end_visible; }
    int get_visible_count() const { return visible_count; }
    Vector2<float> get_background_size() const { return background_size; }
    Vector2<float> get_input_position() const { return input_position; }
    bool is_moving() const { return !camera_move.is_finished(); }
    Font* get_font() const { return font; }

    static Color level_color(int level);

private:
    void register_builtin_commands();
    void complete_input();
    void command_clear(std::vector<std::string>& arguments);
    void command_help(std::vector<std::string>& arguments);
    void command_screen(std::vector<std::string>& arguments);
    void command_sound(std::vector<std::string>& arguments);
    void command_resources(std::vector<std::string>& arguments);
    void command_anim(std::vector<std::string>& arguments);

    Vector2<float> background_size;
    Font* font = nullptr;
    std::string input;
    std::string prompt = "] _";
    std::vector<ConsoleLine> lines;
    int first_visible = 0;
    int end_visible = 0;
    int visible_count = 15;
    bool open = false;
    bool disabled = true;
    Vector2<float> input_position;
    std::map<std::string, ConsoleCommand> commands;
    std::vector<std::string> history;
    int history_index = 0;
    float key_timer = 0.0f;
    float backspace_timer = BACKSPACE_DELAY;
    Sprite* background = nullptr;
    float blink_timer = BLINK_DELAY;
    bool cursor_shown = true;
    // Advanced by the console itself, so it keeps sliding whatever the animation manager does with screens.
    AnimLinearMoveTo camera_move;
};
} // namespace Orvane
