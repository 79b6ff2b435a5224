// The program reads no arguments, environment or files: the window and its
// images are compiled in.
#include "BrixDemo.h"

int main() { return BrixDemoMain(); }
