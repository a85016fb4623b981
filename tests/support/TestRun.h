#pragma once
#include "game/rules/Run.h"

namespace TestSupport
{
// A run as the rules and the world find it through Murkhollow::Run::current(), with no game screen behind it: a
// test points `run.hero` (and `run.camera`) at its own objects. While it lives it is the current run; the way the
// run was found before comes back when it goes. One at a time.
class TestRun
{
public:
    TestRun() : previous(Murkhollow::Run::get_locator())
    {
        active = &run;
        Murkhollow::Run::set_locator([]() -> Murkhollow::Run* { return active; });
    }
    ~TestRun()
    {
        active = nullptr;
        Murkhollow::Run::set_locator(previous);
    }
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    Murkhollow::Run run;

private:
    static inline Murkhollow::Run* active = nullptr;
    Murkhollow::Run::Locator previous;
};
} // namespace TestSupport
