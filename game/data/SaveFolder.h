#pragma once
#include <string>

namespace Murkhollow
{
// The product's folder inside the user data folder, without a trailing separator ("~/.local/share/Murkhollow").
// Created when missing; when that fails the error is logged and the path returned all the same.
std::string get_save_folder();
} // namespace Murkhollow
