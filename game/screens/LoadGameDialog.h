#pragma once
#include "engine/core/Reference.h"

namespace Murkhollow
{
// The main menu's list of save games to load. Made by the main menu, reached through LoadGameDialog::instance;
// the shut-down hook and a change of language release the one that exists. So far only that lifetime.
class LoadGameDialog : public Orvane::Reference
{
public:
    static LoadGameDialog* instance;

    LoadGameDialog();
    ~LoadGameDialog() override;
    LoadGameDialog(const LoadGameDialog&) = delete;
    LoadGameDialog& operator=(const LoadGameDialog&) = delete;
};
} // namespace Murkhollow
