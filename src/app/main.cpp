#include "app/command_line.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = rl::app::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << '\n' << rl::app::usageText();
        return 2;
    }
    if (parsed.options.showHelp) {
        std::cout << rl::app::usageText();
        return 0;
    }
    if (parsed.options.showVersion) {
        std::cout << "ridgeline " << RL_VERSION << '\n';
        return 0;
    }
    return 0;
}
