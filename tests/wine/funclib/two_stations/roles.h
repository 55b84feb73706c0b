#pragma once
// The roles of the end-to-end station program.
#include "stations.h"

namespace e2e {

int RunSendStation(const Options& options);
int RunPaintStation(const Options& options);
int RunShowStation(const Options& options);

}  // namespace e2e
