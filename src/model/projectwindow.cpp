#include "projectwindow.h"

ProjectWindow::~ProjectWindow() = default;
