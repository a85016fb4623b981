#include "engine/core/LogManager.h"

#include <cstdio>

int main(int, char**)
{
    Orvane::LogManager log_manager;
    std::printf("Murkhollow\n");
    return 0;
}
