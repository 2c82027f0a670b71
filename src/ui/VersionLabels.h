#pragma once
// The two version labels that the main window and the About window share: "soft_version"
// ("${soft_version}" and the software version) and "inner_fw_version" ("${inner_fw_version}"
// and the built-in firmware version, made visible). Labels a window lacks are skipped.

#include "ui/toolkit/SkinWindow.h"

namespace norvane::ui {

void ShowVersionLabels(SkinWindow& window);

}  // namespace norvane::ui
