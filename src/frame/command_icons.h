#pragma once

#include <QIcon>

// The bar buttons' pictures, drawn by the program itself.
QIcon CommandIcon(int command);
