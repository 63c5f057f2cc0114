/*
 * Passes the arguments to RunProgram, whose result becomes the exit code.
 */
#include "app/program_body.h"

int main(int argc, char** argv) { return vialtro::RunProgram(argc, argv); }
