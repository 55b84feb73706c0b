// The end-to-end station program: one role per run.
#include <cstdio>
#include <string>

#include "roles.h"

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    // The role is the first argument; with no argument it is empty and falls through to the usage
    // message.
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "send") return e2e::RunSendStation(options);
    if (role == "show") return e2e::RunShowStation(options);
    if (role == "paint") return e2e::RunPaintStation(options);
    std::fprintf(stderr, "usage: vqx_e2e_station send|show|paint --name=value...\n");
    // Exit code 2 marks a call with no known role.
    return 2;
}
