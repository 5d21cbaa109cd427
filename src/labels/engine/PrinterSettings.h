#pragma once

#include <memory>

#include "host/DeploymentSettings.h"

namespace labels {

// The deployment settings as the output routines read them for every label:
// read once per settings file, so a label costs no file access (a changed
// file takes effect when the process starts again).
std::shared_ptr<const host::DeploymentSettings> printerSettings();

}  // namespace labels
