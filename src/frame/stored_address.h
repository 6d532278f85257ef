#pragma once

#include <cstddef>

class FileLauncher;
class Reporter;
class SBlowData;

// Opens the web address kept in an entry of the text store through the desktop;
// an empty entry opens nothing. Whether something was opened.
bool OpenStoredAddress(const SBlowData& store, std::size_t entry, FileLauncher& launcher, Reporter& reporter);
