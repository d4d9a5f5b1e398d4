// The SDK names this header as Windows spells it; MinGW ships it in lower case, and the build
// machine's file system tells the two apart.
#pragma once
#include <eventtoken.h>
