/*
 * Snaps model coordinates to the grid.
 */
#include "diagram/grid.h"

#include "diagram/pixels.h"

Grid::Grid(Options* options) : m_options(options) {}

void Grid::snap(double x, double y, double& gx, double& gy) const
{
    // x = 15 gives 20 / 10, so 2, so 20.
    gx = double(truncToInt((x + 5.0) / pitch)) * pitch;
    gy = double(truncToInt((y + 5.0) / pitch)) * pitch;
}
