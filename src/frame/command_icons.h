#pragma once

#include <QIcon>

// The bar buttons' pictures, drawn by the program itself.
QIcon CommandIcon(int command);

// The window's picture: a board of this build's size with its king on the throne.
QIcon ProgramIcon();
