#include <ui/demo_melodies.h>
