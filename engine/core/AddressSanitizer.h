#pragma once

// OV_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer (GCC says so by __SANITIZE_ADDRESS__, clang by
// __has_feature), else 0. Code that keeps memory given back for reuse keeps none there, so that a use after the
// give-back is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define OV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef OV_ADDRESS_SANITIZER
#define OV_ADDRESS_SANITIZER 0
#endif
