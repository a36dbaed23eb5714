// The figures the page's benchmarks print of their runs, worked out one way for all of them.
'use strict';

// The middle value; for an even count, the mean of the two middle values.
function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The median and the worst (the largest) of a run's values.
function medianAndWorst(values) {
    return { median: median(values), worst: Math.max(...values) };
}

module.exports = { median, medianAndWorst };
