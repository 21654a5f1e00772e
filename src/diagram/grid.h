#pragma once

class Options;

// The canvas grid. Its pitch is fixed; the options only hold the colour of
// the crosses that drawGrid paints.
class Grid
{
public:
    explicit Grid(Options* options);

    // The grid point nearest to (x, y), halves rounded up, quotients
    // truncated toward zero.
    void snap(double x, double y, double& gx, double& gy) const;

    Options* options() const { return m_options; }

    static constexpr int pitch = 10;

private:
    Options* m_options;
};
