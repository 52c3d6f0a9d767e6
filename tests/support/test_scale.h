// Heavy cases run at full size in Release and smaller under the sanitizers.
#pragma once

#ifdef CORVANTH_LIGHT_TESTS
constexpr bool kLightTests = true;
#else
constexpr bool kLightTests = false;
#endif

// Picks the full or the reduced size of a heavy case.
template <typename T>
constexpr T scaled(T full, T light) {
    return kLightTests ? light : full;
}
