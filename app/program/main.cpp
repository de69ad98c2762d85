// tunnelwick: the game in a window, or headless for tests and screenshots.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/program/AppOptions.h"
#include "app/program/Application.h"

// Arguments that do not parse give status 2 with the usage on stderr; a request for help gives 0
// with the usage on stdout. Otherwise the status is what Run returns.
int main(int argc, char** argv) {
  using Tunnelwick::App::AppOptions;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<AppOptions> options = AppOptions::Parse(args, error);
  if (!options) {
    std::cerr << "tunnelwick: " << error << "\n" << AppOptions::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << AppOptions::Usage();
    return 0;
  }
  return Tunnelwick::App::Application(*options).Run();
}
