#pragma once
#include "game/gui/GameDialogBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
struct SaveSlotInfo;

// The main menu's preview of a save game: its thumbnail, level, class, time played, difficulty and floor, with
// Load and Cancel. A question box (the base answers through the callback: 0 Load, 1 Cancel, 2 dismissed) shown
// over a dimmed window. One exists, made on first use by get_load_instance; the shut-down hook and a change of
// language to or from Japanese release it. Owns its thumbnail texture, which stays in the resource manager's
// list under the file's path until the next show or the dialog's end.
class LoadGameDialog : public GameDialogBox
{
public:
    static LoadGameDialog* instance;
    static LoadGameDialog* get_load_instance();
    // Releases the one that exists (closing it first) and clears the pointer.
    static void release_load_instance();

    // A .thumb is raw RGBA of a 128 x 128 picture, without a header.
    static constexpr int THUMB_SIZE = 128;
    static constexpr int THUMB_BYTES = THUMB_SIZE * THUMB_SIZE * 4;

    LoadGameDialog();
    ~LoadGameDialog() override;
    LoadGameDialog(const LoadGameDialog&) = delete;
    LoadGameDialog& operator=(const LoadGameDialog&) = delete;

    void draw() override;
    // Places the answers and the thumbnail around the box's position.
    void set_position(const Orvane::Vector2<float>& at) override;
    // Fills the preview from the slot and shows it with Load selected; the callback may be empty.
    void show_slot(const Orvane::Vector2<float>& at, float box_depth, const SaveSlotInfo& slot,
                   const AnswerCallback& callback);

    // The picture of a .thumb file as THUMB_BYTES of RGBA: opaque white where the file is shorter, its first
    // THUMB_BYTES where it is longer. False (pixels untouched) when it cannot be opened.
    static bool read_thumbnail_pixels(const std::string& path, std::vector<uint8_t>& pixels);

    Orvane::Sprite* get_thumbnail() const { return thumbnail; }
    Orvane::Sprite* get_backdrop() const { return backdrop; }

    std::string level_text;
    std::string time_text;
    std::string class_text;
    std::string difficulty_text;
    std::string floor_text;

private:
    void load_thumbnail(const std::string& path);
    void drop_thumbnail_texture();

    Orvane::Sprite* thumbnail = nullptr;
    Orvane::Sprite* backdrop = nullptr;
    Orvane::Font* info_font = nullptr;
    Orvane::Texture* thumbnail_texture = nullptr; // made here, listed in the resource manager; owned
};
} // namespace Murkhollow
