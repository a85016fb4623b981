#pragma once

namespace Orvane
{
// Polled once per frame by Input, after every device has told its own listeners.
// Implementers read whatever device state they need (held keys, pad sticks) from the devices themselves.
class InputListener
{
public:
    virtual ~InputListener() = default;
    virtual void on_input() = 0;
};
} // namespace Orvane
