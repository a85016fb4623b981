#pragma once
#include "engine/core/Screen.h"
#include "engine/core/Vector2.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"
#include "engine/input/TouchListener.h"

#include <string>
#include <vector>

namespace Orvane
{
class Font;
class GamePad;
class Scene2d;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class GameCursor;

// One row of the language list: the translation file's name without folder and extension, and where it is drawn.
struct LanguageEntry
{
    std::string name;
    Orvane::Vector2<float> position;
};

// Where the player chooses the language of the game's texts: one centred row per translation file found in the
// content's language folder, the current language highlighted. A choice switches the localization, stores it in
// config.ini and goes back to the main menu; Escape goes back with nothing changed (the pad has no way back).
// The folder's listing comes in no order at all, so the rows are sorted bytewise and keep one order on every
// machine; only names ending exactly in ".lang" (case-sensitive) are listed. With no translation file found the
// list is empty and choosing and moving do nothing; Escape still leaves. A row's band for the pointer runs from the
// row's y up by the height of "I", whatever the pointer's x.
// The page is framed as the main menu's windows are, with the title "Language" above the rows and, without a pad,
// the hint that Escape goes back. Each row shows its language's own name (the dictionaries' line of the file's
// name, "English", "Русский", "日本語"), in that language's font, so that every name can be read whatever the
// current language; a file without such a line shows its name capitalised.
class ChooseLanguageScreen : public Orvane::Screen,
                             public Orvane::TouchListener,
                             public Orvane::KeyboardListener,
                             public Orvane::MouseListener,
                             public Orvane::GamePadListener
{
public:
    ChooseLanguageScreen();
    ~ChooseLanguageScreen() override;

    bool enter() override;
    void shutdown() override;
    void draw() override;
    void on_resolution_changed(int width, int height) override;
    void on_key_down() override;
    void on_mouse_moved() override;
    void on_mouse_released() override;
    void on_button_pressed(Orvane::GamePad* pad) override;

    // Rebuilds the rows from the language folder under the resource root; selects the current language's row.
    void build_language_list();
    void select_next();
    void select_previous();
    // Switches to the selected row's language, writes config.ini and goes to the main menu; nothing without rows.
    void choose();

    const std::vector<LanguageEntry>& get_languages() const { return languages; }
    int get_selected_language() const { return selected_language; }

private:
    void create_font();
    void release_font();
    void layout();
    Orvane::Vector2<float> mouse_world_position() const;

    Orvane::Scene2d* scene = nullptr;
    int selected_language = 0;
    std::vector<LanguageEntry> languages;
    Orvane::Font* font = nullptr;
    // One per row, in the row's own language's font; title and hint in the current one; the hint only without a
    // pad. All owned.
    std::vector<Orvane::Font*> row_fonts;
    Orvane::Font* title = nullptr;
    Orvane::Font* hint = nullptr;
    Orvane::Sprite* frame = nullptr;
    GameCursor* cursor = nullptr;
};
} // namespace Murkhollow
