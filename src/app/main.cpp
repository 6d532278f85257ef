#include "foundation/board_size.h"

#include <cstdio>

int main()
{
    std::printf("%s: the main window is not built yet; the core library and its tests are.\n", BuildName);
    return 0;
}
