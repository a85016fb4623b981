#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The start of the model's tests: as the others' (see TestMain.cpp), but no interface exists to forward the rules'
// events to, so what the rules say is dropped unless a test registers its own RunEvents.
int main(int argc, char** argv)
{
    if (std::getenv("XDG_DATA_HOME") == nullptr)
    {
        char folder[] = "/tmp/murkhollow-test-XXXXXX";
        if (mkdtemp(folder) != nullptr)
            setenv("XDG_DATA_HOME", folder, 1);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
