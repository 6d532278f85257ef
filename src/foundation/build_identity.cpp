/*
 * Both strings come from macros that the build defines for each program.
 */
#include "foundation/build_identity.h"

const char* const BuildName = ULMAR_BUILD_NAME;
const char* const BuildVersion = ULMAR_VERSION;
