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

// Our work against its lower bound, run round by round (ours, bound, ours,
// bound…) so that both sides of a round meet the same load on a shared
// machine. Milliseconds are the medians of each side; the ratio is the median
// of the rounds' own ratios, low and high the least and the greatest of them.
struct Paired
{
    double ours = 0;
    double bound = 0;
    double ratio = 0;
    double low = 0;
    double high = 0;
};

// One untimed warm-up round first; each side's prepare runs untimed before it.
inline Paired measurePair(int rounds, const std::function<void()> &ours,
                          const std::function<void()> &bound,
                          const std::function<void()> &prepareOurs = {},
                          const std::function<void()> &prepareBound = {})
{
    std::vector<double> oursTimes;
    std::vector<double> boundTimes;
    std::vector<double> ratios;
    auto timed = [](const std::function<void()> &work, const std::function<void()> &prepare) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        return timer.nsecsElapsed() / 1e6;
    };
    for (int i = -1; i < rounds; ++i) {
        const double a = timed(ours, prepareOurs);
        const double b = timed(bound, prepareBound);
        if (i < 0)
            continue;
        oursTimes.push_back(a);
        boundTimes.push_back(b);
        if (b > 0)
            ratios.push_back(a / b);
    }
    Paired result;
    result.ours = median(oursTimes);
    result.bound = median(boundTimes);
    if (!ratios.empty()) {
        result.ratio = median(ratios);
        result.low = *std::min_element(ratios.begin(), ratios.end());
        result.high = *std::max_element(ratios.begin(), ratios.end());
    }
    return result;
}
