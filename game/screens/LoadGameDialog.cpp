#include "game/screens/LoadGameDialog.h"

namespace Murkhollow
{
LoadGameDialog* LoadGameDialog::instance = nullptr;

LoadGameDialog::LoadGameDialog()
{
    name = "LoadGameDialog";
    instance = this;
}

LoadGameDialog::~LoadGameDialog()
{
    if (instance == this)
        instance = nullptr;
}
} // namespace Murkhollow
