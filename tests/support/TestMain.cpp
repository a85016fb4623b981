#include "game/play/InterfaceRunEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Tests never touch the player's real data folder: when the runner did not
// point XDG_DATA_HOME somewhere, a fresh temporary folder stands in for it.
int main(int argc, char** argv)
{
    if (std::getenv("XDG_DATA_HOME") == nullptr)
    {
        char folder[] = "/tmp/murkhollow-test-XXXXXX";
        if (mkdtemp(folder) != nullptr)
            setenv("XDG_DATA_HOME", folder, 1);
    }
    // Tests that make an adventure log, alerts or a profile without a game screen see the rules' events there.
    Murkhollow::InterfaceRunEvents::install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
