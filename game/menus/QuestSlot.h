#pragma once
#include "game/gui/GameDialogBox.h"
#include "game/gui/GuiElement.h"

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class ImageButton;
class Quest;

// One row of the quest list: the quest's title and reward on a dark bar with an abandon button, and under it a
// lighter panel with the word-wrapped description. Laid out again whenever the row has moved by the time it is
// drawn. Owns its sprites, texts and button; the quest belongs to the QuestManager.
class QuestSlot : public GuiElement
{
public:
    static constexpr float BACKGROUND_HEIGHT = 55.0f;

    // A game-pad row shows the pad's X glyph labelled "Abandon" in place of the mouse button.
    QuestSlot(float row_width, bool gamepad);
    // A row that goes while its question is open closes the question, so no answer reaches a deleted row.
    ~QuestSlot() override;
    QuestSlot(const QuestSlot&) = delete;
    QuestSlot& operator=(const QuestSlot&) = delete;

    // The quest's title, description and reward (texts as the quest stores them), then a layout.
    void set_quest(Quest* value);
    // Places every part from the row's position; the row is as tall as its bar and its description panel.
    void layout();
    void on_moved(const Orvane::Vector2<float>& delta) override;
    void draw() override;

    // Asks "Giving up already?" in the one modal box, added to the game screen's interface scene; Yes hands the
    // quest to QuestManager::remove_quest, which releases this row.
    void confirm_abandon();
    void on_abandon_answer(DialogBoxButton answer);

    bool details_shown = true;
    Orvane::Font* title = nullptr;           // owned
    Orvane::Font* description = nullptr;     // owned
    ImageButton* abandon_button = nullptr;   // owned
    Quest* quest = nullptr;                  // not owned
    Orvane::Sprite* background = nullptr;    // owned
    Orvane::Sprite* details_panel = nullptr; // owned
    Orvane::Sprite* selection = nullptr;     // owned
    Orvane::Font* reward = nullptr;          // owned
    bool selected = false;

    // The row whose question the modal box is asking, if any.
    static QuestSlot* asking;

private:
    bool gamepad = false;
};
} // namespace Murkhollow
