#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// The median of the values (the mean of the middle two of an even count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds of one call of work, median of runs after one untimed
// warm-up run; prepare runs untimed before each.
inline double measure(int runs, const std::function<void()> &work,
                      const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = -1; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        if (i >= 0)
            times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}
