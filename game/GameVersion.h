#pragma once

namespace Murkhollow
{
// The version label shown in the window title and written into the log.
inline constexpr const char* VERSION_LABEL = "Mkh 3.0.8";
const char* version_label();
}
