#pragma once

// The ostrel command line: without arguments the desktop program, otherwise a headless subcommand.

namespace ostrel {

int OstrelMain(int argc, char** argv);

} // namespace ostrel
