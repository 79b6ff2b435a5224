// The program reads no arguments, environment or files: the window and its
// images are compiled in. (The code start-up runs is gathered at the front
// of the executable by app/startup-order.ld, and faults in as it runs:
// mapping it, or the heap, ahead in one call took as long as the faults it
// saved.)
#include "BrixDemo.h"

int main() { return BrixDemoMain(); }
