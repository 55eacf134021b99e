#pragma once

#include <QIcon>

// The program's icon, drawn rather than shipped so that it exists wherever
// the program runs: a camera body with its lens.
QIcon AppIcon();
