#pragma once

// The program's name and version as written into what the editor produces
// ("Ulmar11", "18"). They are defined once per program (build_identity.cpp,
// built for each board size), so that code which needs only the name is built
// once for all three programs.
extern const char* const BuildName;
extern const char* const BuildVersion;
