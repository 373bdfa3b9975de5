/*
 * Keeps the rows in one row-major vector and reads a value column by linear interpolation between
 * the first pair of neighbouring rows, from the top, whose keys bracket the key.
 */
#include "effect/dsp/BreakpointTable.h"

#include <cstddef>
#include <utility>

BreakpointTable::BreakpointTable (int numColumns, std::vector<double> rowMajorValues)
    : columns (numColumns), values (std::move (rowMajorValues))
{
    // Integer division drops a trailing partial row; with no columns there are no rows.
    rows = columns > 0 ? static_cast<int> (values.size()) / columns : 0;
}

double BreakpointTable::lookup (double key, int column) const
{
    if (rows < 2 || columns < 2 || column < 1 || column >= columns)
        return 0.0;

    for (int i = 0; i + 1 < rows; ++i)
    {
        const double* lo = &values[static_cast<std::size_t> (i) * static_cast<std::size_t> (columns)];
        const double* hi = lo + columns;
        if (lo[0] <= key && key <= hi[0])
        {
            const double width = hi[0] - lo[0];
            if (width <= 0.0)
                return lo[column];
            // With rows {20, 0.88} and {90, 0.1}, key 55 reads 0.88 + (0.1 - 0.88) * 35 / 70 =
            // 0.49; a NaN key fails both comparisons and falls through to 0.
            return lo[column] + (hi[column] - lo[column]) * (key - lo[0]) / width;
        }
    }
    return 0.0;
}
