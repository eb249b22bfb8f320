// The process entry: everything happens in the shell.
#include "app/Shell.h"

int main(int argc, char** argv) { return ShellMain(argc, argv); }
