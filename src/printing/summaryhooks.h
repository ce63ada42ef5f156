#pragma once

class Report;

// What the summary and chart templates do while they prepare: the sales
// summary's title and the goods summary's columns in the bills edition, the
// chart's total of its months.
void installSummaryHooks(int index, Report &report);
