#pragma once
#include <string>

namespace Murkhollow
{
// Names of the sprite sheets and images that show controller buttons, chosen by the platform the game runs on.
// Desktop platforms (Linux among them) all show the one desktop controller.

std::string default_controller_sheet();
// The button sheet of a platform kind (the number the operating-system layer reports).
std::string controller_sheet_for_platform(int platform_kind);
// The current platform's sheet and the image of a PadButton (any other number shows the d-pad's up). Null
// outputs are skipped; the pressed image is the image name followed by "_pressed".
void controller_button_image(int button, std::string* sheet, std::string* image, std::string* pressed_image = nullptr);
// The controller picture of the tutorial and the controls screen; second_image is filled only on the platform
// whose picture comes in two parts.
void controller_tutorial_images(std::string* image, std::string* sheet, std::string* second_image);
} // namespace Murkhollow
