#pragma once
// Frames per second and frame time over the last half second, for the F3 display.

#include <deque>

namespace rl::app {

class FrameStats {
public:
    // Real seconds the frame took, from one drawn frame to the next.
    void add(double seconds);
    double framesPerSecond() const;
    double averageMilliseconds() const;
    double worstMilliseconds() const;

private:
    std::deque<double> m_frames;
    double m_total = 0.0;
};

}  // namespace rl::app
