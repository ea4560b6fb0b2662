/*
 * Constant tables of display modes, grouped into three drivers and handed out by reference. Tables
 * and drivers are constexpr with static storage, so a reference stays valid for the whole run and
 * no set-up call is needed.
 */
#include "graphics/graphics_resources.h"

namespace kelo::graphics {

namespace {

constexpr DisplayMode kCgaModes[] = {
    {kCgaAdapter, 0, 320, 200, 4}, {kCgaAdapter, 1, 320, 200, 4}, {kCgaAdapter, 2, 320, 200, 4},
    {kCgaAdapter, 3, 320, 200, 4}, {kCgaAdapter, 4, 640, 200, 2},
};
constexpr DisplayDriver kCgaDriver = {"CGA", kCgaModes};

// One driver serves four adapters, so a mode number means nothing without its adapter: mode 1 has
// 4 colours on kEga64Adapter but 16 on kEgaAdapter.
constexpr DisplayMode kEgaVgaModes[] = {
    {kEgaAdapter, 0, 640, 200, 16},    {kEgaAdapter, 1, 640, 350, 16},   {kEga64Adapter, 0, 640, 200, 16},
    {kEga64Adapter, 1, 640, 350, 4},   {kEgaMonoAdapter, 3, 640, 350, 2}, {kVgaAdapter, 0, 640, 200, 16},
    {kVgaAdapter, 1, 640, 350, 16},    {kVgaAdapter, kVgaHighMode, 640, 480, 16},
};
constexpr DisplayDriver kEgaVgaDriver = {"EGA-VGA", kEgaVgaModes};

constexpr DisplayMode kHerculesModes[] = {{kHerculesAdapter, 0, 720, 348, 2}};
constexpr DisplayDriver kHerculesDriver = {"Hercules", kHerculesModes};

}  // namespace

const DisplayDriver& BuiltInCgaDriver() { return kCgaDriver; }
const DisplayDriver& BuiltInEgaVgaDriver() { return kEgaVgaDriver; }
const DisplayDriver& BuiltInHerculesDriver() { return kHerculesDriver; }

}  // namespace kelo::graphics
