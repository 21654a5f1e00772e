/*
 * Gives the window interface its out-of-line virtual destructor.
 */
#include "model/projectwindow.h"

ProjectWindow::~ProjectWindow() = default;
