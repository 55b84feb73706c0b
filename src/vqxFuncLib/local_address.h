#pragma once

namespace vqx {

// The first IPv4 address text of the first adapter the system reports; "0.0.0.0" (any interface) when it
// reports none or its adapter list cannot be read.
void ReadDefaultLocalAddress(char (&address)[16]);

}  // namespace vqx
