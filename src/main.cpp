/*
 * Hands the command line to runProgram and returns its result as the exit code.
 */
#include "startup/modPrincipal.h"

int main(int argc, char** argv) { return vt::startup::runProgram(argc, argv); }
