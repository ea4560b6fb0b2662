// Kelo's entry: the command line decides between the full-screen program and
// a batch command (cli/).
#include "cli/cli.h"

int main(int argc, char** argv) { return kelo::cli::Main(argc, argv); }
